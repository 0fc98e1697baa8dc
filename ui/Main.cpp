#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>

#include "tiff/edit/AsciiEditRun.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/facts/model/EntryDetails.h"
#include "ui/EntryWindow.h"
#include "ui/FileDocks.h"
#include "ui/WindowArguments.h"
#include "ui/ImageToolButton.h"
#include "ui/Launches.h"
#include "ui/ListSelection.h"
#include "ui/ListedFileWatch.h"
#include "ui/ListingCells.h"
#include "ui/ListingCopy.h"
#include "ui/ListingFind.h"
#include "ui/ListingModel.h"
#include "ui/OuterGeometry.h"
#include "ui/Pictures.h"
#include "ui/ViewerSetting.h"
#include "report/AtomicFile.h"
#include "report/PrintDestination.h"
#include "report/ReportDate.h"
#include "report/TagReport.h"
#include "ui/editdlg.h"
#include "ui/frmabout.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/platform/ExclusiveFile.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/SettingsStore.h"
#include "ui/platform/UriList.h"

namespace brellix::ui {
namespace {

// A gap of a given width between groups of toolbar buttons, with a thin rule in its middle.
class ToolSeparator : public QWidget {
public:
    ToolSeparator(int width, QWidget* parent) : QWidget(parent) { setFixedWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int x = width() / 2;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 3, x, height() - 4);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 3, x + 1, height() - 4);
    }
};

QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A path's last part, as the system names it.
QString FileNameText(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return QFile::decodeName(QByteArray::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
}

// Where the open dialog's last choice of files is kept.
const char* const kOpenFilterKey = "window/open";
const char* const kOpenFilterValue = "filter";

int RememberedOpenFilter() {
    SettingsStore store(QString::fromLatin1(kOpenFilterKey));
    if (!store.OpenKey()) return 0;
    bool number = false;
    const int index = store.ReadString(QString::fromLatin1(kOpenFilterValue)).value_or(QString()).toInt(&number);
    return number ? index : 0;
}

void RememberOpenFilter(int index) {
    SettingsStore store(QString::fromLatin1(kOpenFilterKey));
    if (store.OpenKey()) store.WriteString(QString::fromLatin1(kOpenFilterValue), QString::number(index));
}

// A menu shows an action's first key beside it; one with more keys shows them all.
void ShowEveryKey(QAction* action) {
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
    if (keys.size() > 1) action->setText(action->text() + QLatin1Char('\t') + keys.join(QStringLiteral(", ")));
}

// A button's hint with the key of its command after it, in parentheses.
QString HintWithKey(const char* hint, const QAction* command) {
    QString text = QString::fromLatin1(hint);
    if (!text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
    return text + QLatin1Char('(') + command->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// True when both listings are of the same IFD read the same way, whatever their mode.
bool SameEntries(const TiffDocument::RowsOrigin& a, const TiffDocument::RowsOrigin& b) {
    return a.page == b.page && a.pageIfd == b.pageIfd && a.ifdOffset == b.ifdOffset && a.path == b.path;
}

}  // namespace

const char* const kOpenFilter =
    "Tiff Files (*.tif)|*.tif|"
    "TIFF and raw files (*.tif *.tiff *.dng *.nef *.cr2 *.arw *.orf *.rw2 *.pef *.srw *.raf *.gtiff *.btf *.tf8)|"
    "*.tif;*.tiff;*.dng;*.nef;*.cr2;*.arw;*.orf;*.rw2;*.pef;*.srw;*.raf;*.gtiff;*.btf;*.tf8|"
    "All Files (*.*)|*.*";

std::vector<std::string> SystemBytes(const QStringList& arguments) {
    std::vector<std::string> bytes;
    for (const QString& a : arguments) bytes.push_back(QFile::encodeName(a).toStdString());
    return bytes;
}

TfrmMain::TfrmMain(const QStringList& arguments, const FileAccess& files, QWidget* parent)
    : TfrmMain(SystemBytes(arguments), files, parent) {}

TfrmMain::TfrmMain(const std::vector<std::string>& arguments, const FileAccess& files, QWidget* parent)
    : QMainWindow(parent), Document(*this, files), files_(files) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brellix       "));
    // 729 by 514 with its frame, centred on the screen; placed before the
    // first file opens, so that a message at start-up comes up over it.
    new OuterGeometry(this, QSize(729, 514));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);
    SetMainMessageOwner(this);

    OpenDialog1.Title = QStringLiteral("Select tif file");
    OpenDialog1.Filter = QString::fromLatin1(kOpenFilter);
    OpenDialog1.FilterIndex = RememberedOpenFilter();
    OpenDialog1.DefaultExt = QStringLiteral("*.tif");

    CreateMenus();
    CreateToolBar();
    CreateList();
    CreateStatusBar();
    Docks = std::make_unique<FileDocks>(*this, *this, *ListView1, *StatusBar1, files_, View1);
    // The docks' command of a row, in the list's pop-up menu too.
    ShowValueBytes1 = Docks->ShowValueBytesAction;
    ShowEveryKey(ShowValueBytes1);
    PopupMenu1->addAction(ShowValueBytes1);
    connect(Docks.get(), &FileDocks::FileSearched, this, [this] { findInFile_ = true; });
    FileWatch = new ListedFileWatch([this] { ListedFileChanged(); }, this);
    ListView1->setFocus();  // the keyboard starts in the list
    FormCreate(arguments);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetDialogs(TformAbout* about, TfrmEdit* editor) {
    about_ = about;
    editor_ = editor;
}

// A command's action, shared by its menu item and its toolbar button where
// both are enabled alike. The caption's "&" marks the letter that chooses it.
QAction* TfrmMain::Command(const char* name, const char* caption, int picture, void (TfrmMain::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) action->setIcon(ImageList1.Icon(picture));
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { RunCommand([&] { (this->*handler)(); }); });
    return action;
}

QAction* TfrmMain::MenuItem(QMenu* menu, const char* name, const char* caption, int picture, void (TfrmMain::*handler)()) {
    QAction* action = Command(name, caption, picture, handler);
    menu->addAction(action);
    return action;
}

ImageToolButton* TfrmMain::Button(const char* name, const QString& hint, int picture, QAction* action) {
    auto* b = new ImageToolButton(QString::fromLatin1(name), hint, picture, ImageList1, ToolBar1);
    if (action) b->SetAction(action);
    ToolBar1->addWidget(b);
    return b;
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = MenuItem(File1, "Open1", "&Open", kOpenMenuPicture, &TfrmMain::Open1Click);
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Saveas1 = MenuItem(File1, "Saveas1", "&Save as", kSavePicture, nullptr);
    Saveas1->setEnabled(false);
    Saveas1->setVisible(false);
    ReadAgain1 = MenuItem(File1, "ReadAgain1", "&Read again", -1, &TfrmMain::ReadAgainClick);
    ReadAgain1->setShortcut(QKeySequence(Qt::Key_F5));
    ReadAgain1->setEnabled(false);
    Exit1 = MenuItem(File1, "Exit1", "E&xit", kExitPicture, &TfrmMain::Exit1Click);

    Options1 = bar->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    NextPage1 = MenuItem(Options1, "NextPage1", "&Next Page", kNextPicture, &TfrmMain::NextPage1Click);
    NextPage1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    PreviousPage1 = MenuItem(Options1, "PreviousPage1", "&Previous Page", kPreviousPicture, &TfrmMain::PreviousPage1Click);
    PreviousPage1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    BackToPage1 = MenuItem(Options1, "BackToPage1", "Back to the p&age", -1, &TfrmMain::BackToPageClick);
    BackToPage1->setShortcuts({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Up)});
    ShowEveryKey(BackToPage1);
    GoToPage1 = MenuItem(Options1, "GoToPage1", "&Go to page…", -1, &TfrmMain::GoToPageClick);
    GoToPage1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    viewimage1 = MenuItem(Options1, "viewimage1", "&View image", kViewerPicture, &TfrmMain::viewimage1Click);
    Exportcurrentimagetofile1 = MenuItem(Options1, "Exportcurrentimagetofile1", "&Export page to file", kExportPicture, nullptr);
    Combinetomultipage1 = MenuItem(Options1, "Combinetomultipage1", "&Combine to multipage", kCombinePicture, nullptr);
    Splitmultipagefile1 = MenuItem(Options1, "Splitmultipagefile1", "&Split multipage file", kSplitPicture, nullptr);
    Batchsplit1 = MenuItem(Options1, "Batchsplit1", "&Batch split", kExportPicture, nullptr);
    for (QAction* a : {Exportcurrentimagetofile1, Combinetomultipage1, Splitmultipagefile1, Batchsplit1}) a->setEnabled(false);

    Program1 = bar->addMenu(QStringLiteral("&Program"));
    Program1->setObjectName(QStringLiteral("Program1"));
    menuitem_hexvalues = MenuItem(Program1, "menuitem_hexvalues", "&Hex/Dec values", kHexPicture, nullptr);
    menuitem_hexvalues->setCheckable(true);
    menuitem_hexvalues->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Qt toggles a checkable item before it reports the trigger; undo that, so
    // that the command alone inverts the check, as it does when called directly.
    connect(menuitem_hexvalues, &QAction::triggered, this, [this] {
        menuitem_hexvalues->setChecked(!menuitem_hexvalues->isChecked());
        RunCommand([this] { menuitem_hexvaluesClick(); });
    });
    SetExternalViewer1 = MenuItem(Program1, "SetExternalViewer1", "Set &External Viewer", kEditPicture,
                                  &TfrmMain::SetExternalViewer1Click);
    Resetexternalviewertodefault1 = MenuItem(Program1, "Resetexternalviewertodefault1", "&Reset external viewer",
                                             kEditGreyPicture, &TfrmMain::Resetexternalviewertodefault1Click);

    View1 = bar->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));

    About1 = bar->addMenu(QStringLiteral("&About"));
    About1->setObjectName(QStringLiteral("About1"));
    Aboutbrellix1 = MenuItem(About1, "Aboutbrellix1", "&About Brellix", kAboutPicture, &TfrmMain::tbAboutClick);
    Emailsupport1 = MenuItem(About1, "Emailsupport1", "&Email support", kMailPicture, &TfrmMain::Emailsupport1Click);
    InternetPage1 = MenuItem(About1, "InternetPage1", "&Internet webpage", kInternetPicture, &TfrmMain::tnInternetClick);

    CreatePopupMenu();
}

// The list's pop-up menu: its five items, then the list's own commands with their keys.
void TfrmMain::CreatePopupMenu() {
    // The pop-up items have no pictures.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Next1 = MenuItem(PopupMenu1, "Next1", "&Next", -1, &TfrmMain::NextPage1Click);
    Previous1 = MenuItem(PopupMenu1, "Previous1", "&Previous", -1, &TfrmMain::PreviousPage1Click);
    Info1 = MenuItem(PopupMenu1, "Info1", "Additional &Info", -1, nullptr);
    Print1 = MenuItem(PopupMenu1, "Print1", "P&rint", kPrintPicture, &TfrmMain::tbtnPrintClick);
    Print1->setIconVisibleInMenu(false);  // the toolbar button shows it
    Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Editasciidata1 = MenuItem(PopupMenu1, "Editasciidata1", "&Edit ascii data", -1, &TfrmMain::Editasciidata1Click);
    Editasciidata1->setShortcut(QKeySequence(Qt::Key_F2));

    PopupMenu1->addSeparator();
    CopyRowsAction = MenuItem(PopupMenu1, "CopyRowsAction", "&Copy", -1, &TfrmMain::CopyRowsClick);
    CopyRowsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    CopyPageAction = MenuItem(PopupMenu1, "CopyPageAction", "Copy pa&ge", -1, &TfrmMain::CopyPageClick);
    CopyPageAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    SelectAllAction = MenuItem(PopupMenu1, "SelectAllAction", "Select a&ll", -1, &TfrmMain::SelectAllClick);
    SelectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    FindAction = MenuItem(PopupMenu1, "FindAction", "&Find…", -1, &TfrmMain::FindClick);
    FindAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNextAction = MenuItem(PopupMenu1, "FindNextAction", "Find ne&xt", -1, &TfrmMain::FindNextClick);
    FindNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addAction(BackToPage1);
    // Keys reach an action that lives in the window; the pop-up is hidden but while it is open.
    addActions({Editasciidata1, CopyRowsAction, CopyPageAction, SelectAllAction, FindAction, FindNextAction});
}

void TfrmMain::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(28);
    ToolBar1->setIconSize(QSize(ImageList::kSize, ImageList::kSize));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto separator = [this](int width) { ToolBar1->addWidget(new ToolSeparator(width, ToolBar1)); };
    // A button whose menu item stays enabled while the button is disabled has an action of its own.
    auto own = [this](const char* name, const char* hint, void (TfrmMain::*handler)()) {
        return Command((std::string(name) + "Action").c_str(), hint, -1, handler);
    };

    // The hints of buttons whose commands have keys end in the key.
    ToolButton1 = Button("ToolButton1", HintWithKey("Open an exiting file", Open1), kOpenButtonPicture, Open1);
    separator(26);
    tbPrevious = Button("tbPrevious", HintWithKey("Previous page in multipage tiff file", PreviousPage1), kPreviousGreyPicture,
                        own("tbPrevious", "Previous page", &TfrmMain::PreviousPage1Click));
    tbNext = Button("tbNext", HintWithKey("Next page in multipage tiff file", NextPage1), kNextGreyPicture,
                    own("tbNext", "Next page", &TfrmMain::NextPage1Click));
    tbPrevious->SetState(false, kPreviousGreyPicture);
    tbNext->SetState(false, kNextGreyPicture);
    separator(34);
    tbCalc = Button("tbCalc", "Start windows calculator", kCalculatorPicture,
                    own("tbCalc", "Calculator", &TfrmMain::tbCalcClick));
    tbLauchImageViewer = Button("tbLauchImageViewer", "Launch file into external viewer", kViewerPicture,
                                own("tbLauchImageViewer", "View image", &TfrmMain::viewimage1Click));
    separator(29);
    tbEMail = Button("tbEMail", "Send an email to author", kMailPicture, Emailsupport1);
    tnInternet = Button("tnInternet", "Visit my homepage on the internet", kInternetPicture, InternetPage1);
    tbAbout = Button("tbAbout", "About this application ", kAboutPicture, Aboutbrellix1);
    separator(32);
    QAction* decimal = own("tb10", "Decimal values", &TfrmMain::tb10Click);
    QAction* hexadecimal = own("tb16", "Hexadecimal values", &TfrmMain::tb16Click);
    decimal->setCheckable(true);
    hexadecimal->setCheckable(true);
    tb10 = Button("tb10", "Decimalvalues", kDecimalPicture, decimal);
    tb16 = Button("tb16", "Hexadecimal values", kHexPicture, hexadecimal);
    tb10->SetDown(true);
    separator(26);
    tbEDitascii = Button("tbEDitascii", HintWithKey("Edit ASCII tag data ", Editasciidata1), kEditGreyPicture,
                         own("tbEDitascii", "Edit ascii data", &TfrmMain::Editasciidata1Click));
    tbtnPrint = Button("tbtnPrint", HintWithKey("Print a report", Print1), kPrintPicture, Print1);
    ToolButton5 = Button("ToolButton5", "Show additional info about this file", kInfoPicture, nullptr);
    ToolButton5->setEnabled(false);
    ToolButton5->setVisible(false);
    // A QToolBar hides its widgets through their actions.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == ToolButton5) a->setVisible(false);
}

void TfrmMain::CreateList() {
    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1Rows = new ListingModel(ListView1);
    ListView1->setModel(ListView1Rows);
    ListView1->setFont(ListingFont());
    ListingDelegate::Install(ListView1);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);  // rows of one height scroll without measuring each
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are chosen as in a list of the desktop, several with Shift and Ctrl, for the
    // copy; the commands of one row take the current row (CurrentRow).
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    // As narrow as the columns are with the Value column at its least, so that
    // the docks beside the list keep the window on the screen.
    ListView1->setMinimumSize(MinimumListWidth(), 300);
    ListView1->setToolTip(QStringLiteral("Tag values for current page : only ascii values could be edited"));
    UseWhiteSheet(ListView1);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    for (int c = 0; c < kColumnCount; ++c) ListView1->header()->resizeSection(c, ListingModel::ColumnWidth(c));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    ListView1->viewport()->installEventFilter(this);
    // A double click or Enter on a row opens its entry's window.
    connect(ListView1, &QAbstractItemView::activated, this, [this] { RunCommand([this] { EntryWindowClick(); }); });
    // The edit button follows the current row however it is chosen: mouse, keyboard or none.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RunCommand([this] { ListView1Click(); }); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { RunCommand([this] { ListView1Click(); }); });
    setCentralWidget(ListView1);
}

namespace {

// The least width of the Value column: its text is cut with "…" and shown whole as its tooltip.
constexpr int kLeastValueWidth = 100;

int ColumnsWidth() {
    int total = 0;
    for (int c = 0; c < kColumnCount; ++c) total += ListingModel::ColumnWidth(c);
    return total;
}

}  // namespace

int TfrmMain::MinimumListWidth() const {
    return ColumnsWidth() - (ListingModel::ColumnWidth(kValue + 1) - kLeastValueWidth) + 2 * ListView1->frameWidth() +
           ListView1->verticalScrollBar()->sizeHint().width();
}

void TfrmMain::FitValueColumn() {
    // Where the columns are wider than the list (its scroll bar shown, docks
    // beside it), the Value column gives up the room, down to its least, so
    // that the numbers after it stay in sight; elsewhere it has its own width.
    const int value = kValue + 1, own = ListingModel::ColumnWidth(value);
    const int over = ColumnsWidth() - ListView1->viewport()->width();
    ListView1->header()->resizeSection(value, std::clamp(own - std::max(0, over), kLeastValueWidth, own));
}

void TfrmMain::CreateStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(26);
    StatusBar1->setSizeGripEnabled(false);
    static constexpr int kWidths[3] = {200, 120, 280};
    for (int k = 0; k < kStatusTextCount; ++k) {
        auto* panel = new QLabel(QString::fromLatin1(kStartStatusTexts[k]), StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(k));
        panel->setFont(ListingFont());
        panel->setFixedWidth(kWidths[k]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        StatusPanels[static_cast<std::size_t>(k)] = panel;
    }
    // Offered while the listed file has changed on disk since it was read.
    ReadAgainButton = new QPushButton(QStringLiteral("Read again"), StatusBar1);
    ReadAgainButton->setObjectName(QStringLiteral("ReadAgainButton"));
    ReadAgainButton->setToolTip(QStringLiteral("Read the file again as it is on disk now (F5)"));
    ReadAgainButton->setFont(ListingFont());
    ReadAgainButton->hide();
    connect(ReadAgainButton, &QPushButton::clicked, this, [this] { RunCommand([this] { ReadAgainClick(); }); });
    StatusBar1->addPermanentWidget(ReadAgainButton);
    setStatusBar(StatusBar1);
}

void TfrmMain::FormCreate(const std::vector<std::string>& arguments) {
    // The check's policy before the first file is read; a policy that cannot be read is said so.
    const Expected<WindowArguments> start = ReadWindowArguments(arguments);
    if (!start) ShowMessageBox(QString::fromStdString(start.Message()), this);
    if (start && !start->policyPath.empty()) {
        const auto policy = LoadPolicy(start->policyPath);
        if (policy) Docks->SetPolicy(*policy);
        else ShowMessageBox(QString::fromStdString(policy.Message()), this);
    }
    if (start && !start->files.empty()) {
        const std::string& first = start->files.front();
        OpenDialog1.FileName = QByteArray(first.data(), static_cast<qsizetype>(first.size()));
        // The window comes up all the same; an error is shown as any other.
        RunCommand([&] { OpenFile(first); });
    }
    setAcceptDrops(true);
    LoadViewerLocation();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click below the rows selects none, as it does in a list of the desktop.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!ListView1->indexAt(press->position().toPoint()).isValid()) {
            ListView1->selectionModel()->clear();
        }
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::Resize) FitValueColumn();
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunCommand([this] { ListView1Click(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Opening.

void TfrmMain::Open1Click() {
    if (!OpenDialog1.Execute()) return;
    RememberOpenFilter(OpenDialog1.FilterIndex);
    OpenFile(OpenDialog1.FileName.toStdString());
}

void TfrmMain::OpenFile(const std::string& path) {
    // An accepted file is listed; a rejected one leaves the list as it was.
    switch (Document.OpenTiffFile(path)) {
        case OpenOutcome::Listed: ReadDocksAndWatch(); break;
        case OpenOutcome::NotTiff: ShowRefusal(path); break;
        case OpenOutcome::NoFile: break;
    }
}

void TfrmMain::ShowRefusal(const std::string& path) {
    // The listed file refused now: what the docks show of it is no longer on disk.
    if (path == Docks->ShownFile()) Docks->ForgetFile();
    const QString reason = FileNameText(path) + QStringLiteral(": ") + Utf8(RefusalText(Document.Refusal()));
    const QString choice = AskMessageBox(QString::fromLatin1(kNotTiffMessage), reason,
                                         {QString::fromLatin1(kShowBytesChoice)}, this);
    if (choice == QString::fromLatin1(kShowBytesChoice)) Docks->ShowRefusedFile(path);
}

void TfrmMain::ReadDocksAndWatch() {
    ClearChangedNotice();
    Docks->ReadListedFile();
    FileWatch->Watch(Document.Listed().FileName);
}

void TfrmMain::RefreshFromFile() {
    const ListSelection selection = TakeListSelection(*ListView1);
    const TiffDocument::RowsOrigin before = Document.Origin();
    if (!Document.RefreshAndShowPage(Document.CurrentPage())) return;
    if (SameEntries(Document.Origin(), before)) RestoreListSelection(*ListView1, selection);
    ReadDocksAndWatch();
}

void TfrmMain::ListedFileChanged() {
    Docks->ForgetFile();
    StatusBar1->showMessage(QStringLiteral("%1 has changed on disk since it was read: what is listed is as it was.")
                                .arg(FileNameText(Document.Listed().FileName)));
    ReadAgainButton->show();
    ReadAgain1->setEnabled(true);
}

void TfrmMain::ClearChangedNotice() {
    StatusBar1->clearMessage();
    ReadAgainButton->hide();
    ReadAgain1->setEnabled(false);
}

void TfrmMain::ReadAgainClick() {
    if (!FileWatch->Changed()) return;
    if (Document.RefreshAndShowPage(Document.CurrentPage())) {
        ReadDocksAndWatch();
        return;
    }
    // Gone, or no longer TIFF: the list stays as it was, and says so.
    ShowMessage("The file cannot be listed as it is now; the list shows it as it was read before.");
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QByteArray list = event->mimeData()->data(QStringLiteral("text/uri-list"));
    if (list.isEmpty()) return;
    event->acceptProposedAction();
    const QList<QByteArray> paths = LocalPathsOfUriList(list);
    RunCommand([&] { WMDropFiles(paths); });
}

void TfrmMain::WMDropFiles(const QList<QByteArray>& paths) {
    // The first dropped file, whole: the drop hands over the full path, however long.
    if (paths.isEmpty()) return;
    OpenDialog1.FileName = paths.first();
    OpenFile(paths.first().toStdString());
}

// Pages and display mode.

void TfrmMain::NextPage1Click() {
    if (Document.CurrentPage() < Document.PageCount()) Document.ShowPage(Document.CurrentPage() + 1);
    DisableEditButton();
}

void TfrmMain::PreviousPage1Click() {
    if (Document.CurrentPage() > 1) Document.ShowPage(Document.CurrentPage() - 1);
    DisableEditButton();
}

void TfrmMain::ShowDisplayMode(bool hex) {
    tb10->SetDown(!hex);
    tb16->SetDown(hex);
    menuitem_hexvalues->setChecked(hex);
    Docks->SetHexMode(hex);
}

void TfrmMain::ListAgainInMode() {
    // Lists again even when the mode did not change.
    if (OpenDialog1.FileName.isEmpty()) return;
    const ListSelection selection = TakeListSelection(*ListView1);
    const TiffDocument::RowsOrigin before = Document.Origin();
    Document.ListAgain();  // the page, or the directory of it listed
    if (SameEntries(Document.Origin(), before)) RestoreListSelection(*ListView1, selection);
    // When the file could not be listed the rows keep their mode, and so do
    // the buttons, so that what is shown is never read in the wrong base.
    if (!Rows().empty() && Document.Origin().page != 0 && Document.Origin().hex != HexMode())
        ShowDisplayMode(Document.Origin().hex);
}

void TfrmMain::tb10Click() {
    ShowDisplayMode(false);
    ListAgainInMode();
}

void TfrmMain::tb16Click() {
    ShowDisplayMode(true);
    ListAgainInMode();
}

void TfrmMain::menuitem_hexvaluesClick() {
    ShowDisplayMode(!HexMode());
    ListAgainInMode();
}

void TfrmMain::Exit1Click() { close(); }

// Commands of the editor, the report and the outside programs.

// A listing of other rows leaves no row chosen to edit.
void TfrmMain::DisableEditButton() { tbEDitascii->SetState(false, kEditGreyPicture); }

void TfrmMain::ListView1Click() {
    if (Rows().size() < 4) return;
    const int selected = CurrentRow();
    const bool ascii = selected >= 0 && Rows()[static_cast<std::size_t>(selected)].ListsAscii();
    tbEDitascii->SetState(ascii, ascii ? kEditPicture : kEditGreyPicture);
}

void TfrmMain::Editasciidata1Click() {
    const int selected = CurrentRow();
    if (selected < 0) return;
    // The rows describe the listed document, which after a rejected file is not
    // the file last named: the edit checks and writes the document the rows came from.
    const ListingRow row = Rows()[static_cast<std::size_t>(selected)];
    if (!row.ListsAscii()) {
        ShowMessage(kOnlyAsciiMessage);
        return;
    }
    DiskEditFiles writer;
    const ShownValue shown{row.SubItem(kValue), row.ValueCut()};
    const EditResult result = RunAsciiEdit(*row.Entry(), shown, Document.PlaceOfRows(), files_, writer, *editor_);
    if (!result.message.empty()) ShowMessage(result.message);
    if (result.listAgain) RefreshFromFile();
}

void TfrmMain::tbtnPrintClick() {
    if (Document.Listed().FileName.empty()) return;  // nothing has been listed
    PrintReport(ListView1);
}

QPrinter& TfrmMain::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TfrmMain::PrintReport(QTreeView* view) {
    if (!PrintDialog1.Execute(Printer())) return;
    // The report prints a copy of the list taken now, so that commands run
    // while a page spools cannot change what is printed.
    std::vector<report::ReportColumn> columns;
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        columns.push_back({model->headerData(c, Qt::Horizontal).toString().toStdString(), view->header()->sectionSize(c)});
    const std::string& listed = Document.Listed().FileName;
    const report::ReportContent content = report::MakeReportContent(columns, Rows(), listed);
    const std::unique_ptr<report::ReportDevice> device = report::MakePrintDevice(Printer(), listed);
    try {
        report::PrintTagReport(*device, content, report::ShortDateText);
    } catch (const report::ReportLayoutError& refusal) {
        ShowMessage(refusal.what());  // refused before any job began
    } catch (const report::ReportWriteError& failure) {
        ShowMessageBox(QString::fromUtf8(failure.what()), this);  // the file was left as it was
    }
}

void TfrmMain::LoadViewerLocation() { ViewerLocation = ui::LoadViewerLocation(); }

void TfrmMain::viewimage1Click() { ViewFile(ViewerLocation, OpenDialog1.FileName); }

void TfrmMain::tbCalcClick() { StartCalculator(); }

void TfrmMain::SetExternalViewer1Click() {
    const std::optional<QString> viewer = ChooseViewer(OpenDialog1);
    if (!viewer) return;
    ViewerLocation = *viewer;
    StoreViewerLocation(ViewerLocation);
}

void TfrmMain::Resetexternalviewertodefault1Click() {
    // The viewer in use stays in use until the program starts again.
    ForgetViewerLocation();
}

void TfrmMain::Emailsupport1Click() { EmailSupport(this); }

void TfrmMain::tnInternetClick() { OpenHomepage(); }

void TfrmMain::tbAboutClick() {
    if (about_) about_->ShowModal();
}

// An entry's window, and the directories it points to.

void TfrmMain::EntryWindowClick() {
    const int selected = CurrentRow();
    if (selected < 0) return;
    const ListedEntry* listed = Rows()[static_cast<std::size_t>(selected)].Entry();
    if (!listed) return;  // a summary, blank or trailer row
    const auto details = ReadEntryDetails(files_, Document.PlaceOfRows(), listed->position);
    if (!details) {
        ShowMessage(details.Message());
        if (details.Failure().listAgain) RefreshFromFile();
        return;
    }
    ShowEntryWindow(*details);
}

void TfrmMain::ShowEntryWindow(const EntryDetails& details) {
    auto* window = new TformEntry(this);
    const TiffDocument::RowsOrigin origin = Document.Origin();
    const std::string file = Document.Listed().FileName;
    const QString directory = origin.path.empty() ? QString() : Utf8(DirectoryPathText(origin.path));
    // A directory button lists from the place the entry was listed at, while that file is listed.
    connect(window, &TformEntry::DirectoryChosen, this, [this, origin, file](const DirectoryStep& step) {
        RunCommand([&] {
            if (Document.Listed().FileName != file || Document.CurrentPage() == 0) {
                ShowMessage("The entry's file is no longer the one listed.");
                return;
            }
            DirectoryPath path = origin.path;
            path.push_back(step);
            ShowListing(origin.page, path);
        });
    });
    window->ShowEntry(details, Document.Listed().Layout, origin.hex,
                      EntryWindowTitle(FileNameText(file), origin.page, directory, details));
}

std::vector<TformEntry*> TfrmMain::EntryWindows() const {
    std::vector<TformEntry*> windows;
    for (TformEntry* w : findChildren<TformEntry*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) windows.push_back(w);
    return windows;
}

void TfrmMain::BackToPageClick() {
    if (Document.Origin().path.empty()) return;  // the page is listed
    // The row of the page's entry that led to the directory is chosen again.
    const uint64_t cameFrom = Document.Origin().path.front().entryPosition;
    ShowListing(Document.CurrentPage(), {});
    const std::vector<ListingRow>& rows = Rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].Entry() && rows[r].Entry()->position == cameFrom) {
            SelectRow(static_cast<int>(r));
            break;
        }
}

void TfrmMain::GoToPageClick() {
    if (Document.PageCount() == 0) return;
    bool confirmed = false;
    const int page = QInputDialog::getInt(this, QString::fromLatin1(kApplicationTitle),
                                          QStringLiteral("Go to page (1 to %L1):").arg(Document.PageCount()),
                                          Document.CurrentPage(), 1, Document.PageCount(), 1, &confirmed);
    if (!confirmed) return;
    ShowListing(page, {});
}

void TfrmMain::ShowListing(int32_t page, const DirectoryPath& path) {
    if (path.empty()) Document.ShowPage(page);
    else Document.ShowDirectory(page, path);
    DisableEditButton();
}

// Keyboard commands of the list.

void TfrmMain::CopyRowsClick() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) return;
    QGuiApplication::clipboard()->setText(Utf8(RowsText(Rows(), selected)));
}

void TfrmMain::SelectAllClick() { ListView1->selectAll(); }

void TfrmMain::CopyPageClick() {
    if (Rows().empty()) return;
    QGuiApplication::clipboard()->setText(Utf8(RowsText(Rows())));
}

void TfrmMain::FindClick() {
    findInFile_ = false;
    bool confirmed = false;
    const QString text = QInputDialog::getText(this, QString::fromLatin1(kApplicationTitle),
                                               QStringLiteral("Find the tag number, label or value:"),
                                               QLineEdit::Normal, findText_, &confirmed);
    if (!confirmed || text.isEmpty()) return;
    findText_ = text;
    FindNextClick();
}

void TfrmMain::FindNextClick() {
    // After a find in the whole file, F3 goes to its next hit.
    if (findInFile_ && Docks->GoToNextHit()) return;
    if (findText_.isEmpty()) {
        FindClick();
        return;
    }
    const QByteArray text = findText_.toUtf8();
    const int row = FindRow(Rows(), std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                            ListView1->currentIndex().row());
    if (row < 0) {
        ShowMessageBox(QStringLiteral("Cannot find \"%1\".").arg(findText_), this);
        return;
    }
    SelectRow(row);
}

void TfrmMain::SelectRow(int row) {
    const QModelIndex index = ListView1Rows->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// What the document shows.

bool TfrmMain::HexMode() const { return menuitem_hexvalues->isChecked(); }

void TfrmMain::BeginRows(const ListingFacts& facts) {
    pendingRows_.clear();
    pendingRows_.reserve(facts.rows);
}

void TfrmMain::AddRow(const ListingRow& row) { pendingRows_.push_back(row); }

void TfrmMain::EndRows() {
    ListView1Rows->SetRows(std::move(pendingRows_));
    pendingRows_.clear();
}

void TfrmMain::SetStatusText(StatusText which, const std::string& text) {
    // The file's text is a path, in the system's encoding.
    std::string shown;
    if (which == StatusText::File) AppendPathDisplay(shown, text);
    else AppendCellDisplay(shown, text);
    StatusPanels.at(static_cast<std::size_t>(StatusPanelOf(which)))->setText(Utf8(shown));
}

void TfrmMain::SetPageButton(PageButton button, bool enabled) {
    // The toolkit would not grey a picture of the image list, so a disabled button shows a grey one.
    const bool next = button == PageButton::Next;
    const int picture = next ? (enabled ? kNextPicture : kNextGreyPicture)
                             : (enabled ? kPreviousPicture : kPreviousGreyPicture);
    (next ? tbNext : tbPrevious)->SetState(enabled, picture);
}

void TfrmMain::ShowMessage(const std::string& text) { ShowMessageBox(Latin1(text), this); }

char TfrmMain::DecimalSeparator() const {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
}

QString TfrmMain::StatusPanelText(int panel) const { return StatusPanels.at(static_cast<std::size_t>(panel))->text(); }

const std::vector<ListingRow>& TfrmMain::Rows() const { return ListView1Rows->Rows(); }

int TfrmMain::CurrentRow() const {
    const QModelIndex current = ListView1->currentIndex();
    return current.isValid() && ListView1->selectionModel()->isSelected(current) ? current.row() : -1;
}

std::vector<int> TfrmMain::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : ListView1->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace brellix::ui
