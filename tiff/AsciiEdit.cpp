#include "tiff/AsciiEdit.h"


#include "tiff/TiffEntry.h"
#include "tiff/ListingView.h"
#include "tiff/NumberText.h"

namespace brellix {
namespace {

constexpr uint16_t kTypeAscii = 2;

std::optional<uint32_t> ParsePosition(std::string_view cell, bool hex) {
    const std::string text(cell);
    if (hex) return ParseHex32(text);
    const auto value = ParseDecimal32(text);
    if (!value) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

}  // namespace

std::string NormalisedTypeCell(std::string_view type) {
    std::size_t begin = 0, end = type.size();
    while (begin < end && static_cast<unsigned char>(type[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(type[end - 1]) <= ' ') --end;
    std::string upper(type.substr(begin, end - begin));
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsAsciiRow(const ListingRow& row) {
    return row.SubItemCount() > kType && NormalisedTypeCell(row.SubItem(kType)) == "ASCII";
}

std::variant<AsciiEditPlan, std::string> PlanAsciiEdit(const ListingRow& row, bool hexMode) {
    if (!IsAsciiRow(row) || row.SubItemCount() <= kValuePos) return std::string(kOnlyAsciiMessage);
    const auto count = ParseDecimal32(std::string(row.SubItem(kLength)));
    if (!count) return std::string(kOnlyAsciiMessage);
    if (*count <= 1) return std::string(kNothingToWriteMessage);
    const auto entry = ParsePosition(row.SubItem(kTagPos), hexMode);
    const auto tag = ParsePosition(row.SubItem(kTagNr), hexMode);
    const auto value = ParsePosition(row.SubItem(kValuePos), hexMode);
    // Positions that read as negative numbers are refused, in either mode.
    if (!entry || !tag || !value || *tag > 0xFFFF || static_cast<int32_t>(*value) < 0 || static_cast<int32_t>(*entry) < 0)
        return std::string(kBadPositionMessage);
    AsciiEditPlan plan;
    plan.entryPosition = *entry;
    plan.tag = static_cast<uint16_t>(*tag);
    plan.count = static_cast<uint32_t>(*count);
    plan.valuePosition = *value;
    plan.length = plan.count - 1;
    // A value of four bytes or fewer lives in the entry's own value field.
    if (plan.count <= 4 && static_cast<uint64_t>(plan.valuePosition) != static_cast<uint64_t>(plan.entryPosition) + 8)
        return std::string(kBadPositionMessage);
    return plan;
}

std::string FittedValue(std::string_view text, uint32_t length) {
    std::string value(text.substr(0, length));
    value.resize(length, ' ');
    return value;
}

EditOutcome ApplyAsciiEdit(EditTarget& file, bool bigEndian, const AsciiEditPlan& plan, std::string_view text) {
    uint8_t raw[kEntrySize];
    if (!file.ReadAt(plan.entryPosition, raw, sizeof raw)) return EditOutcome::FileChanged;
    const TiffEntry entry = DecodeEntry(raw, bigEndian);
    const uint32_t listedPosition = plan.count <= 4 ? plan.entryPosition + 8 : entry.ValueOffset;
    if (entry.Tag != plan.tag || entry.FieldType != kTypeAscii || entry.Count != plan.count ||
        listedPosition != plan.valuePosition)
        return EditOutcome::FileChanged;
    if (static_cast<uint64_t>(plan.valuePosition) + plan.length > file.Size()) return EditOutcome::OutsideFile;
    const std::string value = FittedValue(text, plan.length);
    file.WriteAt(plan.valuePosition, value.data(), value.size());
    return EditOutcome::Written;
}

}  // namespace brellix
