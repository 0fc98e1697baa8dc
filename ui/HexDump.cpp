#include "ui/HexDump.h"

#include <QStringList>

#include "tiff/listing/NumberText.h"

namespace brellix::ui {

QString HexDumpLine(uint64_t position, bool hexPosition, const uint8_t* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const NumberChars where = PositionChars(position, hexPosition);
    QString line = QString::fromLatin1(where.chars, where.length).rightJustified(12) + QStringLiteral("  ");
    QString text;
    for (std::size_t k = 0; k < 16; ++k) {
        if (k < n) {
            const uint8_t b = bytes[k];
            line += QLatin1Char(kDigits[b >> 4]);
            line += QLatin1Char(kDigits[b & 0xF]);
            text += b >= 0x20 && b < 0x7F ? QLatin1Char(static_cast<char>(b)) : QLatin1Char('.');
        } else {
            line += QStringLiteral("  ");
        }
        line += QLatin1Char(' ');
    }
    return line + QLatin1Char(' ') + text;
}

QString HexDumpText(const std::vector<uint8_t>& bytes, uint64_t position, bool hex) {
    QStringList lines;
    for (std::size_t at = 0; at < bytes.size(); at += 16)
        lines << HexDumpLine(position + at, hex, bytes.data() + at, std::min<std::size_t>(16, bytes.size() - at));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace brellix::ui
