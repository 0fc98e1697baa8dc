#pragma once
// A strip as long as the file, coloured by what each part of it holds:
// header, directories, values, strips, tiles and JPEG data, unused bytes
// (hatched), bytes claimed more than once (shared, crossed), and in a warning
// colour where claims overlap; a mark above it shows where the
// current byte is. A click names the offset under it. The colours come from
// the palette (DockColours).

#include <QColor>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "tiff/facts/map/ByteMap.h"

namespace brellix::ui {

class ByteMapStrip : public QWidget {
    Q_OBJECT

public:
    explicit ByteMapStrip(QWidget* parent = nullptr);

    // Shows the map of the file the structure was read from (none for null).
    // The ranges are read where the structure holds them, never copied.
    void SetStructure(std::shared_ptr<const FileStructure> structure);

    // The current byte, marked above the strip; nothing marked after SetStructure.
    void SetMarker(uint64_t offset);
    std::optional<uint64_t> Marker() const { return marker_; }
    // The pixel column of a byte.
    int ColumnOf(uint64_t offset) const;
    // The height of the band above the strip that holds the mark.
    static constexpr int kMarkerBand = 5;

    // What the column of pixels at x shows: the kind that holds most of its
    // bytes, or nothing; overlap when two claims meet in it; shared when the
    // very same bytes are claimed more than once there.
    struct Column {
        bool any = false;
        RangeKind kind = RangeKind::Unused;
        bool overlap = false;
        bool shared = false;
    };
    Column ColumnAt(int x) const;
    // The first byte under the pixel column x.
    uint64_t OffsetAt(int x) const;

    QSize sizeHint() const override { return {400, 24 + kMarkerBand}; }

signals:
    void OffsetClicked(uint64_t offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Measure();  // works out every column for the present width

    std::shared_ptr<const FileStructure> structure_;
    uint64_t size_ = 0;
    std::vector<Column> columns_;
    std::optional<uint64_t> marker_;
};

}  // namespace brellix::ui
