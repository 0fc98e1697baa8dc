#include "tiff/facts/read/HeaderDiagnosis.h"

#include "tiff/facts/read/ByteOrder.h"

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

HeaderReading ReadHeader(ByteSource& file) {
    HeaderReading h;
    const uint64_t size = file.Size();
    h.got = file.ReadAt(0, h.bytes.data(), h.bytes.size());
    const uint8_t* head = h.bytes.data();
    const auto fault = [&h](HeaderFault why, std::string reason, uint64_t at) {
        h.diagnosis = {why, std::move(reason), at};
        return h;
    };
    if (size == 0) return fault(HeaderFault::Empty, "the file is empty", 0);
    if (h.got < 4) return fault(HeaderFault::Short, "the file holds " + Bytes(h.got) + ", fewer than a TIFF header's 8", 0);
    const bool mm = head[0] == 'M' && head[1] == 'M';
    if (!mm && !(head[0] == 'I' && head[1] == 'I'))
        return fault(HeaderFault::Mark, "bytes 0-1 are " + TwoBytes(head) + ", not 'II' or 'MM'", 0);
    const uint16_t version = Read16(head + 2, mm);
    if (version != 42 && version != 43)
        return fault(HeaderFault::Version, "version " + std::to_string(version) + ", not 42 or 43", 2);
    const bool big = version == 43;
    const TiffLayout layout{big ? TiffFormat::Big : TiffFormat::Classic, mm};
    if (h.got < layout.HeaderSize())
        return fault(HeaderFault::Short,
                     std::string(big ? "a BigTIFF" : "a TIFF") + " header takes " +
                         std::to_string(layout.HeaderSize()) + " bytes; the file holds " + Bytes(h.got),
                     0);
    if (big) {
        const uint16_t offsetSize = Read16(head + 4, mm), reserved = Read16(head + 6, mm);
        if (offsetSize != 8)
            return fault(HeaderFault::BigTiffFields, "BigTIFF offset size " + std::to_string(offsetSize) + ", not 8", 4);
        if (reserved != 0)
            return fault(HeaderFault::BigTiffFields, "BigTIFF reserved field " + std::to_string(reserved) + ", not 0", 6);
    }
    h.layout = layout;
    const uint64_t at = layout.HeaderSize() - layout.OffsetSize();
    h.firstIfd = layout.ReadOffset(head + at);
    if (h.firstIfd == 0) return fault(HeaderFault::FirstIfdZero, "the first IFD offset is 0, so the file holds no image", at);
    if (h.firstIfd > size)
        return fault(HeaderFault::FirstIfdOutside,
                     "first IFD at " + GroupedNumber(h.firstIfd) + " is beyond the end (" + Bytes(size) + ")", at);
    return h;
}

HeaderDiagnosis DiagnoseHeader(ByteSource& file) { return ReadHeader(file).diagnosis; }

const char* RefusalCode(const HeaderDiagnosis& why) {
    return why.fault == HeaderFault::FirstIfdOutside ? "cut-short" : "not-tiff";
}

std::string RefusalText(const HeaderDiagnosis& why) {
    if (why.fault == HeaderFault::FirstIfdOutside) return "a TIFF file cut short: " + why.reason;
    return "not a TIFF file: " + (why.reason.empty() ? std::string("its header cannot be read") : why.reason);
}

}  // namespace brellix
