#include "ui/views/HexView.h"

#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cmath>

#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/listing/NumberText.h"
#include "ui/HexDump.h"
#include "ui/platform/MessageBox.h"

namespace brellix::ui {
namespace {

constexpr int kPositionDigits = 12;  // as HexDumpLine writes them: positions up to 1 TB in decimal
constexpr int kHexStart = kPositionDigits + 2;
constexpr int kTextStart = kHexStart + 3 * HexView::kBytesPerLine + 1;

// An offset typed: decimal, or hexadecimal after "0x".
struct TypedOffset {
    std::optional<uint64_t> offset;
    bool tooLarge = false;  // digits alone, more than 64 bits hold
};

TypedOffset ParseOffset(QString text) {
    text = text.trimmed();
    const bool hex = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    TypedOffset typed;
    typed.offset = ParsePosition(digits.toStdString(), hex);
    if (!typed.offset && !digits.isEmpty()) {
        typed.tooLarge = std::all_of(digits.begin(), digits.end(), [hex](QChar c) {
            return c.isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(c));
        });
    }
    return typed;
}

QString Grouped(uint64_t n) { return QString::fromStdString(GroupedNumber(n)); }

}  // namespace

HexView::HexView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("HexView"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("The file's bytes: click one to select the entry it belongs to; Ctrl+G goes to an offset"));
}

void HexView::SetFile(const FileAccess* files, const std::string& path, uint64_t size) {
    const bool same = files == files_ && path == path_ && size > 0;
    files_ = files;
    path_ = path;
    size_ = size;
    lights_.clear();
    if (!same) topLine_ = 0;
    UpdateScrollBar();
    SetCursor(same ? std::min(cursor_, size - 1) : 0);
}

void HexView::SetCursor(uint64_t offset) {
    const bool moved = offset != cursor_;
    cursor_ = offset;
    viewport()->update();
    if (moved) emit CursorMoved(cursor_);
}

void HexView::SetHexPositions(bool hex) {
    hex_ = hex;
    viewport()->update();
}

void HexView::Clear() { SetFile(nullptr, {}, 0); }

void HexView::SetLights(std::vector<Light> lights) {
    lights_ = std::move(lights);
    viewport()->update();
}

uint64_t HexView::LinesPerStep() const {
    const uint64_t lines = LineCount();
    return lines <= INT_MAX / 2 ? 1 : lines / (INT_MAX / 2) + 1;
}

int HexView::VisibleLines() const { return std::max(1, viewport()->height() / fontMetrics().height()); }

qreal HexView::CharWidth() const { return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')); }

uint64_t HexView::LastTopLine() const {
    const uint64_t page = static_cast<uint64_t>(VisibleLines());
    return LineCount() > page ? LineCount() - page + 1 : 0;
}

void HexView::ShowTopLine(uint64_t line) {
    topLine_ = std::min(line, LastTopLine());
    // The bar follows the line, in its coarser steps, without moving it again.
    const bool wasSetting = settingBar_;
    settingBar_ = true;
    verticalScrollBar()->setValue(static_cast<int>(topLine_ / LinesPerStep()));
    settingBar_ = wasSetting;
    viewport()->update();
}

void HexView::scrollContentsBy(int, int) {
    // Moved by the user: a step of the bar stands for LinesPerStep() lines.
    if (!settingBar_) topLine_ = std::min(static_cast<uint64_t>(verticalScrollBar()->value()) * LinesPerStep(), LastTopLine());
    viewport()->update();  // every line is drawn anew; nothing of the old picture is moved
}

void HexView::UpdateScrollBar() {
    const uint64_t steps = LineCount() / LinesPerStep();
    const int page = VisibleLines();
    settingBar_ = true;
    verticalScrollBar()->setRange(0, static_cast<int>(steps > static_cast<uint64_t>(page) ? steps - page + 1 : 0));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    settingBar_ = false;
    ShowTopLine(topLine_);
    const int lineWidth = qCeil((kTextStart + kBytesPerLine) * CharWidth());
    horizontalScrollBar()->setRange(0, std::max(0, lineWidth - viewport()->width()));
}

uint64_t HexView::TopOffset() const { return topLine_ * kBytesPerLine; }

void HexView::GoTo(uint64_t offset) {
    if (size_ == 0) return;
    SetCursor(std::min(offset, size_ - 1));
    const uint64_t line = cursor_ / kBytesPerLine;
    const uint64_t lead = static_cast<uint64_t>(VisibleLines() / 3);
    ShowTopLine(line > lead ? line - lead : 0);
}

void HexView::AskGoTo() {
    bool confirmed = false;
    const QString shown = hex_ ? QStringLiteral("0x") + QString::number(cursor_, 16).toUpper() : QString::number(cursor_);
    const QString text = QInputDialog::getText(this, QString::fromLatin1(kApplicationTitle),
                                               QStringLiteral("Go to the offset (decimal, or hexadecimal after 0x):"),
                                               QLineEdit::Normal, shown, &confirmed);
    if (!confirmed || size_ == 0) return;
    const TypedOffset typed = ParseOffset(text);
    const QString end = QStringLiteral("the file has %1 bytes, the last at %2").arg(Grouped(size_), Grouped(size_ - 1));
    if (typed.offset && *typed.offset < size_) {
        GoTo(*typed.offset);
    } else if (typed.offset) {
        ShowMessageBox(QStringLiteral("Offset %1 is past the end of the file: %2.").arg(Grouped(*typed.offset), end), this);
    } else if (typed.tooLarge) {
        ShowMessageBox(QStringLiteral("\"%1\" is past the end of the file: %2.").arg(text.trimmed(), end), this);
    } else {
        ShowMessageBox(QStringLiteral("\"%1\" is not an offset. Type a decimal number such as 4096, "
                                      "or a hexadecimal one after 0x, such as 0x1000.").arg(text.trimmed()), this);
    }
}

std::vector<uint8_t> HexView::Read(uint64_t offset, std::size_t n) const {
    std::vector<uint8_t> bytes;
    if (!files_ || offset >= size_) return bytes;
    try {
        // Opened for this drawing only: no file stays open between commands.
        const auto file = files_->OpenRead(path_);
        bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(n, size_ - offset)));
        bytes.resize(file->ReadAt(offset, bytes.data(), bytes.size()));
    } catch (const std::exception&) {
        bytes.clear();  // the file is gone or unreadable now: nothing is drawn
    }
    return bytes;
}

const HexView::Light* HexView::LightOf(uint64_t offset) const {
    for (const Light& l : lights_)
        if (offset >= l.start && offset < l.end) return &l;
    return nullptr;
}

QString HexView::LineText(uint64_t offset, const std::vector<uint8_t>& bytes) const {
    return HexDumpLine(offset, hex_, bytes.data(), std::min<std::size_t>(bytes.size(), kBytesPerLine));
}

void HexView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    if (size_ == 0) return;
    const int lineHeight = fontMetrics().height(), ascent = fontMetrics().ascent();
    const qreal charWidth = CharWidth();
    const int x0 = -horizontalScrollBar()->value();
    const uint64_t top = TopOffset();
    const int lines = VisibleLines() + 1;
    const std::vector<uint8_t> bytes = Read(top, static_cast<std::size_t>(lines) * kBytesPerLine);
    for (int line = 0; line < lines; ++line) {
        const uint64_t start = top + static_cast<uint64_t>(line) * kBytesPerLine;
        const std::size_t from = static_cast<std::size_t>(line) * kBytesPerLine;
        if (from >= bytes.size()) break;
        const std::vector<uint8_t> row(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + kBytesPerLine)));
        const int y = line * lineHeight;
        const QString text = LineText(start, row);
        p.setPen(palette().text().color());
        p.drawText(x0, y + ascent, text);
        // A lit byte's cells are filled and written again in the text colour chosen for that fill.
        for (std::size_t k = 0; k < row.size(); ++k) {
            const uint64_t at = start + k;
            const Light* light = LightOf(at);
            if (!light && at != cursor_) continue;
            const LitColours colours = LitColoursOf(at == cursor_ ? LightKind::Cursor : light->kind, palette());
            const int hexColumn = kHexStart + 3 * static_cast<int>(k), textColumn = kTextStart + static_cast<int>(k);
            p.setPen(colours.text);
            for (const auto& [column, width] : {std::pair{hexColumn, 2}, std::pair{textColumn, 1}}) {
                const QRectF cell(x0 + column * charWidth, y, width * charWidth, lineHeight);
                p.fillRect(cell, colours.fill);
                p.drawText(QPointF(cell.left(), y + ascent), text.mid(column, width));
            }
        }
    }
}

QSize HexView::minimumSizeHint() const {
    const int frame = 2 * frameWidth();
    return {qCeil((kTextStart + kBytesPerLine + 1) * CharWidth()) + verticalScrollBar()->sizeHint().width() + frame,
            6 * fontMetrics().height() + frame};
}

QSize HexView::sizeHint() const { return {minimumSizeHint().width(), 16 * fontMetrics().height() + 2 * frameWidth()}; }

void HexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

int64_t HexView::ByteAt(const QPoint& point) const {
    const qreal x = (point.x() + horizontalScrollBar()->value()) / CharWidth();
    const int column = static_cast<int>(std::floor(x));
    const int line = point.y() / fontMetrics().height();
    int k = -1;
    if (column >= kHexStart && column < kHexStart + 3 * kBytesPerLine - 1) {
        // Each byte's two digits and a space: the space's left half is the byte
        // before it, its right half the byte after.
        k = std::min(kBytesPerLine - 1, static_cast<int>(std::floor((x - kHexStart + 0.5) / 3)));
    } else if (column >= kTextStart && column < kTextStart + kBytesPerLine) {
        k = column - kTextStart;
    }
    if (k < 0) return -1;
    const uint64_t at = TopOffset() + static_cast<uint64_t>(line) * kBytesPerLine + static_cast<uint64_t>(k);
    return at < size_ ? static_cast<int64_t>(at) : -1;
}

void HexView::mousePressEvent(QMouseEvent* event) {
    const int64_t at = ByteAt(event->position().toPoint());
    if (at < 0) return;
    SetCursor(static_cast<uint64_t>(at));
    emit ByteClicked(cursor_);
}

void HexView::keyPressEvent(QKeyEvent* event) {
    const auto move = [&](int64_t by) {
        if (size_ == 0) return;
        const int64_t to = std::clamp<int64_t>(static_cast<int64_t>(cursor_) + by, 0, static_cast<int64_t>(size_ - 1));
        SetCursor(static_cast<uint64_t>(to));
        const uint64_t top = TopOffset(), bottom = top + static_cast<uint64_t>(VisibleLines()) * kBytesPerLine;
        if (cursor_ < top || cursor_ >= bottom) GoTo(cursor_);
    };
    switch (event->key()) {
        case Qt::Key_Left: move(-1); return;
        case Qt::Key_Right: move(1); return;
        case Qt::Key_Up: move(-kBytesPerLine); return;
        case Qt::Key_Down: move(kBytesPerLine); return;
        case Qt::Key_PageUp: move(-int64_t{kBytesPerLine} * VisibleLines()); return;
        case Qt::Key_PageDown: move(int64_t{kBytesPerLine} * VisibleLines()); return;
        case Qt::Key_Home: move(-static_cast<int64_t>(cursor_)); return;
        case Qt::Key_End: move(static_cast<int64_t>(size_)); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: emit ByteClicked(cursor_); return;
        default: QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace brellix::ui
