#include "ui/views/ByteMapStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "ui/DockColours.h"

namespace brellix::ui {

ByteMapStrip::ByteMapStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ByteMapStrip"));
    setMinimumHeight(16 + kMarkerBand);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("The file from its first byte to its last: header, directories, values, strips and tiles, "
                              "JPEG data, unused bytes hatched, shared bytes crossed; red where claims overlap. The "
                              "mark above it is the byte shown in "
                              "the Bytes dock. Click to show the bytes there."));
}

void ByteMapStrip::SetStructure(std::shared_ptr<const FileStructure> structure) {
    structure_ = std::move(structure);
    size_ = structure_ ? structure_->size : 0;
    marker_.reset();
    Measure();
    update();
}

void ByteMapStrip::SetMarker(uint64_t offset) {
    if (size_ == 0) return;
    marker_ = std::min(offset, size_ - 1);
    update();
}

int ByteMapStrip::ColumnOf(uint64_t offset) const {
    if (size_ == 0 || width() <= 0) return 0;
    return std::min(width() - 1, static_cast<int>(static_cast<long double>(offset) * width() / size_));
}

uint64_t ByteMapStrip::OffsetAt(int x) const {
    if (size_ == 0 || width() <= 0) return 0;
    const int clamped = std::clamp(x, 0, width() - 1);
    return static_cast<uint64_t>(static_cast<long double>(clamped) * size_ / width());
}

void ByteMapStrip::Measure() {
    const int w = std::max(1, width());
    columns_.assign(static_cast<std::size_t>(w), Column{});
    if (size_ == 0) return;
    // Bytes of each kind under each column, and whether claims meet there.
    constexpr std::size_t kKinds = static_cast<std::size_t>(RangeKind::Jpeg) + 1;
    std::vector<std::array<uint64_t, kKinds>> bytes(static_cast<std::size_t>(w), std::array<uint64_t, kKinds>{});
    std::vector<uint64_t> claimEnd(static_cast<std::size_t>(w), 0);
    uint64_t furthest = 0;  // the end of the claims seen so far, to notice an overlap
    const auto columnOf = [&](uint64_t offset) {
        return std::min<int>(w - 1, static_cast<int>(static_cast<long double>(offset) * w / size_));
    };
    ForEachMapRange(*structure_, [&](const ByteRange& r) {
        const bool claim = r.kind != RangeKind::Unused;
        const bool overlaps = claim && r.start < furthest;
        if (claim) furthest = std::max(furthest, r.end);
        const int first = columnOf(r.start), last = columnOf(r.end - 1);
        for (int c = first; c <= last; ++c) {
            const uint64_t from = std::max<uint64_t>(r.start, static_cast<uint64_t>(static_cast<long double>(c) * size_ / w));
            const uint64_t to = std::min<uint64_t>(r.end, static_cast<uint64_t>(static_cast<long double>(c + 1) * size_ / w));
            bytes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r.kind)] += to > from ? to - from : 1;
            if (overlaps) columns_[static_cast<std::size_t>(c)].overlap = true;
            if (claim && r.claims > 1) columns_[static_cast<std::size_t>(c)].shared = true;
        }
    });
    for (int c = 0; c < w; ++c) {
        const auto& b = bytes[static_cast<std::size_t>(c)];
        const auto most = std::max_element(b.begin(), b.end());
        if (*most == 0) continue;
        // A column holding a directory shows it, however few its bytes: directories are what one looks for.
        const bool ifd = b[static_cast<std::size_t>(RangeKind::Ifd)] > 0;
        Column& column = columns_[static_cast<std::size_t>(c)];
        column.any = true;
        column.kind = ifd ? RangeKind::Ifd : static_cast<RangeKind>(most - b.begin());
    }
}

ByteMapStrip::Column ByteMapStrip::ColumnAt(int x) const {
    if (x < 0 || static_cast<std::size_t>(x) >= columns_.size()) return {};
    return columns_[static_cast<std::size_t>(x)];
}

void ByteMapStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int barTop = kMarkerBand, barHeight = height() - kMarkerBand;
    const QBrush hatch(MapColour(RangeKind::Unused, palette()), Qt::BDiagPattern);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        if (!column.any) continue;
        const QRect bar(static_cast<int>(c), barTop, 1, barHeight);
        if (column.overlap) {
            p.fillRect(bar, MapOverlapColour(palette()));
        } else if (column.kind == RangeKind::Unused) {
            p.fillRect(bar, hatch);
        } else {
            p.fillRect(bar, MapColour(column.kind, palette()));
            // Shared bytes: the kind's colour crossed with the window's, so that they read as no fault.
            if (column.shared) p.fillRect(bar, QBrush(palette().color(QPalette::Window), Qt::DiagCrossPattern));
        }
    }
    if (marker_) {
        // A small triangle pointing down at the column, on the window's ground.
        const int x = ColumnOf(*marker_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(MapMarkerColour(palette()));
        const QPointF tip(x + 0.5, kMarkerBand);
        p.drawPolygon(QPolygonF{tip, QPointF(x + 0.5 - kMarkerBand, 0), QPointF(x + 0.5 + kMarkerBand, 0)});
        p.fillRect(QRect(x, barTop, 1, barHeight), MapMarkerColour(palette()));
    }
}

void ByteMapStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Measure();
}

void ByteMapStrip::mousePressEvent(QMouseEvent* event) {
    if (size_ == 0) return;
    emit OffsetClicked(OffsetAt(static_cast<int>(event->position().x())));
}

}  // namespace brellix::ui
