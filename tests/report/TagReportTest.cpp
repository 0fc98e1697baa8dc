// Drawing the report on a recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/CellFit.h"
#include "report/TagReport.h"
#include "tests/support/RecordingDevice.h"
#include "tiff/listing/ListingView.h"

using namespace brellix;
using namespace brellix::report;
using namespace brellix::testing;

namespace {

ReportContent Content(int rows) {
    std::vector<ListingRow> listed;
    for (int r = 0; r < rows; ++r)
        listed.emplace_back(std::to_string(r + 1), std::initializer_list<std::string_view>{"10", "256", "ImageWidth", "850", "Short", "1", "18"});
    return MakeReportContent(ListColumns(), std::move(listed), "/x.tif");
}

std::string Today() { return "22/12/2026"; }

std::vector<std::string> Print(RecordingDevice& device, const ReportContent& content) {
    PrintTagReport(device, content, Today);
    return device.calls;
}

int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

TEST(TagReport, VerticalRulesEndBelowThePagesRows) {
    const struct {
        int rows;
        std::vector<int> ruleEnds;  // per page
    } cases[] = {
        {50, {530}},
        {62, {638}},
        {63, {629, 89}},
        {124, {629, 638}},  // the last page's rule runs one row further, even when it is full
        {125, {629, 629, 89}},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        Print(device, Content(c.rows));
        std::vector<std::string> expected;
        for (int end : c.ruleEnds)
            for (int x : {52, 86, 120, 205, 321, 378, 406}) {
                expected.push_back("move " + std::to_string(x) + ",62");
                expected.push_back("line " + std::to_string(x) + "," + std::to_string(end));
            }
        std::vector<std::string> rules;
        for (const std::string& call : device.calls)
            if ((call.rfind("move ", 0) == 0 || call.rfind("line ", 0) == 0) && call.find(",70") == std::string::npos)
                rules.push_back(call);
        EXPECT_EQ(rules, expected) << c.rows << " rows";
        EXPECT_EQ(Count(device.calls, "newpage"), static_cast<int>(c.ruleEnds.size()) - 1);
    }
}

TEST(TagReport, OnePageInFull) {
    RecordingDevice device;
    const auto calls = Print(device, Content(1));
    const std::vector<std::string> expected = {
        "job Brellix Print 1 portrait",
        "font Times New Roman 10",
        "begin",
        // One row: the rules end a row height below its bottom, 62 + 9 * (1 + 2).
        "move 52,62", "line 52,89", "move 86,62", "line 86,89", "move 120,62", "line 120,89", "move 205,62",
        "line 205,89", "move 321,62", "line 321,89", "move 378,62", "line 378,89", "move 406,62", "line 406,89",
        "font Times New Roman 10 bold",
        // Captions centred: x = left + width div 2 - caption width div 2, five pixels a character.
        "rect 37,60,50,69 at 38,60 Nr",
        "rect 54,60,84,69 at 52,60 Tag Pos",
        "rect 88,60,118,69 at 88,60 Tag nr",
        "rect 122,60,203,69 at 145,60 Taginfo",
        "rect 207,60,319,69 at 251,60 Value",
        "rect 323,60,376,69 at 339,60 Type",
        "rect 380,60,404,69 at 377,60 Length",
        "rect 408,60,438,69 at 401,60 Value Pos",
        "move 33,70", "line 442,70",
        "font Times New Roman 8",
        "font Times New Roman 8 bold",
        // 47 characters of four pixels at 8 points: x = 441 - 2 * (188 div 2).
        "text 253,12 File: /x.tif      Date: 22/12/2026  Page: 1 / 1",
        "font Times New Roman 18 bold",
        "text 157,25 Tiff Header Report",
        "font Times New Roman 10 bold",
        "text 24,45 " + ReportCreditText(),
        "font Times New Roman 10",
        "rect 37,71,50,80 at 37,71 1",
        "rect 54,71,84,80 at 54,71 10",
        "rect 88,71,118,80 at 88,71 256",
        "rect 122,71,203,80 at 122,71 ImageWidth",
        "rect 207,71,319,80 at 207,71 850",
        "rect 323,71,376,80 at 323,71 Short",
        "rect 380,71,404,80 at 380,71 1",
        "rect 408,71,438,80 at 408,71 18",
        "end",
    };
    EXPECT_EQ(calls, expected);
}

TEST(TagReport, HeaderLinesCountThePages) {
    RecordingDevice device;
    Print(device, Content(125));
    const auto texts = device.Calls("text");
    std::vector<std::string> headers;
    for (const auto& t : texts)
        if (t.find("File: ") != std::string::npos) headers.push_back(t.substr(t.find("File: ")));
    EXPECT_EQ(headers, (std::vector<std::string>{"File: /x.tif      Date: 22/12/2026  Page: 1 / 3",
                                                  "File: /x.tif      Date: 22/12/2026  Page: 2 / 3",
                                                  "File: /x.tif      Date: 22/12/2026  Page: 3 / 3"}));
    // Page 2 holds rows 63 to 124: its first row sits right under the captions.
    EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "rect 37,71,50,80 at 37,71 63"), device.calls.end());
}

TEST(TagReport, TitlePlacementThresholds) {
    const struct {
        int headerWidth;
        std::string header, title;
    } cases[] = {
        {200, "text 241,12", "text 148,25 Tiff Header Report"},
        {201, "text 241,12", "text 148,25 Tiff Header Report"},
        {90, "text 351,12", "text 24,25 Tiff Header Report"},
        {101, "text 341,12", "text 148,25 Tiff Header Report"},  // x 341 lies below 346
        {99, "text 343,12", "text 148,25 Tiff Header Report"},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        device.widthOf = [&](const RecordingDevice::Font& f, const std::string& text) {
            if (text == kReportTitle) return 180;
            if (text.rfind("File: ", 0) == 0) return f.bold ? c.headerWidth + 7 : c.headerWidth;
            return 10;
        };
        Print(device, Content(1));
        const auto texts = device.Calls("text");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].substr(0, c.header.size()), c.header) << c.headerWidth;
        EXPECT_EQ(texts[1], c.title) << c.headerWidth;
    }
}

TEST(TagReport, EmptyListPrintsOneBlankPage) {
    RecordingDevice device;
    EXPECT_EQ(Print(device, Content(0)),
              (std::vector<std::string>{"job Brellix Print 1 portrait", "font Times New Roman 10", "begin", "end"}));
}

TEST(TagReport, MissingSubItemsPrintEmpty) {
    RecordingDevice device;
    ReportContent content = Content(0);
    content.rows.emplace_back("");
    content.rows.emplace_back("7", std::initializer_list<std::string_view>{"34", "305"});
    Print(device, content);
    const auto rects = device.Calls("rect");
    ASSERT_EQ(rects.size(), 8u * 3);
    EXPECT_EQ(rects[8], "rect 37,71,50,80 at 37,71 ");
    EXPECT_EQ(rects[15], "rect 408,71,438,80 at 408,71 ");
    EXPECT_EQ(rects[16], "rect 37,80,50,89 at 37,80 7");
    EXPECT_EQ(rects[18], "rect 88,80,118,89 at 88,80 305");
    EXPECT_EQ(rects[19], "rect 122,80,203,89 at 122,80 ");
}

TEST(TagReport, OnlyTheProportionsOfTheColumnsCount) {
    RecordingDevice narrow, wide;
    ReportContent doubled = Content(3);
    for (int32_t& w : doubled.columnWidths) w *= 2;
    EXPECT_EQ(Print(narrow, Content(3)), Print(wide, doubled));
}

TEST(TagReport, RefusalsComeBeforeTheJobAndFailuresAbandonIt) {
    RecordingDevice tiny;
    tiny.textHeight = 0;
    EXPECT_THROW(Print(tiny, Content(3)), ReportLayoutError);
    EXPECT_EQ(std::count(tiny.calls.begin(), tiny.calls.end(), "begin"), 0);

    RecordingDevice failing;
    failing.failOnNewPage = true;
    EXPECT_THROW(Print(failing, Content(100)), std::runtime_error);
    EXPECT_EQ(failing.calls.back(), "abort");
    EXPECT_EQ(std::count(failing.calls.begin(), failing.calls.end(), "end"), 0);
}

TEST(TagReport, ExtremeMetricsAndWidthsDrawWithoutOverflow) {
    // Found by fuzzing: centring a caption on a page of a billion pixels overflowed.
    RecordingDevice device;
    device.pageWidth = 1000000000;
    device.pageHeight = 1000000000;
    device.offsetX = device.offsetY = -1000000000;
    device.textHeight = 1;
    device.widthOf = [](const RecordingDevice::Font&, const std::string&) { return INT32_MAX; };
    ReportContent content = Content(2);
    content.columnWidths = {INT32_MAX, 1, INT32_MAX};
    EXPECT_THROW(Print(device, content), ReportLayoutError);  // the paper has no width
    device.offsetX = device.offsetY = 0;
    Print(device, content);
    const auto texts = device.Calls("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].rfind("text " + std::to_string(1000000000 - 71428571 - 2 * (INT32_MAX / 2)) + ",", 0), 0u);
}

TEST(TagReport, ACellTooLongForItsColumnIsShortenedWithAMark) {
    RecordingDevice device;
    device.SetFont(kReportFont, 10, false);  // five pixels a character
    const struct {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"123456", 30, "123456"},                 // just fits
        {"1234567", 30, "12345\u2026"},           // one over: as many digits as fit with the mark
        {"123456815", 44, "1234568\u2026"},  // not "1234568" as if it were the value
        {"1000", 13, "1\u2026"},
        {"\u00e9\u00e9\u00e9\u00e9", 15, "\u00e9\u00e9\u2026"},  // cut between characters, never inside one
        {"abc", 4, "\u2026"},                     // not one character fits
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FitCellText(device, c.text, c.width), c.shown) << c.text << " in " << c.width;
}

TEST(TagReport, CellsAndTheFileNameShowAsInTheWindow) {
    RecordingDevice device;
    std::vector<ListingRow> rows;
    rows.emplace_back("", std::initializer_list<std::string_view>{"", "", "Filename", "caf\xC3\xA9.tif"});
    rows.back().MarkValueAsPath();
    rows.emplace_back("7", std::initializer_list<std::string_view>{"123456815", "305", "Software", "a\tb\xE9", "Ascii"});
    Print(device, MakeReportContent(ListColumns(), std::move(rows), "/in\nbox/caf\xC3\xA9.tif"));
    const auto rects = device.Calls("rect");
    ASSERT_EQ(rects.size(), 8u * 3);
    EXPECT_EQ(rects[8 + 4], "rect 207,71,319,80 at 207,71 caf\u00e9.tif");       // a path, as the system names it
    EXPECT_EQ(rects[16 + 1], "rect 54,80,84,89 at 54,80 12345\u2026");            // a number never looks whole when cut
    EXPECT_EQ(rects[16 + 4], "rect 207,80,319,89 at 207,80 a\\x09b\u00e9");     // control bytes as \xNN, bytes as Latin-1
    EXPECT_NE(device.Calls("text")[0].find(" File: /in\\x0Abox/caf\u00e9.tif      Date: "), std::string::npos);
}
