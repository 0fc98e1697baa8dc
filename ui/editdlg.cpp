#include "ui/editdlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>
#include <limits>

#include "ui/Addresses.h"
#include "ui/BevelPanel.h"
#include "ui/Launches.h"
#include "ui/OuterGeometry.h"

namespace brellix::ui {
namespace {

std::function<int(TfrmEdit&)>& Hook() {
    static std::function<int(TfrmEdit&)> hook;
    return hook;
}

// Holds typed and pasted text in single-byte capitals, character by
// character, so the text keeps its length and the caret its place.
class SingleByteCapitals : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar& c : input) c = QChar(static_cast<char16_t>(SingleByteCapital(c.unicode())));
        return Acceptable;
    }
};

}  // namespace

void TfrmEdit::SetExecuteHook(std::function<int(TfrmEdit&)> hook) { Hook() = std::move(hook); }

TfrmEdit::TfrmEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Brellix ascii editor"));
    setModal(true);
    new OuterGeometry(this, QRect(290, 287, 615, 204));  // the whole window, its frame included
    setSizeGripEnabled(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);

    const QFont courier(QStringLiteral("Courier New"), 8);

    using Bevel = BevelPanel::Bevel;
    Panel1 = new BevelPanel(QStringLiteral("Panel1"), QRect(8, 8, 585, 113), Bevel::Lowered, Bevel::Raised, this);
    Panel3 = new QLabel(HomepageAddress(), Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(112, 4, 313, 23);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // a lowered inner bevel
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
    // No length limit: a value is loaded and written whole (the box would otherwise cut it at 32,767).
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setValidator(new SingleByteCapitals(Edit1));
    // Any change the user types marks the text modified.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { modified_ = true; });

    BitBtn1 = new QPushButton(QStringLiteral("Update in file"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(168, 80, 121, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new QPushButton(QStringLiteral("Cancel editing"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(312, 80, 145, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects a QDialog as well

    Panel2 = new BevelPanel(QStringLiteral("Panel2"), QRect(8, 128, 585, 33), Bevel::Lowered, Bevel::Lowered, this);
    Label2 = new QLabel(QStringLiteral("Edited ascii text are truncated or extended to the previous length of the data"),
                        Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(104, 8);
}

std::optional<std::string> SingleByteText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return std::nullopt;
        bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

void TfrmEdit::LoadText(const QString& text) {
    Edit1->setText(text);  // the validator holds it in capitals
    modified_ = false;
}

TfrmEdit::Answer TfrmEdit::Ask(std::string_view value) {
    LoadText(QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
    int result;
    if (Hook()) {
        show();  // visible while the test plays the user, as under exec()
        result = Hook()(*this);
        hide();
    } else {
        result = exec();
    }
    return Answer{result == QDialog::Accepted, modified_, SingleByteText(Edit1->text())};
}

void TfrmEdit::Panel3Click() { OpenHomepage(); }

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Panel3Click();
    return QDialog::eventFilter(watched, event);
}

}  // namespace brellix::ui
