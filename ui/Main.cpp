#include "ui/Main.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

#include "ui/Addresses.h"
#include "tiff/AsciiEditRun.h"
#include "tiff/DisplayText.h"
#include "config/BuildConfig.h"
#include "ui/HomepageLaunch.h"
#include "ui/ImageToolButton.h"
#include "ui/LaunchErrors.h"
#include "ui/ListingModel.h"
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
#include "ui/platform/Shell.h"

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

// The viewer location's place in the settings store, and the viewer used without one.
const char* const kViewerKey = "\\software\\Orvane\\brellix\\viewer";
const char* const kViewerValue = "viewer location";
const char* const kDefaultViewer = "Kodakimg.exe";

// The launch of the view and calculator commands: no owner, an empty
// directory, the default show command; a failure in the launch error table
// is raised with its message.
void LaunchOrRaise(const QString& program, const QString& parameters, LaunchCommand command) {
    ShellLaunch launch;
    launch.verb = QStringLiteral("open");
    launch.file = program;
    launch.parameters = parameters;
    launch.hasParameters = !parameters.isEmpty();
    launch.hasDirectory = true;
    launch.showCommand = kShowDefault;
    if (const auto message = LaunchErrorMessage(ShellExecute(launch), command))
        throw std::runtime_error(message->toStdString());
}

QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TfrmMain::TfrmMain(const QStringList& arguments, const FileAccess& files, QWidget* parent)
    : QMainWindow(parent), Document(*this, files), files_(files) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brellix       "));
    resize(729, 514);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);

    OpenDialog1.Title = QStringLiteral("Select tif file");
    OpenDialog1.Filter = QStringLiteral("Tiff Files (*.tif)|*.tif|All Files (*.*)|*.*");
    OpenDialog1.DefaultExt = QStringLiteral("*.tif");

    CreateMenus();
    CreateToolBar();
    CreateList();
    CreateStatusBar();
    FormCreate(arguments);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetDialogs(TformAbout* about, TfrmEdit* editor) {
    about_ = about;
    editor_ = editor;
}

QAction* TfrmMain::MenuItem(QMenu* menu, const char* name, const char* caption, int picture, void (TfrmMain::*handler)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) action->setIcon(ImageList1.Icon(picture));
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { RunCommand([&] { (this->*handler)(); }); });
    return action;
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    File1 = bar->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = MenuItem(File1, "Open1", "Open", 24, &TfrmMain::Open1Click);
    Saveas1 = MenuItem(File1, "Saveas1", "Save as", 1, nullptr);
    Saveas1->setEnabled(false);
    Saveas1->setVisible(false);
    Exit1 = MenuItem(File1, "Exit1", "Exit", 26, &TfrmMain::Exit1Click);

    Options1 = bar->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    NextPage1 = MenuItem(Options1, "NextPage1", "Next Page", 12, &TfrmMain::NextPage1Click);
    PreviousPage1 = MenuItem(Options1, "PreviousPage1", "Previous Page", 11, &TfrmMain::PreviousPage1Click);
    viewimage1 = MenuItem(Options1, "viewimage1", "View image", 10, &TfrmMain::viewimage1Click);
    Exportcurrentimagetofile1 = MenuItem(Options1, "Exportcurrentimagetofile1", "Export page to file", 9, nullptr);
    Combinetomultipage1 = MenuItem(Options1, "Combinetomultipage1", "Combine to multipage", 28, nullptr);
    Splitmultipagefile1 = MenuItem(Options1, "Splitmultipagefile1", "Split multipage file", 27, nullptr);
    Batchsplit1 = MenuItem(Options1, "Batchsplit1", "Batch split", 9, nullptr);
    for (QAction* a : {Exportcurrentimagetofile1, Combinetomultipage1, Splitmultipagefile1, Batchsplit1}) a->setEnabled(false);

    Program1 = bar->addMenu(QStringLiteral("Program"));
    Program1->setObjectName(QStringLiteral("Program1"));
    menuitem_hexvalues = MenuItem(Program1, "menuitem_hexvalues", "Hex/Dec values", 19, nullptr);
    menuitem_hexvalues->setCheckable(true);
    // Qt toggles a checkable item before it reports the trigger; undo that, so
    // that the command alone inverts the check, as it does when called directly.
    connect(menuitem_hexvalues, &QAction::triggered, this, [this] {
        menuitem_hexvalues->setChecked(!menuitem_hexvalues->isChecked());
        RunCommand([this] { menuitem_hexvaluesClick(); });
    });
    SetExternalViewer1 = MenuItem(Program1, "SetExternalViewer1", "Set External Viewer", 16, &TfrmMain::SetExternalViewer1Click);
    Resetexternalviewertodefault1 = MenuItem(Program1, "Resetexternalviewertodefault1", "Reset external viewer", 17,
                                             &TfrmMain::Resetexternalviewertodefault1Click);

    About1 = bar->addMenu(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
    Aboutbrellix1 = MenuItem(About1, "Aboutbrellix1", "About Brellix", 25, &TfrmMain::tbAboutClick);
    Emailsupport1 = MenuItem(About1, "Emailsupport1", "Email support", 4, &TfrmMain::Emailsupport1Click);
    InternetPage1 = MenuItem(About1, "InternetPage1", "Internet webpage", 8, &TfrmMain::tnInternetClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Next1 = MenuItem(PopupMenu1, "Next1", "Next", -1, &TfrmMain::NextPage1Click);
    Previous1 = MenuItem(PopupMenu1, "Previous1", "Previous", -1, &TfrmMain::PreviousPage1Click);
    Info1 = MenuItem(PopupMenu1, "Info1", "Additional Info", -1, nullptr);
    Print1 = MenuItem(PopupMenu1, "Print1", "Print", -1, &TfrmMain::tbtnPrintClick);
    Editasciidata1 = MenuItem(PopupMenu1, "Editasciidata1", "Edit ascii data", -1, &TfrmMain::Editasciidata1Click);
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

    auto button = [this](const char* name, const char* hint, int picture, void (TfrmMain::*handler)()) {
        auto* b = new ImageToolButton(QString::fromLatin1(name), QString::fromLatin1(hint), picture, ImageList1, ToolBar1);
        if (handler) connect(b, &QToolButton::clicked, this, [this, handler] { RunCommand([&] { (this->*handler)(); }); });
        ToolBar1->addWidget(b);
        return b;
    };
    auto separator = [this](int width) { ToolBar1->addWidget(new ToolSeparator(width, ToolBar1)); };

    ToolButton1 = button("ToolButton1", "Open an exiting file", 0, &TfrmMain::Open1Click);
    separator(26);
    tbPrevious = button("tbPrevious", "Previous page in multipage tiff file", 13, &TfrmMain::PreviousPage1Click);
    tbNext = button("tbNext", "Next page in multipage tiff file", 14, &TfrmMain::NextPage1Click);
    tbPrevious->setEnabled(false);
    tbNext->setEnabled(false);
    separator(34);
    tbCalc = button("tbCalc", "Start windows calculator", 18, &TfrmMain::tbCalcClick);
    tbLauchImageViewer = button("tbLauchImageViewer", "Launch file into external viewer", 10, &TfrmMain::viewimage1Click);
    separator(29);
    tbEMail = button("tbEMail", "Send an email to author", 4, &TfrmMain::Emailsupport1Click);
    tnInternet = button("tnInternet", "Visit my homepage on the internet", 8, &TfrmMain::tnInternetClick);
    tbAbout = button("tbAbout", "About this application ", 25, &TfrmMain::tbAboutClick);
    separator(32);
    tb10 = button("tb10", "Decimalvalues", 20, &TfrmMain::tb10Click);
    tb16 = button("tb16", "Hexadecimal values", 19, &TfrmMain::tb16Click);
    tb10->setCheckable(true);
    tb16->setCheckable(true);
    tb10->SetDown(true);
    separator(26);
    tbEDitascii = button("tbEDitascii", "Edit ASCII tag data ", 17, &TfrmMain::Editasciidata1Click);
    tbtnPrint = button("tbtnPrint", "Print a report", 5, &TfrmMain::tbtnPrintClick);
    ToolButton5 = button("ToolButton5", "Show additional info about this file", 22, nullptr);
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
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);  // rows of one height scroll without measuring each
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setMinimumSize(700, 300);
    ListView1->setToolTip(QStringLiteral("Tag values for current page : only ascii values could be edited"));
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    ListView1->setPalette(palette);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    for (int c = 0; c < kColumnCount; ++c) ListView1->header()->resizeSection(c, ListingModel::ColumnWidth(c));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    ListView1->viewport()->installEventFilter(this);
    // The edit button follows the current row however it is chosen: mouse, keyboard or none.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RunCommand([this] { ListView1Click(); }); });
    setCentralWidget(ListView1);
}

void TfrmMain::CreateStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(26);
    StatusBar1->setSizeGripEnabled(false);
    static constexpr int kWidths[3] = {200, 120, 280};
    for (int k = 0; k < 3; ++k) {
        auto* panel = new QLabel(QString::fromLatin1(kStartStatusTexts[k]), StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(k));
        panel->setFixedWidth(kWidths[k]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        StatusPanels[static_cast<std::size_t>(k)] = panel;
    }
    setStatusBar(StatusBar1);
}

void TfrmMain::FormCreate(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        OpenDialog1.FileName = arguments.first();
        // The window comes up all the same; an error is shown as any other.
        RunCommand([&] { Document.OpenTiffFile(arguments.first().toLocal8Bit().toStdString()); });
    }
    setAcceptDrops(true);
    LoadViewerLocation();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click below the rows selects none, as it does in a list of the desktop.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!ListView1->indexAt(press->position().toPoint()).isValid()) {
            ListView1->selectionModel()->clear();
        }
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunCommand([this] { ListView1Click(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Opening.

void TfrmMain::Open1Click() {
    if (!OpenDialog1.Execute()) return;
    Document.OpenTiffFile(OpenDialog1.FileName.toLocal8Bit().toStdString());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    RunCommand([&] { WMDropFiles(urls); });
}

void TfrmMain::WMDropFiles(const QList<QUrl>& urls) {
    // The first dropped file, whole: Qt hands over the full path, however long.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString path = urls.first().toLocalFile();
    OpenDialog1.FileName = path;
    Document.OpenTiffFile(path.toLocal8Bit().toStdString());
}

// Pages and display mode.

void TfrmMain::NextPage1Click() {
    if (Document.CurrentPage() < Document.PageCount()) Document.ShowPage(Document.CurrentPage() + 1);
    tbEDitascii->SetState(false, 17);
}

void TfrmMain::PreviousPage1Click() {
    if (Document.CurrentPage() > 1) Document.ShowPage(Document.CurrentPage() - 1);
    tbEDitascii->SetState(false, 17);
}

void TfrmMain::ShowDisplayMode(bool hex) {
    tb10->SetDown(!hex);
    tb16->SetDown(hex);
    menuitem_hexvalues->setChecked(hex);
}

void TfrmMain::ListAgainInMode() {
    // Lists again even when the mode did not change.
    if (OpenDialog1.FileName.isEmpty()) return;
    Document.ShowPage(Document.CurrentPage());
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

void TfrmMain::ListView1Click() {
    if (Rows().size() < 4) return;
    const int selected = SelectedRow();
    const bool ascii = selected >= 0 && IsAsciiRow(Rows()[static_cast<std::size_t>(selected)]);
    tbEDitascii->SetState(ascii, ascii ? 16 : 17);
}

void TfrmMain::Editasciidata1Click() {
    const int selected = SelectedRow();
    if (selected < 0) return;
    // The rows describe the listed document, which after a rejected file is not
    // the file last named: the edit checks and writes the document the rows came from.
    const ListingRow row = Rows()[static_cast<std::size_t>(selected)];
    DiskEditFiles writer;
    const EditResult result = RunAsciiEdit(row, Document.Origin().hex, Document.PlaceOfRows(), files_, writer, *editor_);
    if (!result.message.empty()) ShowMessage(result.message);
    if (result.listAgain) Document.RefreshAndShowPage(Document.CurrentPage());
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
void TfrmMain::LoadViewerLocation() {
    SettingsStore store(QString::fromLatin1(kViewerKey));
    ViewerLocation.clear();
    if (store.OpenKey()) ViewerLocation = store.ReadString(QString::fromLatin1(kViewerValue)).value_or(QString());
    if (ViewerLocation.isEmpty()) ViewerLocation = QString::fromLatin1(kDefaultViewer);
}

void TfrmMain::viewimage1Click() {
    if (OpenDialog1.FileName.isEmpty()) return;
    LaunchOrRaise(ViewerLocation, QLatin1Char('"') + OpenDialog1.FileName + QLatin1Char('"'), LaunchCommand::View);
}

void TfrmMain::tbCalcClick() {
    LaunchOrRaise(QStringLiteral("calc.EXE"), QString(), LaunchCommand::Calculator);
}

void TfrmMain::SetExternalViewer1Click() {
    const QString title = OpenDialog1.Title, filter = OpenDialog1.Filter, fileName = OpenDialog1.FileName;
    OpenDialog1.Title = QStringLiteral("Select external viewer for brellix reader");
    OpenDialog1.Filter = QStringLiteral("Executables (*.exe)|*.exe|All files (*.*)|*.*");
    if (OpenDialog1.Execute()) {
        ViewerLocation = OpenDialog1.FileName;
        SettingsStore store(QString::fromLatin1(kViewerKey));
        if (store.OpenKey()) store.WriteString(QString::fromLatin1(kViewerValue), ViewerLocation);
    }
    OpenDialog1.Title = title;
    OpenDialog1.Filter = filter;
    OpenDialog1.FileName = fileName;
}

void TfrmMain::Resetexternalviewertodefault1Click() {
    // The viewer in use stays in use until the program starts again.
    SettingsStore(QString::fromLatin1(kViewerKey)).DeleteKey();
}

void TfrmMain::Emailsupport1Click() {
    ShellLaunch launch;
    launch.hasOwner = true;
    launch.verb = QStringLiteral("open");
    launch.file = QStringLiteral("mailto:") + SupportMailAddress() + QStringLiteral("?subject= Brellix reader Ver " BRELLIX_VERSION "&Body=");
    launch.showCommand = kShowNormal;
    ShellExecute(launch);  // the outcome is not looked at
}

void TfrmMain::tnInternetClick() { OpenHomepage(); }

void TfrmMain::tbAboutClick() {
    if (about_) about_->ShowModal();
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

void TfrmMain::SetStatusText(int panel, const std::string& text) {
    // Panel 0 shows a path, in the system's encoding.
    std::string shown;
    if (panel == 0) AppendPathDisplay(shown, text);
    else AppendCellDisplay(shown, text);
    StatusPanels.at(static_cast<std::size_t>(panel))->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

void TfrmMain::SetPageButton(PageButton button, bool enabled, int imageIndex) {
    (button == PageButton::Next ? tbNext : tbPrevious)->SetState(enabled, imageIndex);
}

void TfrmMain::ShowMessage(const std::string& text) { ShowMessageBox(Latin1(text), this); }

char TfrmMain::DecimalSeparator() const {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
}

QString TfrmMain::StatusPanelText(int panel) const { return StatusPanels.at(static_cast<std::size_t>(panel))->text(); }

const std::vector<ListingRow>& TfrmMain::Rows() const { return ListView1Rows->Rows(); }

int TfrmMain::SelectedRow() const {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

}  // namespace brellix::ui
