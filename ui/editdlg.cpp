#include "ui/editdlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/Addresses.h"
#include "ui/HomepageLaunch.h"

namespace brellix::ui {
namespace {

std::function<int(TfrmEdit&)>& Hook() {
    static std::function<int(TfrmEdit&)> hook;
    return hook;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(2);
    return panel;
}

}  // namespace

void TfrmEdit::SetExecuteHook(std::function<int(TfrmEdit&)> hook) { Hook() = std::move(hook); }

TfrmEdit::TfrmEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Brellix ascii editor"));
    setModal(true);
    resize(615, 204);
    move(290, 287);
    setSizeGripEnabled(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);

    const QFont courier(QStringLiteral("Courier New"), 8);

    Panel1 = Panel(this, "Panel1", QRect(8, 8, 585, 113), QFrame::Raised);
    Panel3 = new QLabel(HomepageAddress(), Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(112, 4, 313, 23);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Panel3->setStyleSheet(QStringLiteral("color: blue;"));
    Panel3->setCursor(Qt::PointingHandCursor);
    Panel3->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
                        Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(10, 32);
    Label1->setFont(courier);
    Label1->setStyleSheet(QStringLiteral("color: black;"));

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 48, 569, Edit1->sizeHint().height());
    Edit1->setFont(courier);
    // Typed text is held in capitals; any change the user types marks the text modified.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        modified_ = true;
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = Edit1->cursorPosition();
            Edit1->setText(upper);
            Edit1->setCursorPosition(cursor);
        }
    });

    BitBtn1 = new QPushButton(QStringLiteral("Update in file"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(168, 80, 121, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new QPushButton(QStringLiteral("Cancel editing"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(312, 80, 145, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects a QDialog as well

    Panel2 = Panel(this, "Panel2", QRect(8, 128, 585, 33), QFrame::Sunken);
    Label2 = new QLabel(QStringLiteral("Edited ascii text are truncated or extended to the previous length of the data"),
                        Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(104, 8);
}

void TfrmEdit::LoadText(const QString& text) {
    Edit1->setText(text.toUpper());
    modified_ = false;
}

TfrmEdit::Result TfrmEdit::Edit(const QString& startingText) {
    LoadText(startingText);
    int result;
    if (Hook()) {
        show();  // visible while the test plays the user, as under exec()
        result = Hook()(*this);
        hide();
    } else {
        result = exec();
    }
    return Result{result == QDialog::Accepted, modified_, Edit1->text()};
}

void TfrmEdit::Panel3Click() { OpenHomepage(); }

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Panel3Click();
    return QDialog::eventFilter(watched, event);
}

}  // namespace brellix::ui
