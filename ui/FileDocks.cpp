#include "ui/FileDocks.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "tiff/facts/map/ByteOwner.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/listing/TagLabels.h"
#include "ui/DockColours.h"
#include "ui/ListingCells.h"
#include "ui/ListingHost.h"
#include "ui/ProfileChoice.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/platform/MessageBox.h"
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
// The property of a dock that holds its key in the store.
const char* const kDockKeyProperty = "brellixDockKey";

const QString kProblemCountHint = QStringLiteral("Errors and warnings the structure check found in the file");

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

void RememberShown(const QDockWidget* dock, bool shown) {
    RememberShown(dock->property(kDockKeyProperty).toString(), shown);
}

// The legend of the byte map's colours, as one line of text, for a palette.
QString LegendText(const QPalette& palette) {
    const auto swatch = [](const QColor& colour, const char* shape, const char* name) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
            .arg(colour.name(), QString::fromUtf8(shape), QString::fromLatin1(name));
    };
    return QStringList{swatch(MapColour(RangeKind::Header, palette), "&#9632;", "header"),
                       swatch(MapColour(RangeKind::Ifd, palette), "&#9632;", "directories"),
                       swatch(MapColour(RangeKind::Value, palette), "&#9632;", "values"),
                       swatch(MapColour(RangeKind::Strip, palette), "&#9632;", "strips"),
                       swatch(MapColour(RangeKind::Tile, palette), "&#9632;", "tiles"),
                       swatch(MapColour(RangeKind::Jpeg, palette), "&#9632;", "JPEG data"),
                       swatch(MapColour(RangeKind::Unused, palette), "&#9636;", "unused"),
                       swatch(MapOverlapColour(palette), "&#9632;", "overlaps"),
                       swatch(MapMarkerColour(palette), "&#9660;", "current byte")}
        .join(QStringLiteral("&nbsp;&nbsp; "));
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString FileNameOf(const std::string& path) { return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName(); }

}  // namespace

std::vector<HexView::Light> EntryLights(const ListedEntry& listed, const TiffLayout& layout, uint64_t fileSize) {
    std::vector<HexView::Light> lights;
    const auto light = [&](uint64_t start, uint64_t length, LightKind kind) {
        if (start >= fileSize) return;
        lights.push_back({start, length > fileSize - start ? fileSize : start + length, kind});
    };
    // The entry's own bytes first: where a value claims them too, they show as the entry's.
    light(listed.position, layout.EntrySize(), LightKind::Entry);
    if (const auto values = OutsideValueSpan(listed.entry, layout)) light(values->start, values->length, LightKind::Value);
    return lights;
}

FileDocks::FileDocks(QMainWindow& window, ListingHost& host, QAbstractItemView& list, QStatusBar& statusBar,
                     const FileAccess& files, QMenu* viewMenu)
    : window_(window), host_(host), list_(list), files_(files) {
    reader_ = new FileFactsReader(files_, [this](FileFacts facts) { Show(std::move(facts)); }, this);
    CreateDirectories();
    CreateBytes();
    CreateByteMap();
    CreateProblems();
    UseCheckOptions(false);
    CreateFind();
    DirectoriesDock = MakeDock("Directories", QStringLiteral("Directories"), "&Directories", DirectoryTree,
                               Qt::LeftDockWidgetArea, viewMenu);
    BytesDock = MakeDock("Bytes", QStringLiteral("Bytes"), "&Bytes", Bytes, Qt::BottomDockWidgetArea, viewMenu);
    ByteMapDock = MakeDock("ByteMap", QStringLiteral("Byte map"), "Byte &map", ByteMap->parentWidget(),
                           Qt::TopDockWidgetArea, viewMenu);
    ProblemsDock = MakeDock("Problems", QStringLiteral("Problems"), "&Problems", ProblemsTable->parentWidget(),
                            Qt::BottomDockWidgetArea, viewMenu);
    FindDock = MakeDock("Find", QStringLiteral("Find in the file"), "&Find in the file", FindResults->parentWidget(),
                        Qt::BottomDockWidgetArea, viewMenu);
    window_.splitDockWidget(BytesDock, ProblemsDock, Qt::Horizontal);
    window_.tabifyDockWidget(ProblemsDock, FindDock);
    CreatePicture(viewMenu);

    viewMenu->addSeparator();
    GoToOffsetAction = MenuCommand(viewMenu, "GoToOffsetAction", QStringLiteral("&Go to offset…"),
                                   QKeySequence(Qt::CTRL | Qt::Key_G), &FileDocks::GoToOffsetClick);
    GoToOffsetAction->setEnabled(false);
    FindInFileAction = MenuCommand(viewMenu, "FindInFileAction", QStringLiteral("Find in the f&ile…"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &FileDocks::FindInFileClick);
    ShowValueBytesAction = MenuCommand(viewMenu, "ShowValueBytesAction", QStringLiteral("Show the &value's bytes"),
                                       QKeySequence(Qt::CTRL | Qt::Key_Return), &FileDocks::ShowValueBytesClick);
    ShowValueBytesAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    CheckImageDataAction = MenuCommand(viewMenu, "CheckImageDataAction", QStringLiteral("Check the &image data"),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), &FileDocks::CheckImageDataClick);
    CheckImageDataAction->setEnabled(false);

    ProblemCount = new QLabel(&statusBar);
    ProblemCount->setObjectName(QStringLiteral("ProblemCount"));
    ProblemCount->setFont(ListingFont());
    ProblemCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // as the three panels are
    ProblemCount->setMinimumWidth(90);
    ProblemCount->setToolTip(kProblemCountHint);
    statusBar.addPermanentWidget(ProblemCount);
    // How far a check of the image data has come, in the count's place until
    // the facts it reads are shown: a label of its own would widen the window.
    reader_->SetProgress([this](const QString& text) { ShowDataProgress(text); });

    // A new listing puts the lights out at once. The tree follows it once the
    // command that listed is done, as the document says what it listed only
    // after its rows.
    connect(list_.model(), &QAbstractItemModel::modelReset, this, [this] { Bytes->SetLights({}); });
    connect(list_.model(), &QAbstractItemModel::modelReset, this, [this] { FollowListing(); }, Qt::QueuedConnection);
    connect(list_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { LightCurrentRow(); });
    connect(list_.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LightCurrentRow(); });
    UseColours();
}

FileDocks::~FileDocks() { delete reader_; }  // its thread ends before anything the docks hold goes

std::vector<QDockWidget*> FileDocks::Docks() const {
    return {DirectoriesDock, BytesDock, ByteMapDock, ProblemsDock, FindDock, Picture};
}

void FileDocks::CreatePicture(QMenu* viewMenu) {
    Picture = new PictureDock(&window_);
    AddDock(Picture, "Picture", "P&icture", Qt::RightDockWidgetArea, viewMenu);
    // Shown when it comes into sight, and kept in step with the list while it is.
    connect(Picture, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) ShowListedPicture();
    });
    connect(Picture, &PictureDock::blockClicked, this, [this](qint64 block) {
        RunCommand([this, block] { SelectBlock(static_cast<uint64_t>(block)); });
    });
}

void FileDocks::ShowListedPicture() {
    if (!Picture->isVisible()) return;
    const TiffDocument& document = host_.ListedDocument();
    if (document.Origin().page == 0 || document.Listed().FileName.empty()) return;
    Picture->ShowImage(document.Listed().FileName, document.Origin().ifdOffset);
}

namespace {

// A directory's entries of block offsets and byte counts, and the file they are read from.
struct BlockEntries {
    std::unique_ptr<ByteSource> file;
    TiffEntry offsets, counts;
};

std::optional<BlockEntries> OpenBlockEntries(const FileAccess& files, const std::string& path,
                                             const FileStructure& structure, int directory, uint16_t offsetsTag) {
    if (directory < 0 || static_cast<std::size_t>(directory) >= structure.directories.size()) return std::nullopt;
    const uint16_t countsTag = offsetsTag == tag::kTileOffsets ? tag::kTileByteCounts : tag::kStripByteCounts;
    BlockEntries blocks;
    try {
        blocks.file = files.OpenRead(path);
    } catch (const std::exception&) {
        return std::nullopt;  // gone since it was read
    }
    bool offsets = false, counts = false;
    structure.ForEachEntry(*blocks.file, static_cast<std::size_t>(directory), [&](const TiffEntry& e, uint64_t, uint64_t) {
        if (e.Tag == offsetsTag && !offsets) blocks.offsets = e, offsets = true;
        if (e.Tag == countsTag && !counts) blocks.counts = e, counts = true;
    });
    if (!offsets || !counts) return std::nullopt;
    return blocks;
}

// The offset and byte count of block `index`.
std::optional<std::pair<uint64_t, uint64_t>> ReadBlock(BlockEntries& blocks, const TiffLayout& layout, uint64_t index) {
    std::vector<uint8_t> scratch;
    std::vector<uint64_t> at, bytes;
    if (!ReadUnsignedValues(*blocks.file, layout, blocks.offsets, index, 1, scratch, at) ||
        !ReadUnsignedValues(*blocks.file, layout, blocks.counts, index, 1, scratch, bytes))
        return std::nullopt;
    return std::pair{at[0], bytes[0]};
}

}  // namespace

std::optional<std::pair<uint64_t, uint64_t>> FileDocks::BlockBytes(int directory, uint16_t offsetsTag,
                                                                   uint64_t index) const {
    const FileStructure& structure = Directories->Structure();
    auto blocks = OpenBlockEntries(files_, path_, structure, directory, offsetsTag);
    return blocks ? ReadBlock(*blocks, structure.header.layout, index) : std::nullopt;
}

std::optional<std::pair<uint64_t, uint64_t>> FileDocks::BlockAt(int directory, uint16_t offsetsTag,
                                                                uint64_t offset) const {
    const FileStructure& structure = Directories->Structure();
    auto blocks = OpenBlockEntries(files_, path_, structure, directory, offsetsTag);
    if (!blocks) return std::nullopt;
    // The offsets a slice at a time: a page may have millions of strips.
    constexpr uint64_t kSlice = 65536;
    std::vector<uint8_t> scratch;
    std::vector<uint64_t> at;
    for (uint64_t first = 0; first < blocks->offsets.Count; first += kSlice) {
        const uint64_t n = std::min(kSlice, blocks->offsets.Count - first);
        if (!ReadUnsignedValues(*blocks->file, structure.header.layout, blocks->offsets, first, n, scratch, at)) break;
        const auto hit = std::find(at.begin(), at.end(), offset);
        if (hit != at.end())
            return ReadBlock(*blocks, structure.header.layout, first + static_cast<uint64_t>(hit - at.begin()));
    }
    return std::nullopt;
}

void FileDocks::SelectBlock(uint64_t index) {
    if (reader_->Pending() || !ShowsListedFile()) return;
    const int directory = ListedDirectory();
    const bool tiled = Picture->View()->Shown().tiled;
    const uint16_t offsetsTag = tiled ? tag::kTileOffsets : tag::kStripOffsets;
    // The entry of the offsets in the list, then the block's own bytes in the Bytes dock.
    for (std::size_t row = 0; row < host_.Rows().size(); ++row) {
        const ListedEntry* entry = host_.Rows()[row].Entry();
        if (entry && entry->entry.Tag == offsetsTag) {
            SelectListedRow(static_cast<int>(row));
            break;
        }
    }
    const auto block = BlockBytes(directory, offsetsTag, index);
    if (!block || block->first >= size_) return;
    Bytes->SetLights({{block->first, std::min(size_, block->first + std::max<uint64_t>(block->second, 1)), LightKind::Value}});
    ShowBytesAt(block->first);
}

void FileDocks::ShowDataProgress(const QString& text) {
    if (text.isEmpty()) {
        ProblemCount->setText(countText_);
        ProblemCount->setToolTip(kProblemCountHint);
        return;
    }
    ProblemCount->setText(text);
    ProblemCount->setToolTip(QStringLiteral("Checking the image data: every strip and tile is decoded"));
}

void FileDocks::CheckImageDataClick() {
    if (!ShowsListedFile()) return;
    reader_->Read(path_, true);
}

QAction* FileDocks::MenuCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                                void (FileDocks::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // The window's shortcut, also from a dock floating in a window of its own.
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return action;
}

QDockWidget* FileDocks::MakeDock(const char* name, const QString& title, const char* caption, QWidget* content,
                                 Qt::DockWidgetArea area, QMenu* viewMenu) {
    auto* dock = new QDockWidget(title, &window_);
    dock->setWidget(content);
    return AddDock(dock, name, caption, area, viewMenu);
}

QDockWidget* FileDocks::AddDock(QDockWidget* dock, const char* name, const char* caption, Qt::DockWidgetArea area,
                                QMenu* viewMenu) {
    const QString key = QString::fromLatin1(name);
    dock->setObjectName(key + QStringLiteral("Dock"));
    dock->setProperty(kDockKeyProperty, key);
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
    // Remembered when the user shows or hides it (the menu, or the dock's own
    // close button), never when the window's closing hides it.
    connect(item, &QAction::triggered, this, [dock](bool on) {
        RememberShown(dock, on);
        if (on) dock->widget()->setFocus();  // shown from the menu, the dock takes the keyboard
    });
    dock->installEventFilter(this);
    return dock;
}

bool FileDocks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        // A dock's close button; the window's closing sends its docks no close event.
        if (auto* dock = qobject_cast<QDockWidget*>(watched)) RememberShown(dock, false);
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UseColoursOf(watched);
    return QObject::eventFilter(watched, event);
}

void FileDocks::UseColours() {
    for (QObject* widget : {static_cast<QObject*>(ProblemsTable), static_cast<QObject*>(DirectoryTree),
                            static_cast<QObject*>(ByteMapLegend)})
        UseColoursOf(widget);
}

// The colours a widget's own palette gives: each of the three is told only of its own change.
void FileDocks::UseColoursOf(QObject* widget) {
    if (widget == ProblemsTable) Problems->SetPalette(ProblemsTable->palette());
    else if (widget == DirectoryTree) Directories->SetMarkColour(ProblemMarkColour(DirectoryTree->palette()));
    else if (widget == ByteMapLegend) ByteMapLegend->setText(LegendText(ByteMapLegend->palette()));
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
    ListingDelegate::Install(DirectoryTree);  // a cell cut short shows its whole text as its tooltip
    // The name takes the room the numbers leave, so that they never lie under the scroll bar.
    DirectoryTree->header()->setStretchLastSection(false);
    DirectoryTree->header()->setSectionResizeMode(DirectoryTreeModel::kName, QHeaderView::Stretch);
    FitTreeColumns();
    // The mark of a directory with a problem, as high as a capital: the rows keep the text's height.
    const int mark = QFontMetrics(ListingFont()).capHeight();
    DirectoryTree->setIconSize(QSize(mark, mark));
    DirectoryTree->setToolTip(QStringLiteral("Click a directory, or press Enter on it, to list it"));
    DirectoryTree->installEventFilter(this);
    // A click or Enter lists the directory; moving through the tree lists nothing.
    const auto list = [this](const QModelIndex& index) { RunCommand([&] { ListDirectoryOfTree(index); }); };
    connect(DirectoryTree, &QAbstractItemView::clicked, this, list);
    connect(DirectoryTree, &QAbstractItemView::activated, this, list);
}

void FileDocks::FitTreeColumns() {
    const QFontMetrics metrics(DirectoryTree->font());
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + 6;
    // The offsets' digits for the file's size in the display mode, at least ten; entries up to five digits.
    const int digits = std::max(10, static_cast<int>(hex_ ? QString::number(size_, 16).size() : QString::number(size_).size()));
    const int offset = metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) + margin;
    const int entries = std::max(metrics.horizontalAdvance(QStringLiteral("Entries")), metrics.horizontalAdvance(QStringLiteral("00000"))) + margin;
    DirectoryTree->header()->resizeSection(DirectoryTreeModel::kOffset, offset);
    DirectoryTree->header()->resizeSection(DirectoryTreeModel::kEntries, entries);
    const int name = metrics.horizontalAdvance(QStringLiteral("Interoperability IFD")) + margin;
    DirectoryTree->setMinimumWidth(name + offset + entries + DirectoryTree->verticalScrollBar()->sizeHint().width() +
                                   2 * DirectoryTree->frameWidth());
}

void FileDocks::CreateBytes() {
    Bytes = new HexView(&window_);
    connect(Bytes, &HexView::ByteClicked, this, [this](uint64_t at) { RunCommand([&] { SelectOwnerOfByte(at); }); });
    connect(Bytes, &HexView::CursorMoved, this, [this](uint64_t at) {
        if (ShowsListedFile()) ByteMap->SetMarker(at);
    });
}

void FileDocks::CreateByteMap() {
    auto* box = new QWidget(&window_);
    box->setObjectName(QStringLiteral("ByteMapBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    ByteMap = new ByteMapStrip(box);
    layout->addWidget(ByteMap);
    ByteMapLegend = new QLabel(box);
    ByteMapLegend->setObjectName(QStringLiteral("ByteMapLegend"));
    ByteMapLegend->setTextFormat(Qt::RichText);
    ByteMapLegend->setWordWrap(true);  // a narrow window gets two lines rather than a cut one
    ByteMapLegend->installEventFilter(this);
    layout->addWidget(ByteMapLegend);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(ByteMap, &ByteMapStrip::OffsetClicked, this, [this](uint64_t at) { RunCommand([&] { ShowBytesAt(at); }); });
}

void FileDocks::CreateProblems() {
    // The profile's choice above the table.
    auto* box = new QWidget(&window_);
    box->setObjectName(QStringLiteral("ProblemsBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Profile:"), box);
    Profiles = new ProfileChoice(box);
    label->setBuddy(Profiles);
    row->addWidget(label);
    row->addWidget(Profiles, 1);
    layout->addLayout(row);
    connect(Profiles, &ProfileChoice::ProfileChosen, this, [this] { RunCommand([this] { UseCheckOptions(true); }); });
    ProblemsTable = new QTableView(box);
    layout->addWidget(ProblemsTable, 1);
    ProblemsTable->setObjectName(QStringLiteral("ProblemsTable"));
    ProblemsTable->setFont(ListingFont());
    Problems = new ProblemsModel(ProblemsTable);
    ProblemsTable->setModel(Problems);
    ProblemsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProblemsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ProblemsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProblemsTable->setTabKeyNavigation(false);  // Tab leaves the table, as it leaves the other views
    // A message longer than its column ends in "…"; the row's tooltip holds it whole.
    // The table scrolls sideways only when it is too narrow for the columns before the message.
    ProblemsTable->setWordWrap(false);
    ProblemsTable->setTextElideMode(Qt::ElideRight);
    ProblemsTable->verticalHeader()->hide();
    // A line a finding, as high as the list's rows rather than the style's default.
    ProblemsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ProblemsTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(ListingFont()).height() + 4);
    QHeaderView* header = ProblemsTable->horizontalHeader();
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(20);
    const QFontMetrics metrics(ListingFont());
    const int margin = 12;
    header->resizeSection(ProblemsModel::kSeverity, metrics.horizontalAdvance(QStringLiteral("Severity")) + margin + 8);
    header->resizeSection(ProblemsModel::kPosition, metrics.horizontalAdvance(QStringLiteral("0000000000")) + margin);
    header->resizeSection(ProblemsModel::kCode, metrics.horizontalAdvance(QStringLiteral("rational-zero-denominator")) + margin);
    ProblemsTable->installEventFilter(this);
    connect(ProblemsTable, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { RunCommand([&] { GoToFinding(index); }); });
}

void FileDocks::CreateFind() {
    auto* box = new QWidget(&window_);
    box->setObjectName(QStringLiteral("FindBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    FindEdit = new QLineEdit(box);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("Tag number, name, label or value"));
    FindEdit->setClearButtonEnabled(true);
    auto* button = new QPushButton(QStringLiteral("Find"), box);
    button->setObjectName(QStringLiteral("FindButton"));
    row->addWidget(FindEdit, 1);
    row->addWidget(button);
    layout->addLayout(row);
    FindSummary = new QLabel(box);
    FindSummary->setObjectName(QStringLiteral("FindSummary"));
    layout->addWidget(FindSummary);
    FindResults = new QTreeWidget(box);
    FindResults->setObjectName(QStringLiteral("FindResults"));
    FindResults->setRootIsDecorated(false);
    FindResults->setUniformRowHeights(true);
    FindResults->setFont(ListingFont());
    FindResults->setHeaderLabels({QStringLiteral("Page"), QStringLiteral("Directory"), QStringLiteral("Entry"),
                                  QStringLiteral("Found in")});
    const QFontMetrics metrics(ListingFont());
    FindResults->header()->resizeSection(0, metrics.horizontalAdvance(QStringLiteral("0000000")) + 12);
    FindResults->header()->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("SubIFD 1, next 1 at 0000000000")) + 12);
    FindResults->header()->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("65535: Unknown Tag (65535)")) + 12);
    FindResults->setToolTip(QStringLiteral("Click a hit, or press Enter on it, to list its directory; F3 goes to the next"));
    layout->addWidget(FindResults, 1);
    const auto find = [this] { RunCommand([this] { FindInFile(FindEdit->text()); }); };
    connect(FindEdit, &QLineEdit::returnPressed, this, find);
    connect(button, &QPushButton::clicked, this, find);
    const auto choose = [this](QTreeWidgetItem* item) {
        RunCommand([&] { GoToHit(FindResults->indexOfTopLevelItem(item)); });
    };
    connect(FindResults, &QTreeWidget::itemClicked, this, choose);
    connect(FindResults, &QTreeWidget::itemActivated, this, choose);
}

void FileDocks::ReadListedFile() {
    forgotten_ = false;
    refused_.clear();
    // A file of a moderate size has its image data decoded too; a larger one when asked.
    const ListedDocument& listed = host_.ListedDocument().Listed();
    reader_->Read(listed.FileName, listed.FileSize <= kDataCheckedOnOpen);
}

void FileDocks::ShowRefusedFile(const std::string& path) {
    forgotten_ = false;
    refused_ = path;
    reader_->Read(path);
}

void FileDocks::SetPolicy(std::shared_ptr<const Policy> policy) {
    policy_ = std::move(policy);
    UseCheckOptions(true);
}

void FileDocks::UseCheckOptions(bool again) {
    CheckOptions options;
    if (Profiles->Chosen() != Profile::Readers) options.profiles.push_back(Profiles->Chosen());
    reader_->SetCheckOptions(std::move(options), policy_);
    if (!again || path_.empty() || forgotten_) return;
    if (!refused_.empty()) ShowRefusedFile(refused_);
    else ReadListedFile();
}

void FileDocks::ForgetFile() {
    forgotten_ = true;  // a read under way is of content no longer there either
    Clear();
}

void FileDocks::WaitUntilRead() { reader_->Wait(); }

bool FileDocks::ShowsListedFile() const {
    return !path_.empty() && refused_.empty() && host_.ListedDocument().Listed().FileName == path_;
}

void FileDocks::Show(FileFacts facts) {
    if (forgotten_) return;  // read from content that has changed since
    if (!refused_.empty()) {
        ShowRefused(std::move(facts));
        return;
    }
    if (!facts.readable) {
        Clear();  // the file cannot be read now: the docks show nothing rather than another file
        return;
    }
    const bool same = facts.path == path_;
    ProblemTally tally = TallyProblems(facts);
    path_ = std::move(facts.path);
    size_ = facts.size;
    if (!same) litEntry_.reset();
    auto structure = std::make_shared<const FileStructure>(std::move(facts.structure));
    Directories->SetStructure(structure, std::move(tally.byDirectory));
    ByteMap->SetStructure(std::move(structure));
    Problems->SetFindings(std::move(facts.findings));
    Bytes->SetFile(&files_, path_, size_);  // the same file keeps its place
    ByteMap->SetMarker(Bytes->Cursor());
    countText_ = ProblemCountText(tally);
    ProblemCount->setText(countText_);
    ProblemCount->setToolTip(kProblemCountHint);
    GoToOffsetAction->setEnabled(true);
    CheckImageDataAction->setEnabled(true);
    SetTitles({});
    FitTreeColumns();
    if (Directories->Structure().directories.size() <= kExpandedDirectories) DirectoryTree->expandAll();
    hits_.clear();
    currentHit_ = -1;
    ListHits();
    FindSummary->clear();
    FollowListing();
    bytesStay_ = same;
    LightCurrentRow();
    bytesStay_ = false;
}

void FileDocks::ShowRefused(FileFacts facts) {
    Clear();
    if (!facts.notTiff || facts.path != refused_) return;  // gone, or unreadable: nothing to show
    path_ = std::move(facts.path);
    size_ = facts.size;
    Problems->SetFindings(std::move(facts.findings));
    Bytes->SetFile(&files_, path_, size_);
    GoToOffsetAction->setEnabled(size_ > 0);
    SetTitles(FileNameOf(path_));
    for (QDockWidget* dock : {BytesDock, ProblemsDock}) ShowDock(dock);
    if (!Problems->Findings().empty()) {
        const Finding& header = Problems->Findings().front();
        Bytes->SetLights({{header.pos, std::min(header.pos + 1, size_), LightKind::Entry}});
        Bytes->GoTo(header.pos);
    }
}

void FileDocks::Clear() {
    path_.clear();
    size_ = 0;
    litEntry_.reset();
    Directories->Clear();
    ByteMap->SetStructure(nullptr);
    Problems->SetFindings({});
    Bytes->Clear();
    countText_.clear();
    ProblemCount->clear();
    GoToOffsetAction->setEnabled(false);
    CheckImageDataAction->setEnabled(false);
    hits_.clear();
    currentHit_ = -1;
    ListHits();
    FindSummary->clear();
    SetTitles({});
}

void FileDocks::SetTitles(const QString& file) {
    const auto title = [&file](const char* name) {
        const QString text = QString::fromLatin1(name);
        return file.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, file);
    };
    BytesDock->setWindowTitle(title("Bytes"));
    ProblemsDock->setWindowTitle(title("Problems"));
}

void FileDocks::ShowDock(QDockWidget* dock) {
    if (!dock->isVisible() || !dock->toggleViewAction()->isChecked()) RememberShown(dock, true);
    dock->show();
    dock->raise();
    dock->toggleViewAction()->setChecked(true);  // also while the window is not on the screen
}

void FileDocks::SetHexMode(bool hex) {
    hex_ = hex;
    Bytes->SetHexPositions(hex);
    Directories->SetHexOffsets(hex);
    Problems->SetHexPositions(hex);
    FitTreeColumns();
    ListHits();
}

int FileDocks::ListedDirectory() const {
    const TiffDocument& document = host_.ListedDocument();
    const TiffDocument::RowsOrigin& origin = document.Origin();
    if (origin.page == 0 || !ShowsListedFile()) return -1;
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
    const TiffDocument::RowsOrigin& origin = host_.ListedDocument().Origin();
    // The same IFD reached another way lists the same entries.
    if (origin.page != 0 && ShowsListedFile() && origin.ifdOffset == d.offset) return;
    host_.ShowListing(d.page, Directories->Structure().PathTo(static_cast<std::size_t>(directory)));
}

void FileDocks::ListDirectoryOfTree(const QModelIndex& index) {
    // The tree of a file still being read, or of another file than the list's, leads nowhere.
    if (reader_->Pending() || !ShowsListedFile()) return;
    const int directory = Directories->DirectoryOf(index);
    if (directory < 0 || directory == ListedDirectory()) return;
    const DirectoryFacts& d = Directories->Structure().directories.at(static_cast<std::size_t>(directory));
    host_.ShowListing(d.page, Directories->Structure().PathTo(static_cast<std::size_t>(directory)));
}

void FileDocks::FollowListing() {
    ShowListedPicture();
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
    const int row = host_.CurrentRow();
    const ListedEntry* entry = row >= 0 ? host_.Rows()[static_cast<std::size_t>(row)].Entry() : nullptr;
    if (!entry || !ShowsListedFile()) {
        if (refused_.empty()) Bytes->SetLights({});
        return;
    }
    Bytes->SetLights(EntryLights(*entry, host_.ListedDocument().Listed().Layout, size_));
    const bool another = litEntry_ != entry->position;
    litEntry_ = entry->position;
    if (!bytesStay_ && another) Bytes->GoTo(entry->position);
}

int FileDocks::RowOfEntry(uint64_t position) const {
    const std::vector<ListingRow>& rows = host_.Rows();
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [position](const ListingRow& r) { return r.Entry() && r.Entry()->position == position; });
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

int FileDocks::RowOfFinding(const Finding& finding) const {
    const int row = RowOfEntry(finding.pos);
    if (row >= 0 || !finding.tag) return row;
    // At a value's byte, or a strip's: the entry of its tag, the one whose value holds the byte first.
    const std::vector<ListingRow>& rows = host_.Rows();
    int first = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ListedEntry* entry = rows[r].Entry();
        if (!entry || entry->entry.Tag != *finding.tag) continue;
        const auto lights = EntryLights(*entry, host_.ListedDocument().Listed().Layout, size_);
        if (lights.size() > 1 && finding.pos >= lights[1].start && finding.pos < lights[1].end) return static_cast<int>(r);
        if (first < 0) first = static_cast<int>(r);
    }
    return first;
}

bool FileDocks::SelectListedRow(int row) {
    if (row < 0) return false;
    bytesStay_ = true;
    host_.SelectRow(row);
    LightCurrentRow();  // also when the row was selected already
    bytesStay_ = false;
    return true;
}

void FileDocks::SelectOwnerOfByte(uint64_t offset) {
    if (reader_->Pending() || !ShowsListedFile()) return;  // the views show the file as it was
    const auto owner = OwnerOfByte(Directories->Structure(), offset);
    if (!owner) return;  // the header, or bytes nothing claims
    ListUnlessShown(static_cast<int>(owner->directory));
    if (owner->entryPosition) SelectListedRow(RowOfEntry(*owner->entryPosition));
}

void FileDocks::GoToFinding(const QModelIndex& index) {
    if (!index.isValid() || path_.empty() || reader_->Pending()) return;
    const Finding& f = Problems->Findings().at(static_cast<std::size_t>(index.row()));
    const int directory = f.ifd && ShowsListedFile() ? DirectoryAtOffset(*f.ifd) : -1;
    bool selected = false;
    if (directory >= 0) {
        ListUnlessShown(directory);
        selected = SelectListedRow(RowOfFinding(f));
    }
    // A strip's or tile's finding lights the block; with no entry to light, the byte at fault is lit alone.
    const bool block = f.tag == tag::kStripOffsets || f.tag == tag::kTileOffsets;
    if (const auto bytes = block ? BlockAt(directory, *f.tag, f.pos) : std::nullopt)
        Bytes->SetLights({{bytes->first, std::min(size_, bytes->first + std::max<uint64_t>(bytes->second, 1)), LightKind::Value}});
    else if (!selected) Bytes->SetLights({{f.pos, f.pos + 1, LightKind::Entry}});
    ShowDock(BytesDock);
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

void FileDocks::ShowValueBytesClick() {
    const int row = host_.CurrentRow();
    const ListedEntry* entry = row >= 0 ? host_.Rows()[static_cast<std::size_t>(row)].Entry() : nullptr;
    if (!entry || reader_->Pending() || !ShowsListedFile()) return;
    const TiffLayout& layout = host_.ListedDocument().Listed().Layout;
    const auto outside = OutsideValueSpan(entry->entry, layout);
    // The value's first byte: outside the entry, or its value field.
    const uint64_t value = outside ? outside->start : entry->position + layout.EntrySize() - layout.OffsetSize();
    ShowDock(BytesDock);
    Bytes->SetLights(EntryLights(*entry, layout, size_));
    if (value >= size_) {
        ShowMessageBox(QStringLiteral("The value lies beyond the end of the file, at %1.").arg(value), &window_);
        return;
    }
    Bytes->GoTo(value);
}

void FileDocks::FindInFileClick() {
    ShowDock(FindDock);
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void FileDocks::FindInFile(const QString& text) {
    if (text.isEmpty()) return;
    emit FileSearched();
    ShowDock(FindDock);
    if (FindEdit->text() != text) FindEdit->setText(text);
    hits_.clear();
    currentHit_ = -1;
    if (reader_->Pending() || !ShowsListedFile()) {
        ListHits();
        FindSummary->setText(QStringLiteral("The file is being read; try again in a moment."));
        return;
    }
    std::unique_ptr<ByteSource> file;
    try {
        file = files_.OpenRead(path_);
        const QByteArray needle = text.toUtf8();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        hits_ = SearchFile(*file, Directories->Structure(), std::string_view(needle.constData(), static_cast<std::size_t>(needle.size())),
                           hex_, kMaxFileSearchHits);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        hits_.clear();
        ListHits();
        FindSummary->setText(QStringLiteral("The file cannot be read now."));
        return;
    }
    ListHits();
    const QString quoted = QStringLiteral("\"%1\"").arg(text);
    if (hits_.empty()) FindSummary->setText(QStringLiteral("Cannot find %1 in the file.").arg(quoted));
    else if (hits_.size() >= kMaxFileSearchHits)
        FindSummary->setText(QStringLiteral("The first %L1 entries that hold %2.").arg(hits_.size()).arg(quoted));
    else FindSummary->setText(QStringLiteral("%L1 %2 %3.").arg(hits_.size()).arg(hits_.size() == 1 ? "entry holds" : "entries hold", quoted));
    if (!hits_.empty()) GoToHit(0);
}

void FileDocks::ListHits() {
    FindResults->clear();
    const FileStructure& structure = Directories->Structure();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(hits_.size()));
    for (const SearchHit& hit : hits_) {
        const QString offset = hex_ ? QString::number(hit.ifd, 16).toUpper() : QString::number(hit.ifd);
        const QString directory = hit.directory < structure.directories.size() && structure.directories[hit.directory].parent >= 0
                                      ? Utf8(DirectoryName(structure.directories[hit.directory].step))
                                      : QStringLiteral("Page %1").arg(hit.page);
        const QString label = Utf8(std::string(RowLabel(hit.kind, hit.tag)));
        auto* item = new QTreeWidgetItem({QString::number(hit.page), QStringLiteral("%1 at %2").arg(directory, offset),
                                          QStringLiteral("%1: %2 (%3)").arg(hit.entryNumber).arg(label.trimmed()).arg(hit.tag),
                                          QStringLiteral("%1: %2").arg(QString::fromLatin1(SearchFieldName(hit.field)), Utf8(hit.text))});
        item->setToolTip(3, Utf8(hit.text));
        items << item;
    }
    FindResults->addTopLevelItems(items);
}

void FileDocks::GoToHit(int hit) {
    if (hit < 0 || static_cast<std::size_t>(hit) >= hits_.size() || reader_->Pending() || !ShowsListedFile()) return;
    currentHit_ = hit;
    const SearchHit& h = hits_[static_cast<std::size_t>(hit)];
    FindResults->setCurrentItem(FindResults->topLevelItem(hit));
    if (h.directory >= Directories->Structure().directories.size()) return;
    ListUnlessShown(static_cast<int>(h.directory));
    if (!SelectListedRow(RowOfEntry(h.entryPosition))) return;
    Bytes->GoTo(h.entryPosition);
}

bool FileDocks::GoToNextHit() {
    if (hits_.empty()) return false;
    GoToHit(static_cast<int>((static_cast<std::size_t>(currentHit_ + 1)) % hits_.size()));
    return true;
}

}  // namespace brellix::ui
