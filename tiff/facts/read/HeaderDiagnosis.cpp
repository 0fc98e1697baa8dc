#include "tiff/facts/read/HeaderDiagnosis.h"

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {
namespace {

// Two bytes as the text they spell when both are printable, else in hexadecimal.
std::string TwoBytes(const uint8_t* b) {
    const auto printable = [](uint8_t c) { return c >= 0x20 && c < 0x7F && c != '\''; };
    if (printable(b[0]) && printable(b[1])) return std::string("'") + char(b[0]) + char(b[1]) + "'";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 2; ++i) {
        if (i > 0) text += ' ';
        text += "0x";
        text += kHex[b[i] >> 4];
        text += kHex[b[i] & 0xF];
    }
    return text;
}

std::string Bytes(uint64_t n) { return GroupedNumber(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

std::string GroupedNumber(uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

HeaderDiagnosis DiagnoseHeader(ByteSource& file) {
    const uint64_t size = file.Size();
    uint8_t head[16] = {};
    const std::size_t got = file.ReadAt(0, head, sizeof head);
    if (size == 0) return {HeaderFault::Empty, "the file is empty", 0};
    if (got < 4) return {HeaderFault::Short, "the file holds " + Bytes(got) + ", fewer than a TIFF header's 8", 0};
    const bool mm = head[0] == 'M' && head[1] == 'M';
    if (!mm && !(head[0] == 'I' && head[1] == 'I'))
        return {HeaderFault::Mark, "bytes 0-1 are " + TwoBytes(head) + ", not 'II' or 'MM'", 0};
    const uint16_t version = Read16(head + 2, mm);
    if (version != 42 && version != 43)
        return {HeaderFault::Version, "version " + std::to_string(version) + ", not 42 or 43", 2};
    const bool big = version == 43;
    const std::size_t headerSize = big ? 16 : 8;
    if (got < headerSize)
        return {HeaderFault::Short,
                std::string(big ? "a BigTIFF" : "a TIFF") + " header takes " + std::to_string(headerSize) +
                    " bytes; the file holds " + Bytes(got),
                0};
    if (big) {
        const uint16_t offsetSize = Read16(head + 4, mm), reserved = Read16(head + 6, mm);
        if (offsetSize != 8)
            return {HeaderFault::BigTiffFields, "BigTIFF offset size " + std::to_string(offsetSize) + ", not 8", 4};
        if (reserved != 0)
            return {HeaderFault::BigTiffFields, "BigTIFF reserved field " + std::to_string(reserved) + ", not 0", 6};
    }
    const uint64_t first = big ? Read64(head + 8, mm) : Read32(head + 4, mm);
    const uint64_t at = big ? 8 : 4;
    if (first == 0) return {HeaderFault::FirstIfdZero, "the first IFD offset is 0, so the file holds no image", at};
    if (first > size)
        return {HeaderFault::FirstIfdOutside,
                "first IFD at " + GroupedNumber(first) + " is beyond the end (" + Bytes(size) + ")", at};
    return {};
}

}  // namespace brellix
