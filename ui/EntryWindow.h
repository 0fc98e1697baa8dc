#pragma once
// The window of one entry: its fields, every value decoded, its bytes in
// hexadecimal with their file positions, and for an entry that points to
// directories, a button to list each one. It is not modal: several can be
// open at once, each titled with its file, page and entry, and each goes
// when it is closed.

#include <QDialog>
#include <functional>
#include <optional>

#include "tiff/facts/model/EntryDetails.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brellix::ui {

class TformEntry : public QDialog {
    Q_OBJECT

public:
    explicit TformEntry(QWidget* owner);

    // Shows the entry, positions in hexadecimal when `hex`, under `title`,
    // and returns at once; a directory button the user presses later is
    // reported by DirectoryChosen.
    void ShowEntry(const EntryDetails& details, const TiffLayout& layout, bool hex, const QString& title);

    // Lets tests play the user while the window is shown; the function
    // returns when the user is done, and the window is closed then.
    static void SetShowHook(std::function<void(TformEntry&)> hook);

signals:
    // The user asked to list the directory `step` leads to.
    void DirectoryChosen(const DirectoryStep& step);

public:

    QLabel* Fields = nullptr;
    QPlainTextEdit* Values = nullptr;
    QLabel* MeaningCaption = nullptr;
    QPlainTextEdit* Meaning = nullptr;  // what the values mean, when they mean more than their numbers
    QPlainTextEdit* Bytes = nullptr;
    std::vector<QPushButton*> DirectoryButtons;
    QPushButton* CloseButton = nullptr;

private:
    // One button for each directory the entry points to, in place of those shown before.
    void ShowDirectoryButtons(const std::vector<DirectoryStep>& directories, bool hex);

    QVBoxLayout* directories_ = nullptr;
};

// The window's title: "Brellix entry: scan.tif, page 2, Exif IFD, entry 5 (ExposureTime)".
QString EntryWindowTitle(const QString& file, int32_t page, const QString& directory, const EntryDetails& details);

// The texts the window shows, one value or one line of 16 bytes a line.
QString EntryFieldsText(const EntryDetails& details, const TiffLayout& layout, bool hex);
// UNDEFINED values as bytes with their characters; the others one a line.
QString EntryValuesText(const EntryValueList& values, uint64_t count, uint16_t fieldType);
// What the values mean (XMP indented), or nothing.
QString MeaningText(const EntryDetails& details);
// XML indented by its elements; the text itself when it is no well-formed XML.
QString IndentedXml(const QString& xml);

}  // namespace brellix::ui
