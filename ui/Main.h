#pragma once
// The main window: the toolbar, menus, list and status bar, the ways a file is
// opened, the page and display-mode commands, and the commands that start the
// editor, the report and the outside programs.

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/ImageList.h"
#include "ui/ListingHost.h"
#include "tiff/listing/ListingView.h"
#include "tiff/facts/model/EntryDetails.h"
#include "tiff/listing/TiffDocument.h"
#include "ui/platform/OpenDialog.h"
#include "ui/platform/PrintDialog.h"

#include <QPrinter>

class QAction;
class QLabel;
class QPushButton;
class QMenu;
class QToolBar;
class QTreeView;

namespace brellix::ui {

class FileDocks;
class ImageToolButton;
class ListedFileWatch;
class ListingModel;
class TformAbout;
class TfrmEdit;
class TformEntry;

// The message of a file that is refused, and its choice to look at the file's bytes.
inline constexpr const char* kNotTiffMessage =
    "This is not a valid TIF file or the file is corrupt. Please select another file";
inline constexpr const char* kShowBytesChoice = "Show bytes";

// The open dialog's choices of files: *.tif first, then TIFF and the raw
// formats built on it, then every file.
extern const char* const kOpenFilter;

// The status bar's panel that shows a status text of the listing.
constexpr int StatusPanelOf(StatusText which) {
    switch (which) {
        case StatusText::File: return 0;
        case StatusText::Page: return 1;
        case StatusText::Size: return 2;
    }
    return 0;
}

// Text arguments as the bytes the system names files by.
std::vector<std::string> SystemBytes(const QStringList& arguments);

class TfrmMain : public QMainWindow, public ListingView, public ListingHost {
    Q_OBJECT

public:
    // Creates the window; `arguments` are the command-line arguments left
    // after Qt took its own (the program name not included), as the bytes
    // the system gave them.
    explicit TfrmMain(const std::vector<std::string>& arguments, const FileAccess& files = DiskFiles(),
                      QWidget* parent = nullptr);
    // The same with text arguments, turned into bytes as the system names files.
    explicit TfrmMain(const QStringList& arguments, const FileAccess& files = DiskFiles(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The dialogs the program entry creates after the main window.
    void SetDialogs(TformAbout* about, TfrmEdit* editor);

    // Commands.
    void Open1Click();
    void NextPage1Click();
    void PreviousPage1Click();
    void tb10Click();
    void tb16Click();
    void menuitem_hexvaluesClick();
    void Exit1Click();
    // The dropped files' paths, in order, as the system's bytes.
    void WMDropFiles(const QList<QByteArray>& paths);
    void ListView1Click();
    void Editasciidata1Click();
    void tbtnPrintClick();
    void viewimage1Click();
    void tbCalcClick();
    void SetExternalViewer1Click();
    void Resetexternalviewertodefault1Click();
    void Emailsupport1Click();
    void tnInternetClick();
    void tbAboutClick();
    void LoadViewerLocation();
    void PrintReport(QTreeView* view);
    // Keyboard commands of the list.
    // The entry window of the current row (double click or Enter), and the
    // way back from a directory it listed to its page.
    void EntryWindowClick();
    void BackToPageClick();
    void CopyRowsClick();
    void SelectAllClick();
    void CopyPageClick();
    void FindClick();
    void FindNextClick();
    // Asks for a page number and lists that page.
    void GoToPageClick();
    // Reads the listed file again after it changed on disk.
    void ReadAgainClick();

    // ListingView: what the document shows.
    bool HexMode() const override;
    void BeginRows(const ListingFacts& facts) override;
    void AddRow(const ListingRow& row) override;
    void EndRows() override;
    void SetStatusText(StatusText which, const std::string& text) override;
    void SetPageButton(PageButton button, bool enabled) override;
    // A modal message box with an OK button, for a text in single bytes.
    void ShowMessage(const std::string& text);
    char DecimalSeparator() const override;

    QString StatusPanelText(int panel) const;
    const std::vector<ListingRow>& Rows() const override;
    // The row the commands of one row work on (the editor, the edit button,
    // the entry window): the current row when it is selected, so that a row
    // the user took out of the selection is never edited; -1 otherwise.
    int CurrentRow() const override;
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // Makes `row` the current row, alone selected, and scrolls it into sight.
    void SelectRow(int row) override;
    // Lists page `page`, or the directory `path` leads to from it, leaving no
    // row chosen to edit, as the page commands do.
    void ShowListing(int32_t page, const DirectoryPath& path) override;
    // ListingHost: what the docks read of the listing.
    const TiffDocument& ListedDocument() const override { return Document; }
    // The entry windows open now, oldest first.
    std::vector<TformEntry*> EntryWindows() const;

    // The document and the state kept beside it.
    TiffDocument Document;
    QString ViewerLocation;

    // Controls, under the names of the form.
    ImageList ImageList1;
    QToolBar* ToolBar1 = nullptr;
    ImageToolButton* ToolButton1 = nullptr;
    ImageToolButton* tbPrevious = nullptr;
    ImageToolButton* tbNext = nullptr;
    ImageToolButton* tbCalc = nullptr;
    ImageToolButton* tbLauchImageViewer = nullptr;
    ImageToolButton* tbEMail = nullptr;
    ImageToolButton* tnInternet = nullptr;
    ImageToolButton* tbAbout = nullptr;
    ImageToolButton* tb10 = nullptr;
    ImageToolButton* tb16 = nullptr;
    ImageToolButton* tbEDitascii = nullptr;
    ImageToolButton* tbtnPrint = nullptr;
    ImageToolButton* ToolButton5 = nullptr;
    QTreeView* ListView1 = nullptr;
    ListingModel* ListView1Rows = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Saveas1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* NextPage1 = nullptr;
    QAction* PreviousPage1 = nullptr;
    QAction* viewimage1 = nullptr;
    QAction* Exportcurrentimagetofile1 = nullptr;
    QAction* Combinetomultipage1 = nullptr;
    QAction* Splitmultipagefile1 = nullptr;
    QAction* Batchsplit1 = nullptr;
    QMenu* Program1 = nullptr;
    QAction* menuitem_hexvalues = nullptr;
    QAction* SetExternalViewer1 = nullptr;
    QAction* Resetexternalviewertodefault1 = nullptr;
    QMenu* View1 = nullptr;  // the docks, filled by FileDocks
    QMenu* About1 = nullptr;
    QAction* Aboutbrellix1 = nullptr;
    QAction* Emailsupport1 = nullptr;
    QAction* InternetPage1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Next1 = nullptr;
    QAction* Previous1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Editasciidata1 = nullptr;
    // The list's commands after the pop-up's first five items.
    QAction* CopyRowsAction = nullptr;
    QAction* CopyPageAction = nullptr;
    QAction* SelectAllAction = nullptr;
    QAction* FindAction = nullptr;
    QAction* FindNextAction = nullptr;
    QAction* BackToPage1 = nullptr;
    QAction* GoToPage1 = nullptr;
    QAction* ReadAgain1 = nullptr;
    QAction* ShowValueBytes1 = nullptr;  // the docks' command, in the pop-up menu
    QPushButton* ReadAgainButton = nullptr;  // in the status bar while the listed file has changed on disk
    // The docks that show the whole file. Gone before the window's widgets are,
    // so that the docks' going away is not remembered as their closing.
    std::unique_ptr<FileDocks> Docks;
    ListedFileWatch* FileWatch = nullptr;
    OpenDialog OpenDialog1{this};
    PrintDialog PrintDialog1{this};
    // The program's printer, made on the first print: making one asks the
    // print system for its printers, which start-up need not wait for.
    QPrinter& Printer();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolBar();
    void CreateList();
    void CreateStatusBar();
    int MinimumListWidth() const;
    void FitValueColumn();
    void CreateMenus();
    void CreatePopupMenu();
    void FormCreate(const std::vector<std::string>& arguments);
    void ShowDisplayMode(bool hex);
    void ListAgainInMode();
    void DisableEditButton();
    // Opens a file as every way of opening does; when it is accepted the docks read it.
    void OpenFile(const std::string& path);
    // Says why the file was refused, and shows its bytes when asked.
    void ShowRefusal(const std::string& path);
    // Reads the listed file's pages again and lists the current one; the docks read it again.
    // The listing's chosen rows and the bytes' place stay when the same entries are listed.
    void RefreshFromFile();
    // The docks read the listed file, and it is watched from now on.
    void ReadDocksAndWatch();
    // The listed file changed on disk: the docks forget it, the status bar says so.
    void ListedFileChanged();
    void ClearChangedNotice();
    // Shows the entry window of `details` for the rows listed now.
    void ShowEntryWindow(const EntryDetails& details);
    QAction* Command(const char* name, const char* caption, int picture, void (TfrmMain::*handler)());
    QAction* MenuItem(QMenu* menu, const char* name, const char* caption, int picture, void (TfrmMain::*handler)());
    ImageToolButton* Button(const char* name, const QString& hint, int picture, QAction* action);

    const FileAccess& files_;
    TformAbout* about_ = nullptr;
    TfrmEdit* editor_ = nullptr;
    QString findText_;  // the text last asked for by the find command
    bool findInFile_ = false;  // F3 goes to the file search's next hit rather than the list's next row
    std::vector<ListingRow> pendingRows_;  // the listing being made
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace brellix::ui
