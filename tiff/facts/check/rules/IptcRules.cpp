// The structure check of IPTC data (tag 33723): a run of IIM datasets, each a
// 0x1C marker, its record and dataset numbers and the length of its data,
// which lie inside the entry's value; zeros may pad the run to the value's end.
//
// The framing is checked here, as the entries of an IFD are: the one reader
// of IIM Debian has (libiptcdata) stops at the first byte that is not a
// marker and calls the data read, so it cannot say whether, or where, the
// run breaks. The datasets' contents are not read.
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr uint8_t kMarker = 0x1C;
constexpr uint64_t kHeaderBytes = 5;  // marker, record, dataset, two bytes of length
constexpr uint8_t kLastRecord = 9;    // records 1 to 9 are defined

std::string Hex(uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[b >> 4] + kDigits[b & 0xF];
}

struct IimFault {
    uint64_t offset;  // in the value
    std::string what;
};

// Where the run of datasets first breaks; nothing when it holds together.
std::optional<IimFault> FirstIimFault(std::span<const uint8_t> b) {
    uint64_t i = 0;
    const uint64_t n = b.size();
    while (i < n) {
        if (b[i] == 0) {
            // Padding to the value's end, as Photoshop writes to fill LONG values.
            for (uint64_t k = i; k < n; ++k)
                if (b[k] != 0) return IimFault{k, "has the byte " + Hex(b[k]) + " after padding zeros at byte " + GroupedNumber(i)};
            return std::nullopt;
        }
        if (b[i] != kMarker)
            return IimFault{i, "has the byte " + Hex(b[i]) + " at byte " + GroupedNumber(i) +
                                   ", where a dataset's marker 0x1C belongs"};
        if (n - i < kHeaderBytes)
            return IimFault{i, "ends inside the header of the dataset at byte " + GroupedNumber(i)};
        const uint8_t record = b[i + 1], dataset = b[i + 2];
        const std::string name = "dataset " + std::to_string(record) + ":" + std::to_string(dataset) + " at byte " + GroupedNumber(i);
        if (record == 0 || record > kLastRecord)
            return IimFault{i + 1, "has " + name + ", whose record " + std::to_string(record) + " is none of records 1 to 9"};
        uint64_t length = uint64_t{b[i + 3]} << 8 | b[i + 4];
        uint64_t header = kHeaderBytes;
        if (length & 0x8000) {
            // An extended dataset: the low bits count the bytes of its length that follow.
            const uint64_t digits = length & 0x7FFF;
            if (digits == 0 || digits > 8)
                return IimFault{i + 3, "has " + name + " whose length takes " + std::to_string(digits) +
                                           " bytes; an extended length takes 1 to 8"};
            if (n - i - kHeaderBytes < digits) return IimFault{i + 3, "ends inside the length of " + name};
            length = 0;
            for (uint64_t k = 0; k < digits; ++k) length = length << 8 | b[i + kHeaderBytes + k];
            header += digits;
        }
        if (length > n - i - header)
            return IimFault{i + 3, "has " + name + " of " + GroupedNumber(length) + " bytes, " +
                                       GroupedNumber(length - (n - i - header)) + " more than the value holds after it"};
        i += header + length;
    }
    return std::nullopt;
}

}  // namespace

void CheckIptcRecords(Context& c, std::size_t d, const TagSlot& slot, std::span<const uint8_t> bytes, uint64_t at) {
    const auto fault = FirstIimFault(bytes);
    if (!fault) return;
    c.Report(d, Phase::Image, slot.number, "iptc-record-bad", Severity::Warning, at + fault->offset, slot.entry.Tag,
             EntryName(slot.number, slot.entry.Tag) + ": the IPTC data " + fault->what,
             "IPTC IIM 4.2, datasets", "IPTC data that is not a run of datasets");
}

}  // namespace brellix::check
