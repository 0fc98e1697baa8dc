// The report's page geometry, to the pixel.
#include <gtest/gtest.h>

#include "report/ReportLayout.h"

using namespace brellix::report;

namespace {

const std::vector<int32_t> kListWidths = {30, 60, 60, 150, 205, 100, 50, 60};

ReportLayout Example(int64_t rows) { return ComputeReportLayout(476, 681, 10, 10, kListWidths, rows, 9); }

}  // namespace

TEST(ReportLayout, WorkedExample) {
    const ReportLayout l = Example(50);
    EXPECT_DOUBLE_EQ(l.XUnit, 496.0 / 21.0);
    EXPECT_NEAR(l.YUnit, 24.844940, 1e-6);
    EXPECT_EQ(l.Bounds, (std::vector<int32_t>{35, 52, 86, 120, 205, 321, 378, 406, 440}));
    EXPECT_EQ(l.RightEdge, 441);
    EXPECT_EQ(l.TableTop, 62);
    EXPECT_EQ(l.RowsPerPage, 62);
    EXPECT_EQ(l.MarginX, 2);
    EXPECT_EQ(l.MarginY, 2);
    EXPECT_EQ(l.RuleY, 70);
    EXPECT_EQ(l.HeaderY, 12);
    EXPECT_EQ(l.TitleY, 25);
    EXPECT_EQ(l.LeftX, 24);
    EXPECT_EQ(l.CreditY, 45);
    EXPECT_EQ(l.TitleShift, 18);
    EXPECT_EQ(l.RowHeight, 9);
}

TEST(ReportLayout, PageTotalsOfTheExample) {
    const struct {
        int64_t rows;
        int32_t pages;
    } cases[] = {{0, 1}, {1, 1}, {50, 1}, {62, 1}, {63, 2}, {124, 2}, {125, 3}, {65535 + 7, 1058}};
    for (const auto& c : cases) EXPECT_EQ(Example(c.rows).PageTotal, c.pages) << c.rows;
}

TEST(ReportLayout, TiesGoToTheEvenNeighbour) {
    const ReportLayout l = ComputeReportLayout(315, 400, 0, 0, {1, 1, 1}, 1, 9);
    EXPECT_DOUBLE_EQ(l.XUnit, 15.0);
    EXPECT_EQ(l.Bounds, (std::vector<int32_t>{22, 112, 202, 292}));
    EXPECT_EQ(l.RightEdge, 293);
    EXPECT_EQ(RoundHalfEven(244.5L), 244);
    EXPECT_EQ(RoundHalfEven(245.5L), 246);
    EXPECT_EQ(RoundHalfEven(-0.5L), 0);
    EXPECT_EQ(RoundHalfEven(-1.5L), -2);
}

TEST(ReportLayout, ProductsAreRoundedFromExtendedPrecision) {
    // XUnit is the double just above 29 2/3: 1.5 * XUnit lies just above 44.5.
    const ReportLayout l = ComputeReportLayout(623, 400, 0, 0, {1}, 1, 9);
    EXPECT_GT(static_cast<long double>(l.XUnit), 89.0L / 3.0L);
    EXPECT_EQ(l.Bounds[0], 45);
}

TEST(ReportLayout, RefusesWhatCannotBeLaidOut) {
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, {0, 0, 0}, 5, 9), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, {}, 5, 9), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, {10, -5}, 5, 9), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, kListWidths, 5, 0), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, kListWidths, 5, 5000), ReportLayoutError);  // no row fits
    EXPECT_NO_THROW(ComputeReportLayout(476, 681, 10, 10, kListWidths, 0, 5000));  // nothing to fit
    EXPECT_THROW(ComputeReportLayout(INT32_MAX, 1000, -INT32_MAX, 0, kListWidths, 1, 1), ReportLayoutError);
    // Positions stay within 2^30 pixels, so that no sum of two of them overflows.
    EXPECT_NO_THROW(ComputeReportLayout(1000000000, 1000000000, 1000000000, 1000000000, kListWidths, 1000, 1));
    EXPECT_THROW(ComputeReportLayout(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, kListWidths, 1000, 1), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, kListWidths, INT64_MAX / 2, 1), ReportLayoutError);
    EXPECT_THROW(ComputeReportLayout(-476, -681, 0, 0, kListWidths, 3, 9), ReportLayoutError);
}

TEST(ReportLayout, RowCountsNearTheLimitGiveNoOverflow) {
    // Found by fuzzing: the page count of 2^63 - 34 rows overflowed.
    EXPECT_THROW(ComputeReportLayout(476, 681, 10, 10, kListWidths, INT64_MAX - 33, 9), ReportLayoutError);
    EXPECT_EQ(ComputeReportLayout(476, 681, 10, 10, kListWidths, 62LL * 1000000, 9).PageTotal, 1000000);
}
