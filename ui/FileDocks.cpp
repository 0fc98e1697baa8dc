#include "ui/FileDocks.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "tiff/facts/map/ByteOwner.h"
#include "tiff/facts/read/EntryValue.h"
#include "ui/ListingCells.h"
#include "ui/ListingModel.h"
#include "ui/Main.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/platform/SettingsStore.h"
#include "ui/views/ByteMapStrip.h"
#include "ui/views/DirectoryTreeModel.h"
#include "ui/views/ProblemsModel.h"

namespace brellix::ui {
namespace {

// Where the docks' visibility is kept in the settings store, a value a dock.
const char* const kDocksKey = "window/docks";
const QString kShown = QStringLiteral("true");
const QString kHidden = QStringLiteral("false");

// A tree of at most this many directories opens whole; a longer one shows its pages.
constexpr std::size_t kExpandedDirectories = 100;

bool RememberedShown(const QString& dock) {
    SettingsStore store(QString::fromLatin1(kDocksKey));
    return store.OpenKey() && store.ReadString(dock) == kShown;
}

void RememberShown(const QString& dock, bool shown) {
    SettingsStore store(QString::fromLatin1(kDocksKey));
    if (store.OpenKey()) store.WriteString(dock, shown ? kShown : kHidden);
}

// The legend of the byte map's colours, as one line of text.
QString ByteMapLegend() {
    const auto swatch = [](const QColor& colour, const char* name) {
        return QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2").arg(colour.name(), QString::fromLatin1(name));
    };
    return QStringList{swatch(ByteMapStrip::ColourOf(RangeKind::Header), "header"),
                       swatch(ByteMapStrip::ColourOf(RangeKind::Ifd), "directories"),
                       swatch(ByteMapStrip::ColourOf(RangeKind::Value), "values"),
                       swatch(ByteMapStrip::ColourOf(RangeKind::Strip), "strips"),
                       swatch(ByteMapStrip::ColourOf(RangeKind::Tile), "tiles"),
                       swatch(ByteMapStrip::ColourOf(RangeKind::Unused), "unused"),
                       swatch(ByteMapStrip::OverlapColour(), "overlaps")}
        .join(QStringLiteral("&nbsp;&nbsp; "));
}

}  // namespace

QColor EntryLightColour() { return QColor(0xFF, 0xD0, 0x60); }

QColor ValueLightColour() { return QColor(0xA8, 0xDC, 0xF0); }

std::vector<HexView::Light> EntryLights(const ListedEntry& listed, const TiffLayout& layout, uint64_t fileSize) {
    std::vector<HexView::Light> lights;
    const auto light = [&](uint64_t start, uint64_t length, const QColor& colour) {
        if (start >= fileSize) return;
        lights.push_back({start, length > fileSize - start ? fileSize : start + length, colour});
    };
    // The entry's own bytes first: where a value claims them too, they show as the entry's.
    light(listed.position, layout.EntrySize(), EntryLightColour());
    if (const auto values = OutsideValueSpan(listed.entry, layout))
        light(values->start, values->length, ValueLightColour());
    return lights;
}

QString ProblemCountText(std::size_t problems) {
    if (problems == 0) return QStringLiteral("No problems");
    return problems == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(problems);
}

FileDocks::FileDocks(TfrmMain& window, const FileAccess& files, QMenu* viewMenu) : window_(window), files_(files) {
    reader_ = new FileFactsReader(files_, [this](FileFacts facts) { Show(std::move(facts)); }, this);
    CreateDirectories();
    CreateBytes();
    CreateByteMap();
    CreateProblems();
    DirectoriesDock = MakeDock("Directories", QStringLiteral("Directories"), "&Directories", DirectoryTree,
                               Qt::LeftDockWidgetArea, viewMenu);
    BytesDock = MakeDock("Bytes", QStringLiteral("Bytes"), "&Bytes", Bytes, Qt::BottomDockWidgetArea, viewMenu);
    ByteMapDock = MakeDock("ByteMap", QStringLiteral("Byte map"), "Byte &map", ByteMap->parentWidget(),
                           Qt::TopDockWidgetArea, viewMenu);
    ProblemsDock = MakeDock("Problems", QStringLiteral("Problems"), "&Problems", ProblemsTable,
                            Qt::BottomDockWidgetArea, viewMenu);
    window_.splitDockWidget(BytesDock, ProblemsDock, Qt::Horizontal);

    viewMenu->addSeparator();
    GoToOffsetAction = viewMenu->addAction(QStringLiteral("&Go to offset…"));
    GoToOffsetAction->setObjectName(QStringLiteral("GoToOffsetAction"));
    GoToOffsetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    GoToOffsetAction->setEnabled(false);
    connect(GoToOffsetAction, &QAction::triggered, this, [this] { RunCommand([this] { GoToOffsetClick(); }); });

    ProblemCount = new QLabel(window_.StatusBar1);
    ProblemCount->setObjectName(QStringLiteral("ProblemCount"));
    ProblemCount->setFont(ListingFont());
    ProblemCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // as the three panels are
    ProblemCount->setMinimumWidth(90);
    ProblemCount->setToolTip(QStringLiteral("Errors and warnings the structure check found in the file"));
    window_.StatusBar1->addPermanentWidget(ProblemCount);

    // A new listing puts the lights out at once. The tree follows it once the
    // command that listed is done, as the document says what it listed only
    // after its rows.
    connect(window_.ListView1Rows, &QAbstractItemModel::modelReset, this, [this] { Bytes->SetLights({}); });
    connect(window_.ListView1Rows, &QAbstractItemModel::modelReset, this, [this] { FollowListing(); },
            Qt::QueuedConnection);
    connect(window_.ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { LightCurrentRow(); });
    connect(window_.ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { LightCurrentRow(); });
}

FileDocks::~FileDocks() { delete reader_; }  // its thread ends before anything the docks hold goes

std::vector<QDockWidget*> FileDocks::Docks() const { return {DirectoriesDock, BytesDock, ByteMapDock, ProblemsDock}; }

QDockWidget* FileDocks::MakeDock(const char* name, const QString& title, const char* caption, QWidget* content,
                                 Qt::DockWidgetArea area, QMenu* viewMenu) {
    const QString key = QString::fromLatin1(name);
    auto* dock = new QDockWidget(title, &window_);
    dock->setObjectName(key + QStringLiteral("Dock"));
    dock->setWidget(content);
    window_.addDockWidget(area, dock);
    // The dock's own action follows it however it is shown or closed, its close button too.
    QAction* item = dock->toggleViewAction();
    item->setObjectName(key + QStringLiteral("Action"));
    item->setText(QString::fromUtf8(caption));
    viewMenu->addAction(item);
    const bool shown = RememberedShown(key);
    dock->setVisible(shown);
    // Set as well as shown: a dock of a window not yet on the screen has no show event to check it.
    item->setChecked(shown);
    connect(item, &QAction::toggled, this, [key](bool on) { RememberShown(key, on); });
    // Shown from the menu, the dock takes the keyboard.
    connect(item, &QAction::triggered, this, [dock](bool on) {
        if (on) dock->widget()->setFocus();
    });
    return dock;
}

void FileDocks::CreateDirectories() {
    DirectoryTree = new QTreeView(&window_);
    DirectoryTree->setObjectName(QStringLiteral("DirectoryTree"));
    Directories = new DirectoryTreeModel(DirectoryTree);
    DirectoryTree->setModel(Directories);
    DirectoryTree->setUniformRowHeights(true);  // a chain of many pages scrolls without measuring each
    DirectoryTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    DirectoryTree->setSelectionMode(QAbstractItemView::SingleSelection);
    DirectoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirectoryTree->setAllColumnsShowFocus(true);
    DirectoryTree->setFont(ListingFont());
    DirectoryTree->header()->setStretchLastSection(false);
    DirectoryTree->header()->resizeSection(DirectoryTreeModel::kName, 170);
    DirectoryTree->header()->resizeSection(DirectoryTreeModel::kOffset, 60);
    DirectoryTree->header()->resizeSection(DirectoryTreeModel::kEntries, 45);
    DirectoryTree->setMinimumWidth(280);  // the three columns, beside the list
    // The mark of a directory with a problem, as high as a capital: the rows keep the text's height.
    const int mark = QFontMetrics(ListingFont()).capHeight();
    DirectoryTree->setIconSize(QSize(mark, mark));
    DirectoryTree->setToolTip(QStringLiteral("Click a directory, or press Enter on it, to list it"));
    // A click or Enter lists the directory; moving through the tree lists nothing.
    const auto list = [this](const QModelIndex& index) { RunCommand([&] { ListDirectoryOfTree(index); }); };
    connect(DirectoryTree, &QAbstractItemView::clicked, this, list);
    connect(DirectoryTree, &QAbstractItemView::activated, this, list);
}

void FileDocks::CreateBytes() {
    Bytes = new HexView(&window_);
    UseWhiteSheet(Bytes);
    connect(Bytes, &HexView::ByteClicked, this, [this](uint64_t at) { RunCommand([&] { SelectOwnerOfByte(at); }); });
}

void FileDocks::CreateByteMap() {
    auto* box = new QWidget(&window_);
    box->setObjectName(QStringLiteral("ByteMapBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    ByteMap = new ByteMapStrip(box);
    layout->addWidget(ByteMap);
    auto* legend = new QLabel(ByteMapLegend(), box);
    legend->setObjectName(QStringLiteral("ByteMapLegend"));
    legend->setTextFormat(Qt::RichText);
    layout->addWidget(legend);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(ByteMap, &ByteMapStrip::OffsetClicked, this, [this](uint64_t at) { RunCommand([&] { ShowBytesAt(at); }); });
}

void FileDocks::CreateProblems() {
    ProblemsTable = new QTableView(&window_);
    ProblemsTable->setObjectName(QStringLiteral("ProblemsTable"));
    ProblemsTable->setFont(ListingFont());
    Problems = new ProblemsModel(ProblemsTable);
    ProblemsTable->setModel(Problems);
    ProblemsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProblemsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ProblemsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProblemsTable->setTabKeyNavigation(false);  // Tab leaves the table, as it leaves the other views
    ProblemsTable->setWordWrap(false);
    ProblemsTable->verticalHeader()->hide();
    // A line a finding, as high as the list's rows rather than the style's default.
    ProblemsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ProblemsTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(ListingFont()).height() + 4);
    ProblemsTable->horizontalHeader()->setStretchLastSection(true);
    ProblemsTable->horizontalHeader()->resizeSection(ProblemsModel::kSeverity, 60);
    ProblemsTable->horizontalHeader()->resizeSection(ProblemsModel::kPosition, 80);
    ProblemsTable->horizontalHeader()->resizeSection(ProblemsModel::kCode, 150);
    ProblemsTable->setToolTip(QStringLiteral("Double-click a problem, or press Enter on it, to go to its entry"));
    connect(ProblemsTable, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { RunCommand([&] { GoToFinding(index); }); });
}

void FileDocks::ReadListedFile() { reader_->Read(window_.Document.Listed().FileName); }

void FileDocks::WaitUntilRead() { reader_->Wait(); }

void FileDocks::Show(FileFacts facts) {
    if (!facts.readable) {
        Clear();  // the file cannot be read now: the docks show nothing rather than another file
        return;
    }
    std::set<uint64_t> troubled;
    for (const Finding& f : facts.findings)
        if (f.ifd && IsProblem(f)) troubled.insert(*f.ifd);
    path_ = std::move(facts.path);
    size_ = facts.size;
    Directories->SetStructure(std::move(facts.structure), std::move(troubled));
    ByteMap->SetRanges(std::move(facts.ranges), size_);
    Problems->SetFindings(std::move(facts.findings));
    Bytes->SetFile(&files_, path_, size_);
    ProblemCount->setText(ProblemCountText(Problems->Problems()));
    GoToOffsetAction->setEnabled(true);
    if (Directories->Structure().directories.size() <= kExpandedDirectories) DirectoryTree->expandAll();
    FollowListing();
    LightCurrentRow();
}

void FileDocks::Clear() {
    path_.clear();
    size_ = 0;
    Directories->Clear();
    ByteMap->SetRanges({}, 0);
    Problems->SetFindings({});
    Bytes->Clear();
    ProblemCount->clear();
    GoToOffsetAction->setEnabled(false);
}

void FileDocks::ShowDock(QDockWidget* dock) {
    dock->show();
    dock->raise();
    dock->toggleViewAction()->setChecked(true);  // remembered, also while the window is not on the screen
}

int FileDocks::ListedDirectory() const {
    const TiffDocument::RowsOrigin& origin = window_.Document.Origin();
    if (origin.page == 0 || path_.empty() || window_.Document.Listed().FileName != path_) return -1;
    const FileStructure& structure = Directories->Structure();
    const auto& all = structure.directories;
    // Directories come page by page, each page's own after it.
    auto at = std::lower_bound(all.begin(), all.end(), origin.page,
                               [](const DirectoryFacts& d, int32_t page) { return d.page < page; });
    for (; at != all.end() && at->page == origin.page; ++at) {
        const auto index = static_cast<std::size_t>(at - all.begin());
        if (at->offset == origin.ifdOffset && structure.PathTo(index) == origin.path) return static_cast<int>(index);
    }
    return -1;
}

int FileDocks::DirectoryAtOffset(uint64_t ifd) const {
    const int listed = ListedDirectory();
    const auto& all = Directories->Structure().directories;
    if (listed >= 0 && all[static_cast<std::size_t>(listed)].offset == ifd) return listed;
    const auto at = std::find_if(all.begin(), all.end(), [ifd](const DirectoryFacts& d) { return d.offset == ifd; });
    return at == all.end() ? -1 : static_cast<int>(at - all.begin());
}

void FileDocks::ListUnlessShown(int directory) {
    const DirectoryFacts& d = Directories->Structure().directories.at(static_cast<std::size_t>(directory));
    const TiffDocument::RowsOrigin& origin = window_.Document.Origin();
    // The same IFD reached another way lists the same entries.
    if (origin.page != 0 && window_.Document.Listed().FileName == path_ && origin.ifdOffset == d.offset) return;
    window_.ShowListing(d.page, Directories->Structure().PathTo(static_cast<std::size_t>(directory)));
}

void FileDocks::ListDirectoryOfTree(const QModelIndex& index) {
    // The tree of a file still being read, or of another file than the list's, leads nowhere.
    if (path_.empty() || reader_->Pending() || window_.Document.Listed().FileName != path_) return;
    const int directory = Directories->DirectoryOf(index);
    if (directory < 0 || directory == ListedDirectory()) return;
    const DirectoryFacts& d = Directories->Structure().directories.at(static_cast<std::size_t>(directory));
    window_.ShowListing(d.page, Directories->Structure().PathTo(static_cast<std::size_t>(directory)));
}

void FileDocks::FollowListing() {
    const int listed = ListedDirectory();
    if (listed < 0) {
        DirectoryTree->clearSelection();
        return;
    }
    const QModelIndex index = Directories->IndexOf(listed);
    DirectoryTree->setCurrentIndex(index);
    DirectoryTree->scrollTo(index);
}

void FileDocks::LightCurrentRow() {
    const int row = window_.CurrentRow();
    const ListedEntry* entry = row >= 0 ? window_.Rows()[static_cast<std::size_t>(row)].Entry() : nullptr;
    if (!entry || path_.empty() || window_.Document.Listed().FileName != path_) {
        Bytes->SetLights({});
        return;
    }
    Bytes->SetLights(EntryLights(*entry, window_.Document.Listed().Layout, size_));
    if (!bytesStay_) Bytes->GoTo(entry->position);
}

int FileDocks::RowOfEntry(uint64_t position) const {
    const std::vector<ListingRow>& rows = window_.Rows();
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [position](const ListingRow& r) { return r.Entry() && r.Entry()->position == position; });
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

int FileDocks::RowOfFinding(const Finding& finding) const {
    const int row = RowOfEntry(finding.pos);
    if (row >= 0 || !finding.tag) return row;
    // At a value's byte, or a strip's: the entry of its tag, the one whose value holds the byte first.
    const std::vector<ListingRow>& rows = window_.Rows();
    int first = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ListedEntry* entry = rows[r].Entry();
        if (!entry || entry->entry.Tag != *finding.tag) continue;
        const auto lights = EntryLights(*entry, window_.Document.Listed().Layout, size_);
        if (lights.size() > 1 && finding.pos >= lights[1].start && finding.pos < lights[1].end) return static_cast<int>(r);
        if (first < 0) first = static_cast<int>(r);
    }
    return first;
}

bool FileDocks::SelectListedRow(int row) {
    if (row < 0) return false;
    bytesStay_ = true;
    window_.SelectRow(row);
    LightCurrentRow();  // also when the row was selected already
    bytesStay_ = false;
    return true;
}

void FileDocks::SelectOwnerOfByte(uint64_t offset) {
    if (path_.empty() || reader_->Pending()) return;  // the views show the file as it was
    const auto owner = OwnerOfByte(Directories->Structure(), offset);
    if (!owner) return;  // the header, or bytes nothing claims
    ListUnlessShown(static_cast<int>(owner->directory));
    if (owner->entryPosition) SelectListedRow(RowOfEntry(*owner->entryPosition));
}

void FileDocks::GoToFinding(const QModelIndex& index) {
    if (!index.isValid() || path_.empty() || reader_->Pending()) return;
    const Finding& f = Problems->Findings().at(static_cast<std::size_t>(index.row()));
    const int directory = f.ifd ? DirectoryAtOffset(*f.ifd) : -1;
    bool selected = false;
    if (directory >= 0) {
        ListUnlessShown(directory);
        selected = SelectListedRow(RowOfFinding(f));
    }
    // With no entry to light, the byte at fault is lit alone.
    if (!selected) Bytes->SetLights({{f.pos, f.pos + 1, EntryLightColour()}});
    Bytes->GoTo(f.pos);
}

void FileDocks::ShowBytesAt(uint64_t offset) {
    ShowDock(BytesDock);
    Bytes->GoTo(offset);
}

void FileDocks::GoToOffsetClick() {
    if (path_.empty()) return;
    ShowDock(BytesDock);
    Bytes->setFocus();
    Bytes->AskGoTo();
}

}  // namespace brellix::ui
