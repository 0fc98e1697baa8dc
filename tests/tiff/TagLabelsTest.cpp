// The labels of the listing's Taginfo and Type columns: a page's labels come
// from the tag tables' page listing labels, filled out to 19 characters.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "tiff/listing/TagLabels.h"

using namespace brellix;

namespace {

// Every table a page's labels come from.
std::span<const TagDefinition> LabellingTables(int which) {
    switch (which) {
        case 0: return TagTable(DirectoryKind::Page);
        case 1: return PageListingOnlyTags();
        default: return TagTable(DirectoryKind::Exif);
    }
}

}  // namespace

TEST(TagLabels, EveryPageListingLabelOfTheTablesIsListedNineteenCharactersWide) {
    std::set<uint16_t> labelled;
    for (int which = 0; which < 3; ++which) {
        for (const TagDefinition& tag : LabellingTables(which)) {
            if (tag.pageLabel.empty()) continue;
            SCOPED_TRACE(tag.number);
            labelled.insert(tag.number);
            const std::string label = TagName(tag.number);
            EXPECT_EQ(label.size(), 19u);
            // The table's text whole, then spaces.
            EXPECT_EQ(label.substr(0, tag.pageLabel.size()), tag.pageLabel);
            EXPECT_EQ(label.find_first_not_of(' ', tag.pageLabel.size()), std::string::npos);
            EXPECT_EQ(RowLabel(DirectoryKind::Page, tag.number), label);
        }
    }
    // Any other number is an unknown tag, on a page as anywhere.
    for (uint32_t number = 0; number <= 0xFFFF; ++number) {
        if (labelled.count(static_cast<uint16_t>(number))) continue;
        ASSERT_EQ(TagName(static_cast<int32_t>(number)), kUnknownTagLabel) << number;
        ASSERT_EQ(RowLabel(DirectoryKind::Page, static_cast<uint16_t>(number)), kUnknownTagLabel) << number;
    }
    EXPECT_EQ(std::string(kUnknownTagLabel), "Unknown Tag      ");
}

TEST(TagLabels, TagsOnlyThePageListingKnowsAreUnknownInOtherDirectories) {
    ASSERT_FALSE(PageListingOnlyTags().empty());
    for (const TagDefinition& tag : PageListingOnlyTags()) {
        SCOPED_TRACE(tag.number);
        EXPECT_NE(TagName(tag.number), kUnknownTagLabel);
        for (DirectoryKind kind : {DirectoryKind::SubIfd, DirectoryKind::Other, DirectoryKind::Exif,
                                   DirectoryKind::Gps, DirectoryKind::Interop})
            EXPECT_EQ(RowLabel(kind, tag.number), kUnknownTagLabel) << DirectoryKindName(kind);
    }
}

TEST(TagLabels, ExactTexts) {
    const struct {
        int32_t tag;
        const char* label;
    } cases[] = {
        {0, "Unknown Tag      "},
        {253, "Unknown Tag      "},
        {65535, "Unknown Tag      "},
        {-1, "Unknown Tag      "},
        {65536, "Unknown Tag      "},
        {32996, "Unknown Tag      "},
        {34735, "Unknown Tag      "},  // GeoKeyDirectory is not in the table
        {36880, "Unknown Tag      "},  // an Exif tag without a page listing label
        {254, "NewSubfileType     "},
        {263, "Tresholding        "},
        {291, "GrayResp.Curves    "},
        {343, "ClipPath       PMkr"},
        {34023, "ImageColorIndicator"},
        {33422, "CFAPattern         "},
        {41730, "CFAPattern         "},
        {32997, "DataType           "},
        {32957, "W&Wilson Punch Data"},
        {32960, "X axis offset   W&W"},
        {32961, "Y axis offset   W&W"},
        {34665, "ExifIFD   Photoshop"},
        {36864, "ExifVersion        "},  // from the Exif table
        {36867, "DateTimeOriginal   "},  // in both tables, labelled by the page table
        {37387, "FlashEnergy        "},
        {41483, "FlashEnergy        "},
        {37396, "SubjectLocat./Area "},
        {41492, "SubjectLocation    "},
        {40965, "InteroperabilityIFD"},
        {50255, "PhotoshopAnnottions"},
        {700, "XMP                "},
    };
    for (const auto& c : cases) EXPECT_EQ(TagName(c.tag), c.label) << c.tag;
}

TEST(FieldTypeNames, CodesAndDefaults) {
    const char* names[] = {"Unknown", "Byte",  "Ascii",     "Short", "Long",   "Rational", "SByte",
                           "Undefined", "SShort", "SLong", "SRational", "Float", "Double", "Unknown"};
    for (int code = 0; code <= 13; ++code) EXPECT_EQ(FieldTypeName(code), names[code]) << code;
    EXPECT_EQ(FieldTypeName(65535), "Unknown");
}
