#include <gtest/gtest.h>

#include <set>

#include "tiff/listing/TagLabels.h"

using namespace brellix;

TEST(TagLabels, EveryLabelIsNineteenCharactersAndTheTableHasItsDuplicates) {
    ASSERT_EQ(TagTableSize(), 200u);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < TagTableSize(); ++i) {
        const std::string label = TagName(TagTableNumber(i));
        EXPECT_EQ(label.size(), 19u) << TagTableNumber(i);
        texts.insert(label);
    }
    EXPECT_EQ(texts.size(), 192u);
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
        {254, "NewSubfileType     "},
        {343, "ClipPath       PMkr"},
        {34023, "ImageColorIndicator"},
        {33422, "CFAPattern         "},
        {41730, "CFAPattern         "},
        {32997, "DataType           "},
        {32960, "X axis offset   W&W"},
        {34665, "ExifIFD   Photoshop"},
        {37396, "SubjectLocat./Area "},
        {41492, "SubjectLocation    "},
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
