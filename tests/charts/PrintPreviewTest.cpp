// The print previews of the history charts against their printouts: each preview page, as the
// preview widget replays it, shows every word the printed page has, where it has it; the
// trend pages' value-label column and foot below the frame carry the printout's ink.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "PreviewProbe.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CHPView.h"
#include "charts/CRangeView.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr int kDpi = 150;  // of the compared sheets

// The eight-channel sample file open in a history view.
struct PreviewFixture : testing::Test {
    PreviewFixture() {
        spec.sterilisation = true;  // channel 1 also serves the process chart
        path = dir.filePath("sample.plr");
        EXPECT_TRUE(mkfixture::WriteNativeFile(path.toStdString(), spec));
        view = CHCView::OpenFile(path);
        if (view) {
            view->resize(1000, 600);
            view->show();
        }
    }

    // Previews and prints the pages, and compares each preview page with its printout.
    void ExpectPreviewShowsThePrintout(const std::function<void(bool)>& command, int pages,
                                       bool trend, int dpi = kDpi) {
        const QString pdf = dir.filePath("printed.pdf");
        const std::vector<QImage> shown = PreviewThenPrint(command, pages, pdf, dpi);
        ASSERT_EQ(PdfInfo(pdf.toStdString(), "Pages"), std::to_string(pages));
        ASSERT_EQ(shown.size(), static_cast<size_t>(pages));
        for (int page = 1; page <= pages; ++page)
            ExpectPreviewShowsThePrintedPage(shown[static_cast<size_t>(page - 1)],
                                             pdf.toStdString(), page, dpi, 10,
                                             trend ? &view->Chart().Model() : nullptr);
    }

    QTemporaryDir dir;
    mkfixture::NativeSpec spec;
    QString path;
    std::unique_ptr<CHCView> view;
};

TEST_F(PreviewFixture, TheTrendPageShowsItsValueLabelsFootAndLegendNames) {
    ASSERT_TRUE(view);
    ExpectPreviewShowsThePrintout(
        [&](bool preview) { view->RunCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 1,
        true);
}

// The same page on other printers and paper, and seen at other scales: 96 dpi is the preview
// at 100 % on the screen, 107 dpi at 111 %.
TEST_F(PreviewFixture, TheTrendPageShowsItsTextsOnEveryPrinterPaperAndScale) {
    ASSERT_TRUE(view);
    const struct {
        const char* name;
        int resolution;
        QPageSize::PageSizeId paper;
        int dpi;
    } rows[] = {
        {"A4 at 300 dpi seen at 111 %", 300, QPageSize::A4, 107},
        {"A4 at 1200 dpi seen at 200 dpi", 1200, QPageSize::A4, 200},
        {"Letter at 600 dpi seen at 100 %", 600, QPageSize::Letter, 96},
        {"A3 at 600 dpi", 600, QPageSize::A3, kDpi},
    };
    QPrinter& printer = CKroApp::Printer();
    const int resolution = printer.resolution();
    const QPageSize paper = printer.pageLayout().pageSize();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        printer.setResolution(row.resolution);
        printer.setPageSize(QPageSize(row.paper));
        ExpectPreviewShowsThePrintout(
            [&](bool preview) { view->RunCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 1,
            true, row.dpi);
    }
    printer.setResolution(resolution);
    printer.setPageSize(paper);
}

// The continuous print's two pages of 2000 records, the second reaching past the file's end.
TEST_F(PreviewFixture, EveryContinuousPageShowsWhatItPrints) {
    ASSERT_TRUE(view);
    const int64_t start = view->GetFile()->GetStartTime();
    const int64_t end = view->GetFile()->GetEndTime();
    ExpectPreviewShowsThePrintout(
        [&](bool preview) { view->PrintContinuous(start, end, 2, preview); }, 2, true);
}

TEST_F(PreviewFixture, TheRoundChartPageShowsWhatItPrints) {
    ASSERT_TRUE(view);
    CRangeView round;
    round.resize(700, 500);
    round.SetFile(view->GetFile());
    round.SetChannel(0);
    round.SetStartTime(view->GetFile()->GetStartTime());
    round.SetEndTime(view->GetFile()->GetEndTime());
    round.show();
    ExpectPreviewShowsThePrintout(
        [&](bool preview) { round.OnCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 1,
        false);
}

TEST_F(PreviewFixture, TheProcessChartPageShowsWhatItPrints) {
    ASSERT_TRUE(view);
    CHPView process;
    process.resize(800, 600);
    process.SetChannel(0);
    process.SetTimeRange(view->GetFile()->GetStartTime(), view->GetFile()->GetEndTime());
    process.SetParams(121.1f, 10, 100);
    process.SetFRange(0, 200);
    process.SetData(view->GetFile());
    process.show();
    ExpectPreviewShowsThePrintout(
        [&](bool preview) { process.OnCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 1,
        false);
}

}  // namespace
