#include "ui/frmabout.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "config/BuildConfig.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/CaptionBar.h"
#include "ui/ReadableColour.h"

namespace brellix::ui {
namespace {

std::function<void(TformAbout&)>& Hook() {
    static std::function<void(TformAbout&)> hook;
    return hook;
}

QIcon CheckMark() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 140, 50), 2.5));
    p.drawPolyline(QPolygonF() << QPointF(2, 9) << QPointF(6, 13) << QPointF(14, 3));
    return QIcon(pixmap);
}

// Its blue is given by ShowReadableBlue, as its text colour (on the dialog's
// button-coloured background a label's text would otherwise be ButtonText).
QLabel* BlueBoldLabel(const QString& text, QPoint at, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setForegroundRole(QPalette::WindowText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->move(at);
    label->adjustSize();  // as wide as its bold text, which a label's first size may cut
    return label;
}

}  // namespace

void TformAbout::SetShowHook(std::function<void(TformAbout&)> hook) { Hook() = std::move(hook); }

TformAbout::TformAbout(QWidget* owner, const QIcon& mailPicture, std::function<void()> mailCommand)
    : QDialog(owner), mailCommand_(std::move(mailCommand)) {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("Brellix for tiff-files"));
    // A fixed frame with its caption and no buttons in its title bar. Window
    // managers may keep their buttons whatever a window asks (Openbox does),
    // so the dialog draws its own frame and title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);
    Caption = new CaptionBar(this);
    Caption->setGeometry(kBorder, kBorder, kClientWidth, CaptionBar::Height());
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setGeometry(kBorder, kBorder + CaptionBar::Height(), kClientWidth, kClientHeight);
    setFixedSize(kClientWidth + 2 * kBorder, kClientHeight + CaptionBar::Height() + 2 * kBorder);
    QWidget* const client = ClientArea;

    Label6 = BlueBoldLabel(QStringLiteral("Release"), QPoint(16, 8), client, "Label6");
    Label5 = BlueBoldLabel(QStringLiteral("V " BRELLIX_VERSION "      09-2004"), QPoint(88, 8), client, "Label5");
    ShowReadableBlue();

    BitBtn1 = new QPushButton(CheckMark(), QStringLiteral("OK"), client);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(264, 15, 81, 50);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TformAbout::BitBtn1Click);

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 72, 353, 353);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(222, 222, 226));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    Memo1->setPalette(palette);
    QFont memoFont(QStringLiteral("Arial"), 8);
    memoFont.setBold(true);
    Memo1->setFont(memoFont);
    Memo1->setTabChangesFocus(true);  // Tab leaves the notice as it leaves any other control
    Memo1->setPlainText(QStringLiteral("Brellix reader " BRELLIX_VERSION "\n"
                                       "Lists the tag structure of TIFF files: the header, the byte order,\n"
                                       "the chain of pages and every entry of a page.\n"
                                       "\n"
                                       "Current support for more than 200 known tags.\n"
                                       "Usage of this program is at the users own risk.\n"));

    SpeedButton1 = new QToolButton(client);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(16, 32, 41, 33);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::WhatsThisCursor);
    SpeedButton1->setIcon(mailPicture);
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, &TformAbout::SpeedButton1Click);

    setTabOrder(BitBtn1, Memo1);
}

void TformAbout::ShowModal() {
    if (Hook()) {
        show();
        Hook()(*this);
        hide();
        return;
    }
    exec();
}

void TformAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The frame: one dark line round the window.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TformAbout::ShowReadableBlue() {
    if (!Label6 || !Label5) return;  // a change before they are made
    // The labels lie on the dialog's own background.
    const QColor blue = ReadableOn(QColor(Qt::blue), palette().color(backgroundRole()));
    for (QLabel* label : {Label6, Label5}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, blue);
        label->setPalette(colours);
    }
}

void TformAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ShowReadableBlue();
    // A window manager that keeps a minimise button would hide the dialog,
    // and with it the main window it keeps from input: it comes back at once.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
                owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        });
    }
}

void TformAbout::BitBtn1Click() { accept(); }

void TformAbout::SpeedButton1Click() {
    RunCommand([this] { mailCommand_(); });
}

}  // namespace brellix::ui
