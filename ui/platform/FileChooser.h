#pragma once
// The dialog that asks for a file by name. It reads folders itself and keeps
// every name as the bytes the system gives it, so that names that are not
// valid UTF-8 are listed and chosen like any other (Qt's file dialog leaves
// them out of its lists and cannot return them). A typed name is taken
// literally: quotes are part of the name.

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brellix::ui {

// One choice of the dialog's type box: its caption and its patterns. "*" and
// "*.*" take every file; "*.exe" takes the programs of this system, the files
// one may run; other patterns are matched without regard to case.
struct FileFilter {
    QString caption;
    QStringList patterns;
};

// The folder entry as it is listed.
struct FolderEntry {
    QByteArray name;
    QString shown;  // the name as the dialog shows it (ShownName)
    bool folder = false;
    bool executable = false;
    qint64 size = 0;
    qint64 modified = 0;  // seconds since 1970
};

// The entries of a folder, "." and ".." left out, and hidden names (those
// that begin with ".") unless `hidden`; in the folder's own order, for
// SortEntries to put in the list's.
std::vector<FolderEntry> ReadFolder(const QByteArray& folder, bool hidden = false);

// The list's columns, which are also the orders it can be sorted in.
enum FolderColumn : int { kNameColumn = 0, kSizeColumn, kModifiedColumn };

// Folders first, either way; each kind by the column's value, up or down, and
// entries of the same value by their shown names without regard to case.
// Folders have no size to show, so by size they are in the order of their names.
void SortEntries(std::vector<FolderEntry>& entries, FolderColumn column, Qt::SortOrder order);

bool MatchesFilter(const FolderEntry& entry, const FileFilter& filter);

// The absolute path with "." and ".." worked out by its text, as a shell's cd
// does: "/a/b/../c/." is "/a/c"; no higher than "/".
QByteArray CleanPath(const QByteArray& path);

// A name as the dialog shows it: UTF-8, other bytes as their Latin-1
// characters, control characters as "\xNN".
QString ShownName(const QByteArray& name);

// The file a confirmed name field means in `folder`: the bytes of the listed
// entry the text shows, otherwise the text's own bytes, from the folder when
// it is relative; with "." and `defaultSuffix` added when it has no suffix
// and names nothing that exists.
QByteArray ResolveTypedName(const QByteArray& folder, const QString& typed, const std::vector<FolderEntry>& listed,
                            const QString& defaultSuffix);

class FileChooser : public QDialog {
    Q_OBJECT

public:
    FileChooser(QWidget* owner, const QString& title, std::vector<FileFilter> filters, QString defaultSuffix);

    // Shows the folder of `fileName` with its name in the name field; the
    // working folder when it has none.
    void Start(const QByteArray& fileName);
    // The file confirmed by the user.
    const QByteArray& Chosen() const { return chosen_; }
    const QByteArray& Folder() const { return folder_; }

    // Lists the folder. A name in the name field that named a file listed in
    // the folder left goes with its listing; a name the user typed stays.
    void ShowFolder(const QByteArray& folder);
    void accept() override;

    QLineEdit* FolderEdit = nullptr;
    QToolButton* UpButton = nullptr;
    QTreeWidget* Entries = nullptr;
    QLineEdit* NameEdit = nullptr;
    QComboBox* TypeBox = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // The parent folder (Alt+Up anywhere in the dialog, Backspace in the list).
    QAction* ParentAction = nullptr;
    // Hidden files listed or not: the list's context menu, and Ctrl+H.
    QAction* HiddenAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the folder again, in the order the list's header shows, keeping its current entry.
    void ListEntries();
    void EntryActivated(QTreeWidgetItem* item);
    void FolderTyped();
    void ShowParent();
    // The listed entry the item shows.
    const FolderEntry& EntryOf(const QTreeWidgetItem* item) const;
    // True when `shown` is the shown name of a file listed now.
    bool ListsFile(const QString& shown) const;

    std::vector<FileFilter> filters_;
    QString defaultSuffix_;
    QByteArray folder_;
    std::vector<FolderEntry> listed_;
    QByteArray chosen_;
};

}  // namespace brellix::ui
