#include "tiff/listing/TagLabels.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "tiff/facts/names/TagRegistry.h"

namespace brellix {
namespace {

constexpr std::array<const char*, 13> kFieldTypeNames = {
    "Unknown", "Byte",  "Ascii",     "Short",  "Long",  "Rational", "SByte",
    "Undefined", "SShort", "SLong", "SRational", "Float", "Double",
};

// A page's labels, from the tag tables: the page table's, those of the tags only
// the page listing knows, then the Exif table's. make-tag-tables gives a number
// its page listing label in one table at most; were there two, the first would
// stand.
class PageLabels {
public:
    PageLabels() : place_(65536, 0) {
        for (const std::span<const TagDefinition> table :
             {TagTable(DirectoryKind::Page), PageListingOnlyTags(), TagTable(DirectoryKind::Exif)}) {
            for (const TagDefinition& tag : table) {
                if (tag.pageLabel.empty() || place_[tag.number] != 0) continue;
                std::string label(tag.pageLabel);
                label.resize(kTagLabelWidth, ' ');
                padded_.push_back(std::move(label));
                place_[tag.number] = static_cast<uint32_t>(padded_.size());
            }
        }
    }

    std::string_view Of(uint16_t tag) const {
        const uint32_t place = place_[tag];
        return place == 0 ? std::string_view(kUnknownTagLabel) : std::string_view(padded_[place - 1u]);
    }

private:
    std::vector<std::string> padded_;  // each label filled out to the column's width
    std::vector<uint32_t> place_;      // for every tag number, its label's place in padded_ plus one, or 0
};

const PageLabels& PageListingLabels() {
    static const PageLabels labels;
    return labels;
}

}  // namespace

std::string_view TagLabel(int32_t tag) {
    if (tag < 0 || tag > 0xFFFF) return kUnknownTagLabel;
    return PageListingLabels().Of(static_cast<uint16_t>(tag));
}

std::string_view FieldTypeLabel(int32_t fieldType) {
    if (fieldType < 1 || fieldType >= static_cast<int32_t>(kFieldTypeNames.size())) return kFieldTypeNames[0];
    return kFieldTypeNames[static_cast<std::size_t>(fieldType)];
}

std::string_view BigTiffFieldTypeLabel(int32_t fieldType) {
    switch (fieldType) {
        case 16: return "Long8";
        case 17: return "SLong8";
        case 18: return "Ifd8";
        default: return FieldTypeLabel(fieldType);
    }
}

namespace {

// Each registry table's labels filled out to the column's width, in the order of the table.
const std::vector<std::string>& PaddedRegistryLabels(DirectoryKind kind) {
    static const auto tables = [] {
        std::array<std::vector<std::string>, 4> padded;
        const DirectoryKind kinds[] = {DirectoryKind::Page, DirectoryKind::Exif, DirectoryKind::Gps, DirectoryKind::Interop};
        for (std::size_t k = 0; k < padded.size(); ++k) {
            for (const TagDefinition& tag : TagTable(kinds[k])) {
                std::string label(tag.label.empty() ? tag.name : tag.label);
                label.resize(std::max(label.size(), kTagLabelWidth), ' ');
                padded[k].push_back(std::move(label));
            }
        }
        return padded;
    }();
    switch (kind) {
        case DirectoryKind::Exif: return tables[1];
        case DirectoryKind::Gps: return tables[2];
        case DirectoryKind::Interop: return tables[3];
        default: return tables[0];
    }
}

}  // namespace

std::string_view RowLabel(DirectoryKind kind, uint16_t tag) {
    // Pages have labels of their own; the other directories are labelled from their kind's.
    if (kind == DirectoryKind::Page) return TagLabel(tag);
    const TagDefinition* known = NamedTag(kind, tag);
    if (!known) return kUnknownTagLabel;
    // The tag lies in its own kind's table, or in the one a page or Exif directory falls back to.
    for (DirectoryKind table : {kind, DirectoryKind::Page, DirectoryKind::Exif}) {
        const std::span<const TagDefinition> definitions = TagTable(table);
        if (known >= definitions.data() && known < definitions.data() + definitions.size())
            return PaddedRegistryLabels(table)[static_cast<std::size_t>(known - definitions.data())];
    }
    return kUnknownTagLabel;
}

std::string TagName(int32_t tag) { return std::string(TagLabel(tag)); }

std::string FieldTypeName(int32_t fieldType) { return std::string(FieldTypeLabel(fieldType)); }

}  // namespace brellix
