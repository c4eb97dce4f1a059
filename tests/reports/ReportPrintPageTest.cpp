// A printed page of the cumulative report laid out without fonts: a twelve-hour report of one
// channel, its columns sharing the page's width in thirds, measured by a ruler whose ASCII
// characters are half the font height wide and the others the whole height. At 720 dpi the
// report's seven points are 70 pixels, six points 60.
#include "reports/ReportPrintPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListRulerFake.h"
#include "mkfixture/Fixture.h"
#include "reports/CReportLayout.h"

namespace {

constexpr int kLine = 160;  // a text starts a line's eighth, 20 pixels, right of its border
constexpr int kFontHeight = 70;
// The report's texts show as they are.
ListRuler ReportRuler() {
    ListRuler ruler = FakeRuler(720);
    ruler.shown = [](const ListText& text) { return text.text; };
    return ruler;
}
const ListRuler kRuler = ReportRuler();

// Records of twelve hours from 2026-01-05 00:00, settlement at 0: the first closes the row of
// the 4th in its second column, the next two fill the 5th, the last stands alone in the row of
// the 6th and runs on over its empty second cell, as the sum over the sum row's.
CReportLayout TwelveHours(const std::vector<int64_t>& totals) {
    CReportLayout layout(2, 0, 2);
    const int64_t start = mkfixture::LocalTime(2026, 1, 5, 0, 0, 0);
    layout.Build(1, start, start + 36 * 3600,
                 {start, [=](int, int64_t t, int64_t* total) {
                      *total = totals[static_cast<size_t>((t - start) / 43200)];
                      return true;
                  }});
    return layout;
}

// The page's texts in order, each as "text@height".
std::vector<std::string> Shown(const ReportPrintPage& page) {
    std::vector<std::string> shown;
    for (const ReportPrintText& text : page.texts)
        shown.push_back(text.text + "@" + std::to_string(text.height));
    return shown;
}

struct PageCase {
    const char* name;
    std::vector<int64_t> totals;  // hundredths
    int width;                    // of the page: its columns a third each
    int height;
    int page;
    std::vector<std::string> shown;
};

TEST(ReportPrintPage, ValuesShrinkByColumnAndCaptionsOnTheirOwn) {
    const PageCase cases[] = {
        {"EveryTextFitsAtTheReportsSize",
         {100, 200, 300, 400},
         1200,
         2000,
         1,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "通道1@70", "2026-01-04@70",
          "1.00@70", "2026-01-05@70", "2.00@70", "3.00@70", "2026-01-06@70", "4.00@70", "合计@70",
          "10.00@70"}},
        // 11 characters need 385 of the 380 pixels at 70: the column's values, the sum
        // with them, at 69; the other column keeps its size.
        {"AWideValueShrinksItsWholeColumn",
         {100, 1234567890, 300, 400},
         1200,
         2000,
         1,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "通道1@70", "2026-01-04@70",
          "1.00@70", "2026-01-05@70", "12345678.90@69", "3.00@70", "2026-01-06@70", "4.00@69",
          "合计@70", "12345686.90@69"}},
        // 14 characters need 420 pixels at six points: as many marks as fit, the column at
        // six points; the sum, as wide, has the row's empty cells.
        {"BeyondSixPointsMarks",
         {100, 1234567890123, 300, 400},
         1200,
         2000,
         1,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "通道1@70", "2026-01-04@70",
          "1.00@70", "2026-01-05@70", "############@60", "3.00@70", "2026-01-06@70", "4.00@60",
          "合计@70", "12345678909.23@60"}},
        // 16 characters need 560 pixels: more than its cell, less than the cells it runs on
        // over.
        {"AValueRunsOnOverTheEmptyCells",
         {100, 200, 300, 123456789012345},
         1200,
         2000,
         1,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "通道1@70", "2026-01-04@70",
          "1.00@70", "2026-01-05@70", "2.00@70", "3.00@70", "2026-01-06@70", "1234567890123.45@70",
          "合计@70", "1234567890129.45@70"}},
        // Two rows a page: the wide value's page shrinks its column, the sum's page does not.
        {"EachPageFitsItsOwnValues",
         {100, 1234567890, 300, 400},
         1200,
         1200,
         2,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "2026-01-05@70",
          "12345678.90@69", "3.00@70", "2026-01-06@70", "4.00@69"}},
        {"TheSumsPageKeepsItsSize",
         {100, 1234567890, 300, 400},
         1200,
         1200,
         3,
         {"A@70", "B@70", "日期@70", "0点-12点@70", "12点-0点@70", "合计@70", "12345686.90@70"}},
        // 180 pixels a cell: titles and dates shrink to six points and are cut there, but for
        // the date that runs on over its row's empty cell; the values fit.
        {"NarrowCellsCutTheirCaptions",
         {100, 200, 300, 400},
         600,
         2000,
         1,
         {"A@70", "B@70", "日期@70", "0点-…@60", "12点…@60", "通道1@70", "2026-01-04@70", "1.00@70",
          "2026…@60", "2.00@70", "3.00@70", "2026…@60", "4.00@70", "合计@70", "10.00@70"}},
        // Columns of a pixel: nothing fits, nothing is drawn.
        {"ColumnsOfAPixelDrawNothing", {100, 200, 300, 400}, 3, 2000, 1, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CReportLayout layout = TwelveHours(c.totals);
        const ReportPrintPage page = LayReportPage(layout, {"A", "B"}, c.page, c.width, c.height,
                                                   kLine, kFontHeight, kRuler);
        EXPECT_EQ(Shown(page), c.shown);
        const int third = c.width / 3;
        EXPECT_EQ(page.borders, (std::vector<int>{0, third, 2 * third, 3 * third}));
        // Each text from a line's eighth right of its border to a border, on its line.
        for (const ReportPrintText& text : page.texts) {
            const bool header = text.rect.top < page.top;
            EXPECT_EQ(text.rect.left % third, header ? 0 : kLine / 8) << text.text;
            EXPECT_EQ(text.rect.right % third, 0) << text.text;
            EXPECT_EQ(text.rect.top % kLine, 0) << text.text;
            EXPECT_EQ(text.rect.Height(), kLine) << text.text;
        }
    }
}

// The rows of the page below the header and the titles, and where they stand.
TEST(ReportPrintPage, PagesTakeTheRowsTheirHeightHolds) {
    const CReportLayout layout = TwelveHours({100, 200, 300, 400});
    EXPECT_EQ(layout.RowCount(), 6);
    const ReportPrintPage whole = LayReportPage(layout, {}, 1, 1200, 2000, kLine, 70, kRuler);
    EXPECT_EQ(ReportRowsOnPage(kLine, 2000), 7);
    EXPECT_EQ(whole.rows, 6);
    EXPECT_EQ(whole.top, 3 * kLine);
    EXPECT_EQ(whole.texts[3].text, "通道1");
    EXPECT_EQ(whole.texts[5].rect, (ChartRect{820, 5 * kLine, 1200, 6 * kLine})) << "1.00";
    EXPECT_EQ(ReportRowsOnPage(kLine, 1200), 2);
    EXPECT_EQ(LayReportPage(layout, {}, 3, 1200, 1200, kLine, 70, kRuler).rows, 2);
    EXPECT_EQ(LayReportPage(layout, {}, 4, 1200, 1200, kLine, 70, kRuler).rows, 0);
    EXPECT_EQ(ReportRowsOnPage(kLine, 100), 1) << "a page always holds a row";
}

}  // namespace
