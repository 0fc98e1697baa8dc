#pragma once
// The docks that show the whole file beside the list: its directories as a
// tree, its bytes, the map of what every byte holds, the structure check's
// findings, and the find in the whole file. Each is hidden until the View
// menu shows it, and whether it is shown is remembered in the settings when
// the user shows or closes it. The status bar gains the count of problems the
// check found.

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/check/Policy.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/read/TiffEntry.h"
#include "ui/FileFactsReader.h"
#include "ui/FileSearch.h"
#include "ui/PictureDock.h"
#include "ui/ProblemTally.h"
#include "ui/views/HexView.h"

class QAbstractItemView;
class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QModelIndex;
class QStatusBar;
class QTableView;
class QTreeView;
class QTreeWidget;

namespace brellix::ui {

class ByteMapStrip;
class DirectoryTreeModel;
class ListingHost;
class ProblemsModel;
class ProfileChoice;

// The bytes lit for an entry: its own (12, or 20 in BigTIFF) as the entry's,
// and its values when they lie outside it, as far as the file reaches, as the
// value's.
std::vector<HexView::Light> EntryLights(const ListedEntry& entry, const TiffLayout& layout, uint64_t fileSize);

// A file up to this size has its strips and tiles decoded for the check when
// it is opened; a larger one when the user asks.
inline constexpr uint64_t kDataCheckedOnOpen = uint64_t{64} << 20;

// The most hits a find in the file lists.
inline constexpr std::size_t kMaxFileSearchHits = 10000;

class FileDocks : public QObject {
    Q_OBJECT

public:
    // Makes the docks of `window`, shown as the settings remember them, with
    // an item for each in `viewMenu`. `host` lists the file and `list` is the
    // view of its rows; the bytes are read through `files`.
    FileDocks(QMainWindow& window, ListingHost& host, QAbstractItemView& list, QStatusBar& statusBar,
              const FileAccess& files, QMenu* viewMenu);
    ~FileDocks() override;

    // Reads the file the window lists (its directories, the map of its bytes,
    // the check's findings) away from the window's thread, and shows it once
    // read; the views are emptied when the file cannot be read now. Until
    // then the views show what they showed, and lead nowhere from a byte or a
    // problem. The same file read again keeps the bytes where they are.
    void ReadListedFile();
    // Shows the bytes and the header's problem of a file the window refused,
    // in the Bytes and Problems docks, which name it in their titles.
    void ShowRefusedFile(const std::string& path);
    // The file shown changed on disk: the docks show nothing of it until it is read again.
    void ForgetFile();
    // Shows the facts of the latest file asked for before it returns.
    void WaitUntilRead();
    // The file the docks show, or empty.
    const std::string& ShownFile() const { return path_; }

    // Positions and offsets in hexadecimal, as the list shows them.
    void SetHexMode(bool hex);
    // The policy whose rules, profiles and severities the check applies from
    // now on, besides the profile chosen in the Problems dock.
    void SetPolicy(std::shared_ptr<const Policy> policy);

    // Commands.
    // Lists the directory of a row of the tree, unless it is listed already.
    void ListDirectoryOfTree(const QModelIndex& index);
    // Selects the entry that owns the byte, listing its directory when another is listed.
    void SelectOwnerOfByte(uint64_t offset);
    // Goes to the finding of a row of the problems: its directory, its entry, its bytes.
    void GoToFinding(const QModelIndex& index);
    // Shows the bytes at an offset, showing the Bytes dock when it is hidden.
    void ShowBytesAt(uint64_t offset);
    // Asks for an offset and shows the bytes there.
    void GoToOffsetClick();
    // Shows the value's bytes of the current row's entry in the Bytes dock.
    void ShowValueBytesClick();
    // Shows the Find dock with its text chosen, to type what to find.
    void FindInFileClick();
    // Finds the text of the Find dock in every directory of the file and lists the hits.
    void FindInFile(const QString& text);
    // Lists the directory of hit `hit` and selects its entry.
    void GoToHit(int hit);
    // Goes to the hit after the current one, going round; false when there is none.
    bool GoToNextHit();
    const std::vector<SearchHit>& Hits() const { return hits_; }
    // Decodes every strip and tile of the file shown, for the check's findings.
    void CheckImageDataClick();
    // Shows how far a check of the image data has come in the count's place; the count again for an empty text.
    void ShowDataProgress(const QString& text);
    // Selects the entry of the listed image's offsets and lights block `index`'s bytes.
    void SelectBlock(uint64_t index);

    // The docks, their views and the menu's items.
    QDockWidget* DirectoriesDock = nullptr;
    QDockWidget* BytesDock = nullptr;
    QDockWidget* ByteMapDock = nullptr;
    QDockWidget* ProblemsDock = nullptr;
    QDockWidget* FindDock = nullptr;
    PictureDock* Picture = nullptr;
    QTreeView* DirectoryTree = nullptr;
    DirectoryTreeModel* Directories = nullptr;
    HexView* Bytes = nullptr;
    ByteMapStrip* ByteMap = nullptr;
    QLabel* ByteMapLegend = nullptr;
    QTableView* ProblemsTable = nullptr;
    ProblemsModel* Problems = nullptr;
    ProfileChoice* Profiles = nullptr;  // above the problems
    QLineEdit* FindEdit = nullptr;
    QLabel* FindSummary = nullptr;
    QTreeWidget* FindResults = nullptr;
    QLabel* ProblemCount = nullptr;  // beside the status bar's panels
    QAction* GoToOffsetAction = nullptr;
    QAction* FindInFileAction = nullptr;
    QAction* ShowValueBytesAction = nullptr;
    QAction* CheckImageDataAction = nullptr;

    // The docks in the View menu's order.
    std::vector<QDockWidget*> Docks() const;

signals:
    // A find in the whole file was made: F3 goes through its hits.
    void FileSearched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDockWidget* MakeDock(const char* name, const QString& title, const char* caption, QWidget* content,
                          Qt::DockWidgetArea area, QMenu* viewMenu);
    QDockWidget* AddDock(QDockWidget* dock, const char* name, const char* caption, Qt::DockWidgetArea area,
                         QMenu* viewMenu);
    void CreateDirectories();
    void CreateBytes();
    void CreateByteMap();
    void CreateProblems();
    void CreateFind();
    void CreatePicture(QMenu* viewMenu);
    // Decodes the listed directory's image in the Picture dock, when it is in sight.
    void ShowListedPicture();
    // The offset and byte count of block `index` of a directory's strips or tiles.
    std::optional<std::pair<uint64_t, uint64_t>> BlockBytes(int directory, uint16_t offsetsTag, uint64_t index) const;
    // The offset and byte count of the block of a directory's strips or tiles that starts at `offset`.
    std::optional<std::pair<uint64_t, uint64_t>> BlockAt(int directory, uint16_t offsetsTag, uint64_t offset) const;
    QAction* MenuCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                         void (FileDocks::*handler)());
    void ShowDock(QDockWidget* dock);
    void Show(FileFacts facts);
    void ShowRefused(FileFacts facts);
    void Clear();
    // The docks' titles, naming the file when it is not the one listed.
    void SetTitles(const QString& file);
    // The colours of the views, for the palette they have now.
    void UseColours();
    void UseColoursOf(QObject* widget);
    // Widths of the tree's number columns for the digits they show.
    void FitTreeColumns();
    // The hits as rows of the Find dock, in the display mode.
    void ListHits();
    // The docks show the file the list shows.
    bool ShowsListedFile() const;
    // Hands the chosen profile and the policy to the reader; reads the file shown again when `again`.
    void UseCheckOptions(bool again);

    // Makes the directory the list shows the tree's current one.
    void FollowListing();
    // Lights the current row's entry; scrolls the bytes to it when it is
    // another entry than the one lit before, unless they are to stay in place.
    void LightCurrentRow();
    // The directory of the structure that the list shows, exactly (page and path), or -1.
    int ListedDirectory() const;
    // Lists directory `directory` unless the list shows that IFD already.
    void ListUnlessShown(int directory);
    // The directory at an IFD's offset, the listed one first; -1 when none is.
    int DirectoryAtOffset(uint64_t ifd) const;
    // The listed row of the entry at `position`, or -1.
    int RowOfEntry(uint64_t position) const;
    // The listed row of a finding's entry: the entry at its byte, or else the
    // entry of its tag (whose value holds the byte, when one does); or -1.
    int RowOfFinding(const Finding& finding) const;
    // Selects and lights a listed row, leaving the bytes where they are; false for no row.
    bool SelectListedRow(int row);

    QMainWindow& window_;
    ListingHost& host_;
    QAbstractItemView& list_;
    const FileAccess& files_;
    FileFactsReader* reader_ = nullptr;  // a child: it waits for its thread before the docks go
    std::string path_;       // the file the docks show
    QString countText_;      // the count of its problems, as the status bar shows it
    std::string refused_;    // a refused file whose bytes were asked for
    uint64_t size_ = 0;
    bool forgotten_ = false;  // the file changed on disk since it was asked for
    bool hex_ = false;
    bool bytesStay_ = false;  // a row is being selected from the bytes: they stay where they are
    std::optional<uint64_t> litEntry_;  // the position of the entry lit last
    std::shared_ptr<const Policy> policy_;
    std::vector<SearchHit> hits_;
    int currentHit_ = -1;
};

}  // namespace brellix::ui
