// The structure check of the data a page embeds in formats of their own: the
// ICC profile (read by the options' embedded-data reader), the XMP packet
// (likewise) and the IPTC records.
//
// libtiff and GDAL read the page whatever these hold, and hand the bytes on;
// a colour manager or a metadata reader then refuses or misreads them.
// Each fault is a warning (an odd but readable form is info).
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

// The most bytes of one embedded value that are read and checked.
constexpr uint64_t kMaxEmbeddedBytes = 16u << 20;

void CheckIccProfile(Context& c, std::size_t d, const TagSlot& slot, std::span<const uint8_t> bytes, uint64_t at) {
    const auto fault = c.options.embedded->IccProfileFault(bytes);
    if (!fault) return;
    const bool size = fault->kind == EmbeddedFault::Kind::IccCut || fault->kind == EmbeddedFault::Kind::IccLong;
    c.Report(d, Phase::Image, slot.number, size ? "icc-size-mismatch" : "icc-profile-bad", Severity::Warning,
             at + std::min<uint64_t>(fault->offset, bytes.size()), slot.entry.Tag,
             EntryName(slot.number, slot.entry.Tag) + ": the ICC profile " + fault->reason, "ICC.1:2022, 7.2",
             size ? "ICC profiles of the wrong size" : "ICC profiles colour managers refuse");
}

void CheckXmpPacket(Context& c, std::size_t d, const TagSlot& slot, std::span<const uint8_t> bytes, uint64_t at) {
    const auto fault = c.options.embedded->XmpPacketFault(bytes);
    if (!fault) return;
    const bool malformed = fault->kind == EmbeddedFault::Kind::XmpMalformed;
    const char* code = malformed ? "xmp-not-well-formed" : "xmp-root-bad";
    const Severity severity = fault->kind == EmbeddedFault::Kind::XmpRootOld ? Severity::Info : Severity::Warning;
    c.Report(d, Phase::Image, slot.number, code, severity, at + std::min<uint64_t>(fault->offset, bytes.size()),
             slot.entry.Tag, EntryName(slot.number, slot.entry.Tag) + ": the XMP packet " + fault->reason,
             "ISO 16684-1, XMP packets", malformed ? "XMP packets that are not well-formed" : "XMP packets of another root");
}

}  // namespace

bool ReadValueBytes(Context& c, std::size_t d, const TagSlot& slot, const char* what, std::vector<uint8_t>& out,
                    uint64_t& at) {
    const uint32_t size = DecodedValueSize(slot.entry.FieldType, c.layout);
    if (size == 0) return false;  // an unknown-type finding: its bytes mean nothing
    const auto outside = OutsideValueSpan(slot.entry, c.layout);
    if (!outside) {
        // Values that fit in the entry: its value field holds them.
        const uint64_t n = slot.entry.Count * size;
        out.assign(slot.entry.ValueField.begin(), slot.entry.ValueField.begin() + n);
        at = slot.position + 4 + slot.entry.FieldSize;
        return true;
    }
    if (outside->start > c.size || outside->length > c.size - outside->start) return false;  // value-beyond-eof
    at = outside->start;
    if (outside->length > kMaxEmbeddedBytes) {
        c.Report(d, Phase::Image, slot.number, "check-limit", Severity::Info, slot.position, slot.entry.Tag,
                 EntryName(slot.number, slot.entry.Tag) + ": " + what + " of " + GroupedNumber(outside->length) +
                     " bytes is more than the " + GroupedNumber(kMaxEmbeddedBytes) + " the check reads; it is not checked",
                 "this program's bounds", "values too large to check");
        return false;
    }
    out.resize(outside->length);
    return c.file.ReadAt(outside->start, out.data(), out.size()) == out.size();
}

void CheckEmbeddedData(Context& c, std::size_t d, const DirectoryTags& tags) {
    if (IsExifKind(c.s.directories[d].kind)) return;
    std::vector<uint8_t> bytes;
    uint64_t at = 0;
    if (c.options.embedded) {
        if (const TagSlot* icc = tags.Find(tag::kInterColorProfile);
            icc && ReadValueBytes(c, d, *icc, "the ICC profile", bytes, at))
            CheckIccProfile(c, d, *icc, bytes, at);
        if (const TagSlot* xmp = tags.Find(tag::kXMP); xmp && ReadValueBytes(c, d, *xmp, "the XMP packet", bytes, at))
            CheckXmpPacket(c, d, *xmp, bytes, at);
    }
    if (const TagSlot* iptc = tags.Find(tag::kIPTCNAA); iptc && ReadValueBytes(c, d, *iptc, "the IPTC data", bytes, at))
        CheckIptcRecords(c, d, *iptc, bytes, at);
}

}  // namespace brellix::check
