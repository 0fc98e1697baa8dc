#pragma once
// A strip as long as the file, coloured by what each part of it holds:
// header, directories, values, strips and tiles, unused bytes, and in a
// warning colour where claims overlap. A click names the offset under it.

#include <QColor>
#include <QWidget>
#include <vector>

#include "tiff/facts/map/ByteMap.h"

namespace brellix::ui {

class ByteMapStrip : public QWidget {
    Q_OBJECT

public:
    explicit ByteMapStrip(QWidget* parent = nullptr);

    void SetRanges(std::vector<ByteRange> ranges, uint64_t size);
    const std::vector<ByteRange>& Ranges() const { return ranges_; }

    // The colour of a kind of range, and of claims that overlap.
    static QColor ColourOf(RangeKind kind);
    static QColor OverlapColour();

    // What the column of pixels at x shows: the kind that holds most of its
    // bytes, or nothing; overlap when two claims meet in it.
    struct Column {
        bool any = false;
        RangeKind kind = RangeKind::Unused;
        bool overlap = false;
    };
    Column ColumnAt(int x) const;
    // The first byte under the pixel column x.
    uint64_t OffsetAt(int x) const;

    QSize sizeHint() const override { return {400, 24}; }

signals:
    void OffsetClicked(uint64_t offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Measure();  // works out every column for the present width

    std::vector<ByteRange> ranges_;
    uint64_t size_ = 0;
    std::vector<Column> columns_;
};

}  // namespace brellix::ui
