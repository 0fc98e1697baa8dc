#pragma once
// The whole file in hexadecimal, sixteen bytes a line with their position and
// their characters. Only the lines in sight are read, each time they are
// drawn, so a file of any size opens at once and nothing of it is kept.
// Ranges of bytes can be lit (the selected entry, its value); a click names
// the byte under the mouse, and it can ask for an offset to go to.

#include <QAbstractScrollArea>
#include <QColor>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/FileAccess.h"
#include "ui/DockColours.h"

namespace brellix::ui {

class HexView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kBytesPerLine = 16;

    // Bytes lit in the colours of a kind, taken from the view's palette when drawn.
    struct Light {
        uint64_t start = 0;
        uint64_t end = 0;  // one past the last byte
        LightKind kind = LightKind::Entry;
    };

    explicit HexView(QWidget* parent = nullptr);

    // The file to show: opened for each drawing through `files`, which must outlive the view.
    // The same file shown again keeps its place and cursor, as far as it reaches now.
    void SetFile(const FileAccess* files, const std::string& path, uint64_t size);
    void Clear();
    uint64_t FileSize() const { return size_; }

    void SetLights(std::vector<Light> lights);
    const std::vector<Light>& Lights() const { return lights_; }

    // Positions in hexadecimal, as the list shows them.
    void SetHexPositions(bool hex);
    bool HexPositions() const { return hex_; }

    // Moves the cursor to `offset` and scrolls it into sight, on the top third.
    void GoTo(uint64_t offset);
    // The byte the cursor is on.
    uint64_t Cursor() const { return cursor_; }
    // The first byte of the top line in sight.
    uint64_t TopOffset() const;
    // The byte at a point of the viewport, or -1 where there is none. A point
    // between two bytes is the nearer one's.
    int64_t ByteAt(const QPoint& point) const;
    // Asks for an offset and goes there; decimal, or hexadecimal after "0x".
    // What is not an offset, or lies past the end, is refused with a message.
    void AskGoTo();

    // The text of the line that starts at `offset`, as drawn.
    QString LineText(uint64_t offset, const std::vector<uint8_t>& bytes) const;

    // As wide as a whole line, so that no byte of one is out of sight; a few lines high.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // The user clicked the byte at `offset`.
    void ByteClicked(uint64_t offset);
    // The cursor moved to `offset`.
    void CursorMoved(uint64_t offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    uint64_t LineCount() const { return (size_ + kBytesPerLine - 1) / kBytesPerLine; }
    // Scroll bar steps stand for one line each, or for several when a file has
    // more lines than a scroll bar can count.
    uint64_t LinesPerStep() const;
    void UpdateScrollBar();
    // The last line that can be the top one, with a whole page below it.
    uint64_t LastTopLine() const;
    // Makes `line` the top line in sight, and the bar show it.
    void ShowTopLine(uint64_t line);
    int VisibleLines() const;
    // The width of a character of the view's fixed font: fractional, as the glyphs are drawn.
    qreal CharWidth() const;
    std::vector<uint8_t> Read(uint64_t offset, std::size_t n) const;
    const Light* LightOf(uint64_t offset) const;
    void SetCursor(uint64_t offset);

    const FileAccess* files_ = nullptr;
    std::string path_;
    uint64_t size_ = 0;
    uint64_t cursor_ = 0;
    // The first line in sight, exactly: a bar step may stand for several lines of a huge file.
    uint64_t topLine_ = 0;
    bool settingBar_ = false;  // the bar is being set to follow topLine_
    bool hex_ = false;
    std::vector<Light> lights_;
};

}  // namespace brellix::ui
