#pragma once
// The docks that show the whole file beside the list: its directories as a
// tree, its bytes, the map of what every byte holds, and the structure
// check's findings. Each is hidden until the View menu shows it, and whether
// it is shown is remembered in the settings. The status bar gains the count
// of problems the check found.

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/read/TiffEntry.h"
#include "ui/FileFactsReader.h"
#include "ui/views/HexView.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QModelIndex;
class QTableView;
class QTreeView;

namespace brellix::ui {

class ByteMapStrip;
class DirectoryTreeModel;
class ProblemsModel;
class TfrmMain;

// The bytes lit for an entry: its own (12, or 20 in BigTIFF) in the entry's
// colour, and its values when they lie outside it, as far as the file reaches,
// in the value's colour.
std::vector<HexView::Light> EntryLights(const ListedEntry& entry, const TiffLayout& layout, uint64_t fileSize);
QColor EntryLightColour();
QColor ValueLightColour();

// The status bar's text for a count of errors and warnings: "No problems", "1 problem", "3 problems".
QString ProblemCountText(std::size_t problems);

class FileDocks : public QObject {
    Q_OBJECT

public:
    // Makes the docks of `window`, shown as the settings remember them, with
    // an item for each in `viewMenu`; the bytes are read through `files`.
    FileDocks(TfrmMain& window, const FileAccess& files, QMenu* viewMenu);
    ~FileDocks() override;

    // Reads the file the window lists (its directories, the map of its bytes,
    // the check's findings) away from the window's thread, and shows it once
    // read; the views are emptied when the file cannot be read now. Until
    // then the views show what they showed, and lead nowhere from a byte or a
    // problem.
    void ReadListedFile();
    // Shows the facts of the latest file asked for before it returns.
    void WaitUntilRead();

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

    // The docks, their views and the menu's items.
    QDockWidget* DirectoriesDock = nullptr;
    QDockWidget* BytesDock = nullptr;
    QDockWidget* ByteMapDock = nullptr;
    QDockWidget* ProblemsDock = nullptr;
    QTreeView* DirectoryTree = nullptr;
    DirectoryTreeModel* Directories = nullptr;
    HexView* Bytes = nullptr;
    ByteMapStrip* ByteMap = nullptr;
    QTableView* ProblemsTable = nullptr;
    ProblemsModel* Problems = nullptr;
    QLabel* ProblemCount = nullptr;  // beside the status bar's panels
    QAction* GoToOffsetAction = nullptr;

    // The docks in the View menu's order.
    std::vector<QDockWidget*> Docks() const;

private:
    QDockWidget* MakeDock(const char* name, const QString& title, const char* caption, QWidget* content,
                          Qt::DockWidgetArea area, QMenu* viewMenu);
    void CreateDirectories();
    void CreateBytes();
    void CreateByteMap();
    void CreateProblems();
    void ShowDock(QDockWidget* dock);
    void Show(FileFacts facts);
    void Clear();

    // Makes the directory the list shows the tree's current one.
    void FollowListing();
    // Lights the current row's entry; scrolls the bytes to it unless they are to stay in place.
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

    TfrmMain& window_;
    const FileAccess& files_;
    FileFactsReader* reader_ = nullptr;  // a child: it waits for its thread before the docks go
    std::string path_;       // the file the docks show
    uint64_t size_ = 0;
    bool bytesStay_ = false;  // a row is being selected from the bytes: they stay where they are
};

}  // namespace brellix::ui
