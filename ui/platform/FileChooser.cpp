#include "ui/platform/FileChooser.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include "tiff/listing/DisplayText.h"
#include "ui/platform/StartProgram.h"

namespace brellix::ui {
namespace {

bool IsFolder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

QByteArray Joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray ParentOf(const QByteArray& folder) {
    const qsizetype slash = folder.lastIndexOf('/', folder.size() > 1 && folder.endsWith('/') ? -2 : -1);
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

// The typed text as bytes, "~" meaning the home folder.
QByteArray TypedBytes(const QString& typed) {
    if (typed == QLatin1String("~") || typed.startsWith(QStringLiteral("~/")))
        return QFile::encodeName(QDir::homePath()) + QFile::encodeName(typed.mid(1));
    return QFile::encodeName(typed);
}

}  // namespace

QString ShownName(const QByteArray& name) {
    std::string shown;
    AppendPathDisplay(shown, std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::vector<FolderEntry> ReadFolder(const QByteArray& folder, bool hidden) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return entries;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name(d->d_name);
        if (name == "." || name == "..") continue;
        if (name.front() == '.' && !hidden) continue;
        FolderEntry entry;
        struct stat info {};
        if (::fstatat(fd, d->d_name, &info, 0) != 0) continue;  // a dangling link
        entry.name = QByteArray(d->d_name);
        entry.shown = ShownName(entry.name);
        entry.folder = S_ISDIR(info.st_mode);
        entry.executable = S_ISREG(info.st_mode) && ::faccessat(fd, d->d_name, X_OK, 0) == 0;
        entry.size = static_cast<qint64>(info.st_size);
        entry.modified = static_cast<qint64>(info.st_mtime);
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

void SortEntries(std::vector<FolderEntry>& entries, FolderColumn column, Qt::SortOrder order) {
    // -1, 0 or 1 as a comes before, with or after b going up.
    auto byValue = [column](const FolderEntry& a, const FolderEntry& b) -> int {
        if (column == kSizeColumn && !a.folder) return a.size < b.size ? -1 : a.size > b.size;
        if (column == kModifiedColumn) return a.modified < b.modified ? -1 : a.modified > b.modified;
        return 0;
    };
    auto byName = [](const FolderEntry& a, const FolderEntry& b) -> int {
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order : a.name < b.name ? -1 : a.name > b.name;
    };
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    std::sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder) return a.folder;
        const int value = byValue(a, b);
        return direction * (value != 0 ? value : byName(a, b)) < 0;
    });
}

QByteArray CleanPath(const QByteArray& path) {
    QList<QByteArray> kept;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept << part;
    }
    return '/' + kept.join('/');
}

bool MatchesFilter(const FolderEntry& entry, const FileFilter& filter) {
    for (const QString& pattern : filter.patterns) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) return true;
        if (pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0) {
            if (entry.executable) return true;
            continue;
        }
        if (::fnmatch(pattern.toUtf8().constData(), entry.name.constData(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

QByteArray ResolveTypedName(const QByteArray& folder, const QString& typed, const std::vector<FolderEntry>& listed,
                            const QString& defaultSuffix) {
    QByteArray name = TypedBytes(typed);
    for (const FolderEntry& entry : listed)
        if (entry.shown == typed) {
            name = entry.name;
            break;
        }
    QByteArray path = name.startsWith('/') ? name : Joined(folder, name);
    const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
    if (!defaultSuffix.isEmpty() && !last.contains('.') && !Exists(path)) path += '.' + QFile::encodeName(defaultSuffix);
    return path;
}

FileChooser::FileChooser(QWidget* owner, const QString& title, std::vector<FileFilter> filters, QString defaultSuffix)
    : QDialog(owner), filters_(std::move(filters)), defaultSuffix_(std::move(defaultSuffix)) {
    setObjectName(QStringLiteral("FileChooser"));
    setWindowTitle(title);
    resize(640, 420);

    FolderEdit = new QLineEdit(this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    ParentAction = new QAction(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral("Parent folder"), this);
    ParentAction->setObjectName(QStringLiteral("ParentAction"));
    ParentAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    ParentAction->setToolTip(QStringLiteral("Parent folder (%1)").arg(ParentAction->shortcut().toString(QKeySequence::NativeText)));
    addAction(ParentAction);
    UpButton = new QToolButton(this);
    UpButton->setObjectName(QStringLiteral("UpButton"));
    UpButton->setDefaultAction(ParentAction);
    Entries = new QTreeWidget(this);
    Entries->setObjectName(QStringLiteral("Entries"));
    Entries->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date Modified")});
    Entries->setRootIsDecorated(false);
    Entries->setUniformRowHeights(true);
    Entries->installEventFilter(this);
    QHeaderView* header = Entries->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kModifiedColumn, QHeaderView::ResizeToContents);
    // A click on a column's header sorts by it, a second click the other way;
    // the list is sorted here rather than by the view, to keep folders first.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(kNameColumn, Qt::AscendingOrder);
    HiddenAction = new QAction(QStringLiteral("Show &hidden files"), this);
    HiddenAction->setObjectName(QStringLiteral("HiddenAction"));
    HiddenAction->setCheckable(true);
    HiddenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    addAction(HiddenAction);  // the key works anywhere in the dialog
    Entries->addAction(HiddenAction);
    Entries->setContextMenuPolicy(Qt::ActionsContextMenu);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    TypeBox = new QComboBox(this);
    TypeBox->setObjectName(QStringLiteral("TypeBox"));
    for (const FileFilter& f : filters_) TypeBox->addItem(f.caption);
    OpenButton = new QPushButton(QStringLiteral("&Open"), this);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    OpenButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(this);
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Look &in:", FolderEdit), 0, 0);
    grid->addWidget(FolderEdit, 0, 1);
    grid->addWidget(UpButton, 0, 2);
    grid->addWidget(Entries, 1, 0, 1, 3);
    grid->addWidget(label("File &name:", NameEdit), 2, 0);
    grid->addWidget(NameEdit, 2, 1);
    grid->addWidget(OpenButton, 2, 2);
    grid->addWidget(label("Files of &type:", TypeBox), 3, 0);
    grid->addWidget(TypeBox, 3, 1);
    grid->addWidget(CancelButton, 3, 2);

    connect(ParentAction, &QAction::triggered, this, &FileChooser::ShowParent);
    connect(OpenButton, &QPushButton::clicked, this, &FileChooser::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HiddenAction, &QAction::toggled, this, &FileChooser::ListEntries);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &FileChooser::ListEntries);
    connect(TypeBox, &QComboBox::currentIndexChanged, this, &FileChooser::ListEntries);
    connect(Entries, &QTreeWidget::itemActivated, this, &FileChooser::EntryActivated);
    connect(Entries, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !EntryOf(item).folder) NameEdit->setText(EntryOf(item).shown);
    });
    NameEdit->setFocus();
}

void FileChooser::Start(const QByteArray& fileName) {
    QByteArray folder = AbsolutePath(QByteArray("."));
    folder.chop(2);  // the working folder, without its "/."
    QString name;
    if (!fileName.isEmpty()) {
        const QByteArray path = AbsolutePath(fileName);
        const QByteArray parent = ParentOf(path);
        if (IsFolder(parent)) {
            folder = parent;
            name = ShownName(path.mid(path.lastIndexOf('/') + 1));
        }
    }
    ShowFolder(folder.isEmpty() ? QByteArray("/") : folder);
    NameEdit->setText(name);
}

void FileChooser::ShowFolder(const QByteArray& folder) {
    if (ListsFile(NameEdit->text())) NameEdit->clear();
    folder_ = CleanPath(folder);
    FolderEdit->setText(ShownName(folder_));
    Entries->clear();  // a new folder starts with no entry current
    listed_.clear();
    ListEntries();
}

void FileChooser::ShowParent() { ShowFolder(ParentOf(folder_)); }

const FolderEntry& FileChooser::EntryOf(const QTreeWidgetItem* item) const {
    return listed_.at(item->data(kNameColumn, Qt::UserRole).toULongLong());
}

bool FileChooser::ListsFile(const QString& shown) const {
    return std::any_of(listed_.begin(), listed_.end(),
                       [&](const FolderEntry& entry) { return !entry.folder && entry.shown == shown; });
}

void FileChooser::ListEntries() {
    QTreeWidgetItem* current = Entries->currentItem();
    const QByteArray currentName = current ? EntryOf(current).name : QByteArray();
    // Made current again below without putting its name in the name field once more.
    const QSignalBlocker quiet(Entries);
    Entries->clear();
    listed_.clear();
    const int choice = TypeBox->currentIndex();
    for (FolderEntry& entry : ReadFolder(folder_, HiddenAction->isChecked())) {
        if (!entry.folder && choice >= 0 && !MatchesFilter(entry, filters_[static_cast<std::size_t>(choice)])) continue;
        listed_.push_back(std::move(entry));
    }
    const QHeaderView* header = Entries->header();
    SortEntries(listed_, static_cast<FolderColumn>(header->sortIndicatorSection()), header->sortIndicatorOrder());
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QLocale locale;
    for (std::size_t at = 0; at < listed_.size(); ++at) {
        const FolderEntry& entry = listed_[at];
        auto* item = new QTreeWidgetItem(Entries);
        item->setText(kNameColumn, entry.shown);
        item->setIcon(kNameColumn, entry.folder ? folderIcon : fileIcon);
        if (!entry.folder) item->setText(kSizeColumn, locale.formattedDataSize(entry.size));
        item->setText(kModifiedColumn, QDateTime::fromSecsSinceEpoch(entry.modified).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        item->setData(kNameColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(at));
        if (!currentName.isNull() && entry.name == currentName) Entries->setCurrentItem(item);
    }
    // Laid out now: left to the view, the layout runs in the first paint, and
    // the repaint of the whole list it asks for is lost when that paint is
    // only for one row (the row current before), which would leave the rows
    // of the folder left on screen below the new ones.
    Entries->doItemsLayout();
    if (Entries->currentItem()) Entries->scrollToItem(Entries->currentItem());
}

void FileChooser::EntryActivated(QTreeWidgetItem* item) {
    const FolderEntry entry = EntryOf(item);
    if (entry.folder) {
        ShowFolder(Joined(folder_, entry.name));
        return;
    }
    chosen_ = Joined(folder_, entry.name);
    QDialog::accept();
}

void FileChooser::FolderTyped() {
    if (FolderEdit->text() == ShownName(folder_)) return;
    const QByteArray typed = TypedBytes(FolderEdit->text());
    const QByteArray folder = typed.startsWith('/') ? typed : Joined(folder_, typed);
    if (IsFolder(folder)) ShowFolder(folder);
    else QApplication::beep();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event) {
    // The list's own keys: Enter opens its current entry (a folder is entered,
    // and the dialog's default button is not pressed as well), Backspace goes
    // to the parent folder.
    if (watched == Entries && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return QDialog::eventFilter(watched, event);
        if (key->key() == Qt::Key_Backspace) {
            ShowParent();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Entries->currentItem()) {
            EntryActivated(Entries->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FileChooser::accept() {
    // Enter in the folder field changes the folder.
    if (FolderEdit->hasFocus()) {
        FolderTyped();
        return;
    }
    if (NameEdit->text().isEmpty()) return;
    const QByteArray path = ResolveTypedName(folder_, NameEdit->text(), listed_, defaultSuffix_);
    if (IsFolder(path)) {
        NameEdit->clear();
        ShowFolder(path);
        return;
    }
    chosen_ = path;
    QDialog::accept();
}

}  // namespace brellix::ui
