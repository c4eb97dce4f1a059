// The cumulative report view and the totals dialog, offscreen, with the Simplified Chinese texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "CKroApp.h"
#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "CTitleKeeper.h"
#include "FileSizeLimit.h"
#include "ModalWatcher.h"
#include "PdfProbe.h"
#include "PreviewProbe.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "ZoneScope.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "charts/ValueText.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "platform/ProgramSettings.h"
#include "reports/CCumuDlg.h"
#include "reports/CCumuShowView.h"
#include "reports/CQListView.h"
#include "reports/CReportCellDelegate.h"
#include "reports/CumulativeTotals.h"
#include "reports/RegisterReportViews.h"

namespace {

// A main frame with the report views registered, in a program folder of its own.
struct ReportFixture : testing::Test {
    ReportFixture() {
        SetProgramFolder(dir.path().toStdString() + "/");
        frame.Create();
        RegisterReportViews(frame);
    }
    QString WriteReport(const mkfixture::ReportSpec& spec, const QString& name = "report.arf") {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(mkfixture::WriteReportFile(path.toStdString(), spec));
        return path;
    }
    // Exports the shown table twice, then once onto a full disk.
    void ExportTwice(CCumuShowView* view);
    // The view the main frame opens over the report; a message box instead (the file refused)
    // is closed at once and fails the test.
    CCumuShowView* OpenReport(const QString& path) {
        const ModalSpy spy;
        frame.OpenFile(path);
        EXPECT_TRUE(spy.Seen().isEmpty()) << path.toStdString() << " showed a message";
        return ShownReport();
    }
    CCumuShowView* ShownReport() {
        auto* area = frame.findChild<QMdiArea*>();
        if (!area || area->subWindowList().isEmpty())
            return nullptr;
        return qobject_cast<CCumuShowView*>(area->subWindowList().last()->widget());
    }

    QTemporaryDir dir;
    CMainFrame frame;
};

TEST_F(ReportFixture, ArfFileOpensThroughTheMainFrame) {
    mkfixture::ReportSpec spec;
    spec.type = 1;
    spec.settleHour = 6;
    const QString path = WriteReport(spec);
    CCumuShowView* view = OpenReport(path);
    ASSERT_NE(view, nullptr);
    auto* child = frame.findChild<QMdiArea*>()->subWindowList().first();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("累积报表 [") + path + "]");
    QStringList fields;
    for (QLineEdit* edit : view->findChildren<QLineEdit*>())
        if (edit->isReadOnly())
            fields << edit->text();
    EXPECT_TRUE(fields.contains("Flow recorder"));
    EXPECT_TRUE(fields.contains(QStringLiteral("6点")));
    EXPECT_TRUE(fields.contains(QStringLiteral("8时班报")));
    QAbstractItemModel* model = view->Table()->model();
    EXPECT_EQ(model->rowCount(), 0);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("6点-14点"));
}

// A native file under the report extension, a report whose header claims 2000 to 2228 in
// hours while it stores 48 of them, and one of capacity 10 whose span and bytes hold 12 hours
// (two more than a clock change explains): refused with the message, before any table is
// built.
TEST_F(ReportFixture, AFileThatIsNoReportOrClaimsMoreThanItStoresDoesNotOpen) {
    const QString native = dir.filePath("native.arf");
    ASSERT_TRUE(mkfixture::WriteNativeFile(native.toStdString(), mkfixture::NativeSpec{}));
    mkfixture::ReportSpec spec;
    spec.start = mkfixture::LocalTime(2000, 1, 1, 0, 0, 0);
    spec.records = 2000000;
    const QString claims = WriteReport(spec, "claims.arf");
    spec.start = 0;
    spec.records = spec.capacity = 12;
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    bytes[128 + 64 * spec.channels + 20] = 10;  // the capacity
    const QString beyond = dir.filePath("beyond.arf");
    ASSERT_TRUE(mkfixture::WriteBytes(beyond.toStdString(), bytes));
    for (const QString& path : {native, claims, beyond}) {
        SCOPED_TRACE(path.toStdString());
        CModalAnswers answers;
        answers.Box(QMessageBox::Ok);
        frame.OpenFile(path);
        EXPECT_EQ(ShownReport(), nullptr);
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Texts(), QStringList{path + QStringLiteral("：无法打开")});
    }
}

// Reports whose hours run through the autumn change: 24 of 24 stamped by a clock that does not
// go back (read in Berlin, their stamps span 25 hours), and 24 up to the later 02:00 (their
// requested count says so). Each opens with its 24 hours in Berlin; in UTC the second one's
// stamps span 23 hours.
TEST_F(ReportFixture, ReportsThroughTheAutumnChangeOpenWithEveryHour) {
    const struct {
        const char* why;
        const char* writtenIn;
        int64_t start;  // as written
        uint32_t capacity;
        int64_t startInBerlin, startInUtc;
        int hoursInUtc;
    } cases[] = {
        {"a clock without the change", "UTC", 1792886400, 24, 1792886400 - 2 * 3600, 1792886400,
         24},
        {"up to the later 02:00", zones::kBerlin, 1729908000, 48, 1729908000, 1729915200, 23},
    };
    for (const auto& c : cases) {
        mkfixture::ReportSpec spec;
        spec.start = c.start;
        spec.records = 24;
        spec.capacity = c.capacity;
        for (const char* zone : {zones::kBerlin, "UTC"}) {
            SCOPED_TRACE(std::string(c.why) + ", read in " + zone);
            QString path;
            {
                CZoneScope written(c.writtenIn);
                path = WriteReport(spec, QString("%1 %2.arf").arg(c.start).arg(zone[0]));
            }
            CZoneScope read(zone);
            CCumuShowView* view = OpenReport(path);
            ASSERT_NE(view, nullptr);
            const bool berlin = zone == zones::kBerlin;
            const int64_t start = berlin ? c.startInBerlin : c.startInUtc;
            EXPECT_EQ(view->RangeStart(), start);
            EXPECT_EQ(view->RangeEnd(), start + ((berlin ? 24 : c.hoursInUtc) - 1) * 3600);
        }
    }
}

// A daily report of March and April 2024 in Berlin: its records are 86400 s apart, so from
// 31 March on their stamps read 01:00; every day shows its own record, once, and the first
// record, the total of 29 February, shows under that day.
TEST_F(ReportFixture, DailyReportAcrossTheSpringChangeShowsEachDaysRecord) {
    CZoneScope zone(zones::kBerlin);
    mkfixture::ReportSpec spec;
    spec.type = 5;
    spec.settleHour = 0;
    spec.start = zones::LocalTime(2024, 3, 1);
    spec.records = spec.capacity = 62;  // 1 March 00:00 to 1 May 01:00
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    view->OnStatistics();
    QAbstractItemModel* model = view->Table()->model();
    ASSERT_EQ(model->columnCount(), 1 + 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "2024-02");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "2024-04");
    EXPECT_EQ(model->index(29, 1).data().toString().toStdString(),
              ScaledText(mkfixture::ReportTotal(0, 0), 2));
    EXPECT_EQ(model->index(28, 1).data().toString(), "");
    uint32_t record = 1;
    for (int column = 2; column <= 3; ++column) {
        for (int day = 1; day <= (column == 2 ? 31 : 30); ++day, ++record)
            EXPECT_EQ(model->index(day, column).data().toString().toStdString(),
                      ScaledText(mkfixture::ReportTotal(0, record), 2))
                << "column " << column << " day " << day;
    }
    EXPECT_EQ(model->index(31, 3).data().toString(), "");
    EXPECT_EQ(model->index(1, 4).data().toString(), "");
}

// Every cell and title of the table fits its column in the table's font: a month's sum is
// wider than the daily report's 60 pixels, and a negative total later in the file wider than
// its column's largest value.
TEST_F(ReportFixture, EveryTextFitsItsColumn) {
    struct Case {
        const char* name;
        uint8_t type;
        uint32_t records;
        int64_t wideTotal;  // the total of channel 2 in record 50 when not 0
    };
    const Case cases[] = {
        {"DailyMonthSums", 5, 62, 0},
        {"Hourly", 0, 72, 0},
        {"HourlyWithALaterWideNegativeTotal", 0, 72, -99999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mkfixture::ReportSpec spec;
        spec.type = c.type;
        spec.settleHour = 0;
        spec.start = mkfixture::LocalTime(2026, 1, 1, 0, 0, 0);
        spec.records = spec.capacity = c.records;
        std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
        if (c.wideTotal != 0)  // totals follow the header and 64 bytes a channel, 8 bytes each
            WriteU64(&bytes[192 + 64 * 2 + 8 * (50 * 2 + 1)], static_cast<uint64_t>(c.wideTotal));
        const QString path = dir.filePath(QString(c.name) + ".arf");
        ASSERT_TRUE(mkfixture::WriteBytes(path.toStdString(), bytes));
        CCumuShowView* view = OpenReport(path);
        ASSERT_NE(view, nullptr);
        view->OnStatistics();
        QTableView* table = view->Table();
        QAbstractItemModel* model = table->model();
        const int margin =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        const QFontMetrics metrics(table->font());
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(table->horizontalHeader()->fontMetrics().horizontalAdvance(title),
                      table->columnWidth(column))
                << title.toStdString();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (table->columnSpan(row, column) > 1 || table->columnSpan(row, 1) > 1)
                    continue;  // a sum reaching over its row's empty cells
                const QString text = model->index(row, column).data().toString();
                EXPECT_LE(metrics.horizontalAdvance(text) + margin, table->columnWidth(column))
                    << text.toStdString() << " in column " << column;
            }
        }
    }
}

// Hourly reports that start or end on 02:30 of the clock-change night in autumn: the pickers
// show the file's range and, untouched, give it back, whatever was converted before.
TEST_F(ReportFixture, WholeFileOnTheAutumnClockChangeNight) {
    CZoneScope zone(zones::kBerlin);
    const int64_t kRepeated = 1729989000;  // 2024-10-27 02:30, the summer-time one
    for (const int64_t start : {kRepeated, kRepeated - 2 * 3600}) {
        mkfixture::ReportSpec spec;
        spec.start = start;
        spec.records = 3;
        CCumuShowView* view = OpenReport(WriteReport(spec, QString("r%1.arf").arg(start)));
        ASSERT_NE(view, nullptr);
        for (const int before : zones::kMonthsBefore) {
            SCOPED_TRACE(std::to_string(start) + " after a conversion in month " +
                         std::to_string(before));
            CModalAnswers answers;
            answers.Box(QMessageBox::Ok);  // a wrong range shows its message
            zones::ConvertADayIn(before);
            view->OnStatistics();
            EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
            EXPECT_EQ(view->RangeStart(), start);
            EXPECT_EQ(view->RangeEnd(), start + 2 * 3600);
        }
    }
}

TEST_F(ReportFixture, RangeChecksKeepTheLastRange) {
    mkfixture::ReportSpec spec;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    const QDate first = view->StartDate()->date();
    struct Case {
        QDate startDate, endDate;
        QTime startTime, endTime;
        QString message;
    };
    const Case cases[] = {
        {first, first, QTime(20, 0), QTime(10, 0),
         QStringLiteral("请确认 [开始时间] < [结束时间] ！")},
        {first, first, QTime(7, 59, 59), QTime(10, 0), QStringLiteral("[开始时间] 超出范围！")},
        {first, first.addDays(1), QTime(9, 0), QTime(8, 0, 1),
         QStringLiteral("[结束时间] 超出范围！")},
    };
    for (const Case& c : cases) {
        view->StartDate()->setDate(c.startDate);
        view->StartTime()->setTime(c.startTime);
        view->EndDate()->setDate(c.endDate);
        view->EndTime()->setTime(c.endTime);
        CModalAnswers answers;
        answers.Box(QMessageBox::Ok);
        view->OnStatistics();
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Texts(), QStringList{c.message});
        EXPECT_EQ(view->RangeStart(), mkfixture::StartOf(spec));
        EXPECT_EQ(view->Table()->model()->rowCount(), 0);
    }
    // 08:00 to 07:00 the next day: a day of hours in two rows per channel.
    view->StartTime()->setTime(QTime(8, 0));
    view->EndTime()->setTime(QTime(7, 0));
    view->OnStatistics();
    EXPECT_EQ(view->RangeEnd(), mkfixture::StartOf(spec) + 23 * 3600);
    QAbstractItemModel* model = view->Table()->model();
    ASSERT_EQ(model->rowCount(), 2 * 5);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("通道1"));
    EXPECT_EQ(model->index(1, 24).data().toString(), "1000.00");
    EXPECT_EQ(model->index(3, 0).data().toString(), QStringLiteral("合计"));
}

TEST_F(ReportFixture, PrintsThePagesOfTheModelWithTheSums) {
    mkfixture::ReportSpec spec;
    spec.channels = 8;
    spec.capacity = 24 * 20;
    spec.records = 24 * 20;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    view->OnStatistics();
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("report.pdf");
    printer.setOutputFileName(pdf);
    const int pages = view->PrintReport(printer);
    EXPECT_GT(pages, 1);
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("合计")));
    EXPECT_TRUE(printed.contains(QStringLiteral("通道8")));
}

TEST_F(ReportFixture, APrintOnAFullDiskSaysSoAndLeavesNoBrokenFile) {
    mkfixture::ReportSpec spec;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    QPrinter& printer = CKroApp::Printer();
    const QString pdf = dir.filePath("full.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    {
        FileSizeLimit full(4000);  // less than a page
        EXPECT_TRUE(view->OnCommand(cmd::kPrint));
    }
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains(pdf)) << answers.Texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    CKroApp::Printer().setOutputFileName(QString());
}

TEST_F(ReportFixture, PreviewPaintsTheReportLandscape) {
    mkfixture::ReportSpec spec;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    bool painted = false;
    OnNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        painted =
            widget && widget->pageCount() == 1 && widget->orientation() == QPageLayout::Landscape;
        preview->reject();
    });
    EXPECT_TRUE(view->OnCommand(cmd::kPrintPreview));
    EXPECT_TRUE(painted);
}

// The preview's pages show every word the printed pages have, where they have them: the
// header fields, the column titles, the times and the sums.
TEST_F(ReportFixture, ThePreviewShowsEveryTextOfThePrintedPages) {
    constexpr int kDpi = 150;
    mkfixture::ReportSpec spec;
    spec.channels = 8;
    spec.capacity = 24 * 20;
    spec.records = 24 * 20;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    view->OnStatistics();
    const QString pdf = dir.filePath("previewed.pdf");
    const std::vector<QImage> shown = PreviewThenPrint(
        [view](bool preview) { view->OnCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 2,
        pdf, kDpi);
    ASSERT_EQ(shown.size(), 2u);
    for (int page = 1; page <= 2; ++page)
        ExpectPreviewShowsThePrintedPage(shown[page - 1], pdf.toStdString(), page, kDpi, 50);
}

// Report files whose channels hold values of one size each, from hundredths to a billion:
// record r of channel ch holds kMagnitudes[ch] plus r modulo 9 hundredths. On A4 landscape at
// 600 dpi an hourly cell cut 10011.10 to "10011.1", on Letter 1001.11 to "1001.1". The first
// three channels fill the first page on every paper with values that fit.
constexpr int64_t kMagnitudes[] = {1, 999, 99990, 100111, 1001110, 10011100, 100000000000};
constexpr size_t kMagnitudeChannels = std::size(kMagnitudes);

struct ReportPrintCase {
    const char* paper;
    QPageSize::PageSizeId size;
    int dpi;
    uint8_t type;
};

std::string ReportPrintName(const testing::TestParamInfo<ReportPrintCase>& info) {
    static const char* const types[] = {"Hourly", "EightHour", "TwelveHour", "Daily"};
    const ReportPrintCase& c = info.param;
    return std::string(c.paper) + "_" + std::to_string(c.dpi) + "dpi_" +
           types[std::min(c.type, uint8_t{3})];
}

void PrintTo(const ReportPrintCase& c, std::ostream* out) {
    *out << c.paper << " at " << c.dpi << " dpi, type " << int{c.type};
}

// Hourly and daily (with its month columns) on the three papers at every resolution; the
// shift reports, whose columns are wide, once.
std::vector<ReportPrintCase> ReportPrintCases() {
    const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
        {"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}, {"A5", QPageSize::A5}};
    std::vector<ReportPrintCase> cases;
    for (const auto& [name, size] : papers)
        for (const int dpi : {150, 300, 600, 1200})
            for (const uint8_t type : {0, 5})
                cases.push_back({name, size, dpi, type});
    cases.push_back({"Letter", QPageSize::Letter, 600, 1});
    cases.push_back({"Letter", QPageSize::Letter, 600, 2});
    return cases;
}

// A text of a printed page and where the page lays it: in points on the paper.
struct ReportCell {
    QString text;
    QRectF rect;
    bool value;  // a number of a value column; else a caption
    int column;  // the value's column
};

// Ten days of hours, eight-hour shifts or twelve-hour halves, or thirteen months of days, of
// a channel of each size.
std::vector<uint8_t> MagnitudesReport(uint8_t type) {
    mkfixture::ReportSpec spec;
    spec.type = type;
    spec.channels = static_cast<int>(kMagnitudeChannels);
    spec.records = spec.capacity = type == 0 ? 240 : type == 1 ? 30 : type == 2 ? 20 : 396;
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    // Totals follow the header and 64 bytes a channel, 8 bytes a channel and record.
    const size_t totals = 192 + 64 * kMagnitudeChannels;
    for (uint32_t r = 0; r < spec.records; ++r)
        for (size_t ch = 0; ch < kMagnitudeChannels; ++ch)
            WriteU64(&bytes[totals + 8 * (kMagnitudeChannels * r + ch)],
                     static_cast<uint64_t>(kMagnitudes[ch] + r % 9));
    return bytes;
}

struct ReportPrintTable : ReportFixture, testing::WithParamInterface<ReportPrintCase> {
    CCumuShowView* OpenMagnitudes(uint8_t type) {
        const QString path = dir.filePath("magnitudes.arf");
        EXPECT_TRUE(mkfixture::WriteBytes(path.toStdString(), MagnitudesReport(type)));
        return OpenReport(path);
    }
};

// Every text of every page lies inside its cell, at seven points or less and never below six,
// and reads as the table's text; a number that is wider at six points than its cell shows "#"
// marks instead, and a caption that is cut ends with "…". The values of a column are of one
// size on a page. Where all of a column's values on a page fit at the report's seven points
// (as every caption that fits) they are printed as they always were: at seven points, from the
// cell's left margin.
TEST_P(ReportPrintTable, EveryNumberIsWholeOrMarkedInItsCell) {
    const ReportPrintCase& c = GetParam();
    CCumuShowView* view = OpenMagnitudes(c.type);
    ASSERT_NE(view, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(c.dpi);
    printer.setPageSize(QPageSize(c.size));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("magnitudes.pdf");
    printer.setOutputFileName(pdf);
    const int pages = view->PrintReport(printer);
    const CReportLayout& layout = view->RangeLayout();

    // The page as the report lays it out: lines one and a half of its 7-point font's height,
    // the header on two lines, a free line, the titles, then the rows; the columns share the
    // page's width as they share the screen's, each text a line's eighth from its left border
    // and running on over the empty cells after it.
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(7);
    const int line = QFontMetrics(font, &printer).height() * 3 / 2;
    const int width = printer.width();
    const int rowsPerPage = std::max(1, (printer.height() - 4 * line) / line - 1);
    ASSERT_EQ(pages, (layout.RowCount() + rowsPerPage - 1) / rowsPerPage);
    std::vector<int> borders{0};
    int screen = 0;
    for (int col = 0; col < layout.ColumnCount(); ++col)
        screen += layout.ColumnWidth(col);
    for (int col = 0; col < layout.ColumnCount(); ++col)
        borders.push_back(borders.back() + layout.ColumnWidth(col) * width / screen);
    const double scale = 72.0 / c.dpi;
    const QPointF origin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    auto toPoints = [&](int left, int top, int right) {
        return QRectF(origin + QPointF(left, top) * scale, QSizeF(right - left, line) * scale);
    };
    const QString types[] = {QStringLiteral("时报"), QStringLiteral("8时班报"),
                             QStringLiteral("12时班报"), QStringLiteral("日报+月报")};
    const QString header[] = {
        QStringLiteral("设备别名: Flow recorder 结算时间: 8点 报表类型: ") +
            types[std::min(c.type, uint8_t{3})],
        QStringLiteral("时间范围: ") +
            QString::fromStdString(FormatLocalTime(view->RangeStart(), "%Y-%m-%d %H:%M:%S") +
                                   " - " + FormatLocalTime(view->RangeEnd(), "%Y-%m-%d %H:%M:%S")),
    };
    const double slack = 36.0 / c.dpi;  // half a device pixel
    auto advance = [&](const QString& text, double points) {
        QFont f(QStringLiteral("宋体"));
        f.setPixelSize(static_cast<int>(std::ceil(points * c.dpi / 72)));
        if (points == 7)
            f.setPointSize(7);
        return QFontMetricsF(f, &printer).horizontalAdvance(text) * scale;
    };
    int fittingPages = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::vector<ReportCell> cells;
        for (int i = 0; i < 2; ++i)
            cells.push_back({header[i], toPoints(0, i * line, width), false, 0});
        auto addRow = [&](int top, const std::vector<std::string>& texts, bool values) {
            for (size_t col = 0; col < texts.size(); ++col) {
                if (texts[col].empty())
                    continue;
                size_t next = col + 1;
                while (next < texts.size() && texts[next].empty())
                    ++next;
                cells.push_back({QString::fromStdString(texts[col]),
                                 toPoints(borders[col] + line / 8, top, borders[next]),
                                 values && col > 0, static_cast<int>(col)});
            }
        };
        const int first = (page - 1) * rowsPerPage;
        addRow(3 * line, layout.Titles(), false);
        for (int r = first; r < std::min(first + rowsPerPage, layout.RowCount()); ++r) {
            std::vector<std::string> texts;
            for (int col = 0; col < layout.ColumnCount(); ++col)
                texts.push_back(layout.CellText(r, col));
            addRow(3 * line + (r - first + 1) * line, texts, true);
        }
        // The columns whose values all fit at seven points.
        std::set<int> fitting;
        for (int col = 1; col < layout.ColumnCount(); ++col)
            fitting.insert(col);
        for (const ReportCell& cell : cells)
            if (cell.value && advance(cell.text, 7) > cell.rect.width())
                fitting.erase(cell.column);
        std::vector<PdfWord> unread = PdfWords(pdf.toStdString(), page);
        // pdftotext's word boxes are as high as the ascent and descent of the font of their
        // first character: Latin or Chinese, whose heights at seven points the header's first
        // two words give.
        ASSERT_GE(unread.size(), 2u);
        ASSERT_EQ(unread[1].text, "Flow");
        const double sevenPoints[] = {unread[1].box.height(), unread[0].box.height()};
        auto pointsOf = [&](const PdfWord& w) {
            return 7 * w.box.height() / sevenPoints[w.text.front().unicode() < 0x80 ? 0 : 1];
        };
        std::map<int, std::pair<double, double>> sizes;  // the least and most of a column
        bool pageFits = fitting.size() + 1 == static_cast<size_t>(layout.ColumnCount());
        for (const ReportCell& cell : cells) {
            QStringList read;
            std::vector<PdfWord> words;
            for (auto it = unread.begin(); it != unread.end();) {
                if (!cell.rect.contains(it->box.center())) {
                    ++it;
                    continue;
                }
                read << it->text;
                words.push_back(*it);
                it = unread.erase(it);
            }
            const QString text = read.join(' ');
            const QString expected = cell.text.simplified();
            const bool fits = !cell.value ? advance(cell.text, 7) <= cell.rect.width()
                                          : fitting.count(cell.column) > 0;
            pageFits = pageFits && fits;
            if (text != expected) {
                const bool marks = cell.value && !text.isEmpty() && text.count('#') == text.size();
                const bool cut = !cell.value && text.endsWith(QStringLiteral("…")) &&
                                 expected.startsWith(text.chopped(1));
                EXPECT_TRUE(marks || cut)
                    << text.toStdString() << " for " << expected.toStdString();
                if (marks) {
                    EXPECT_GT(advance(cell.text, 6), cell.rect.width())
                        << "marks for " << expected.toStdString();
                }
            }
            for (const PdfWord& w : words) {
                EXPECT_GE(w.box.left(), cell.rect.left() - slack) << w.text.toStdString();
                EXPECT_LE(w.box.right(), cell.rect.right() + slack) << w.text.toStdString();
                const double points = pointsOf(w);
                EXPECT_GE(points, 6 - 0.05) << w.text.toStdString();
                EXPECT_LE(points, 7 + 0.05) << w.text.toStdString();
                if (fits) {
                    EXPECT_NEAR(points, 7, 0.05) << "as printed before: " << w.text.toStdString();
                }
                if (cell.value) {
                    auto& [least, most] =
                        sizes.try_emplace(cell.column, points, points).first->second;
                    least = std::min(least, points);
                    most = std::max(most, points);
                }
            }
            if (fits && !words.empty()) {
                EXPECT_NEAR(words.front().box.left(), cell.rect.left(), slack)
                    << "as printed before: " << expected.toStdString();
            }
        }
        for (const auto& [column, size] : sizes) {
            EXPECT_NEAR(size.first, size.second, 0.1) << "one size in column " << column;
            if (fitting.count(column) == 0) {
                EXPECT_LT(size.second, 7 - 0.05) << "shrunk column " << column;
            }
        }
        for (const PdfWord& w : unread)
            ADD_FAILURE() << "outside every cell: " << w.text.toStdString();
        fittingPages += pageFits ? 1 : 0;
    }
    // The hundredths of the first channel fill the first page on every paper.
    EXPECT_GT(fittingPages, 0);
}

INSTANTIATE_TEST_SUITE_P(ReportPrintTable, ReportPrintTable, testing::ValuesIn(ReportPrintCases()),
                         ReportPrintName);

// The preview shows the numbers as the printed pages fit them: smaller in the columns of the
// wide values, and "#" marks where they do not fit at six points.
TEST_F(ReportFixture, ThePreviewShowsTheNumbersAsTheyAreFitted) {
    constexpr int kDpi = 150;
    const QString path = dir.filePath("magnitudes.arf");
    ASSERT_TRUE(mkfixture::WriteBytes(path.toStdString(), MagnitudesReport(0)));
    CCumuShowView* view = OpenReport(path);
    ASSERT_NE(view, nullptr);
    const QString pdf = dir.filePath("fitted.pdf");
    const std::vector<QImage> shown = PreviewThenPrint(
        [view](bool preview) { view->OnCommand(preview ? cmd::kPrintPreview : cmd::kPrint); }, 3,
        pdf, kDpi);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(PdfText(pdf.toStdString()).find("####") != std::string::npos);
    for (int page = 1; page <= 3; ++page)
        ExpectPreviewShowsThePrintedPage(shown[page - 1], pdf.toStdString(), page, kDpi, 50);
}

// The report's cells look as the default delegate draws them, pixel for pixel: texts, colours,
// alignment, the selected row, the sums reaching over their row, and the elided texts of a
// column too narrow for them.
TEST_F(ReportFixture, CellsLookAsTheDefaultDelegateDrawsThem) {
    for (int type : {0, 5}) {
        SCOPED_TRACE(type);
        mkfixture::ReportSpec spec;
        spec.type = type;
        spec.capacity = spec.records = 60;
        CCumuShowView* view = OpenReport(WriteReport(spec, QString("cells%1.arf").arg(type)));
        ASSERT_NE(view, nullptr);
        view->OnStatistics();
        QTableView* table = view->Table();
        ASSERT_NE(qobject_cast<CReportCellDelegate*>(table->itemDelegate()), nullptr);
        // At the report's own widths every text fits its cell, so the delegate lays each out
        // once and elides none.
        const QAbstractItemModel* model = table->model();
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString text = model->index(r, c).data().toString();
                const int width = table->visualRect(model->index(r, c)).width();
                EXPECT_LE(table->fontMetrics().horizontalAdvance(text) + 2 * margin, width)
                    << text.toStdString() << " in column " << c;
            }
        }
        table->selectRow(2);
        table->setColumnWidth(2, 24);
        const QImage drawn = table->viewport()->grab().toImage();
        QStyledItemDelegate plain;
        table->setItemDelegate(&plain);
        const QImage expected = table->viewport()->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < expected.height(); y += 2)
            for (int x = 0; x < expected.width(); ++x)
                colours.insert(expected.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << "texts, grid, selection and background";
        EXPECT_TRUE(drawn == expected);
        table->setItemDelegate(nullptr);
    }
}

// The table shown, as the workbook reader prints it: the first column titled "日期" (which the
// daily report's table leaves untitled); the closing empty row is no sheet row.
std::string ShownTable(const QAbstractItemModel* model) {
    std::string text = "== sheet1\n";
    for (int r = -1; r < model->rowCount() - 1; ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString cell = r >= 0   ? model->index(r, c).data().toString()
                                 : c == 0 ? QStringLiteral("日期")
                                          : model->headerData(c, Qt::Horizontal).toString();
            text += (c ? "\t" : "") + (cell.isEmpty() ? "" : "s:" + cell.toStdString());
        }
        text += "\n";
    }
    return text;
}

TEST_F(ReportFixture, ExportWritesTheShownTableEveryTime) {
    mkfixture::ReportSpec spec;
    spec.type = 2;
    spec.device = "Line 1/2";
    spec.records = 12;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    view->OnStatistics();
    ExportTwice(view);
}

// New statistics of a daily report change its month columns; the export follows them.
TEST_F(ReportFixture, DailyExportFollowsTheNewMonthColumns) {
    mkfixture::ReportSpec spec;
    spec.type = 5;
    spec.device = "Line 1/2";
    spec.capacity = 80;
    spec.records = 70;
    CCumuShowView* view = OpenReport(WriteReport(spec));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->Table()->model();
    EXPECT_EQ(model->columnCount(), 1 + 3);  // 2026-01 to 2026-03
    view->StartDate()->setDate(QDate(2026, 2, 2));
    view->StartTime()->setTime(QTime(8, 0));
    view->OnStatistics();
    ASSERT_EQ(model->columnCount(), 1 + 2);  // from 1 February, the day 08:00 on the 2nd ends
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "2026-02");
    ExportTwice(view);
}

// The export through its button once, answering the file dialog with the name it proposes (in
// the folder of the report file, the last one opened); then twice more to the same file and once
// onto a full disk.
void ReportFixture::ExportTwice(CCumuShowView* view) {
    const QString path = dir.filePath("Line 1_2.xlsx");
    {
        CModalAnswers answers;
        answers.File(path);
        answers.Box(QMessageBox::Ok);
        view->ExportButton()->click();
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Proposed(), QStringList{path});
        EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("文件导出完成!")});
    }
    for (int round = 0; round < 2; ++round) {
        if (round > 0) {
            CModalAnswers answers;
            answers.Box(QMessageBox::Ok);
            EXPECT_TRUE(view->ExportWorkbook(path));
            EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("文件导出完成!")});
        }
        EXPECT_EQ(WorkbookText(path.toStdString()), ShownTable(view->Table()->model()));
    }
    // A disk that takes no more: the message, and the file written before stays.
    const std::string before = ReadText(path.toStdString());
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    {
        FileSizeLimit limit(512);
        EXPECT_FALSE(view->ExportWorkbook(path));
    }
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("建立文件失败，可能缺少Excel驱动!")});
    EXPECT_EQ(ReadText(path.toStdString()), before);
}

// A history view over a native file whose second channel is switched off.
struct TotalsFixture : ReportFixture {
    TotalsFixture() {
        spec.model = "RZK9HN3";
        spec.channels = 3;
        spec.records = 100;
        for (int i = 0; i < spec.channels; ++i)
            spec.channel.push_back(mkfixture::DefaultChannel(i));
        spec.channel[1].state = kChannelOff;
        spec.channel[2].name = "\xC1\xF7\xC1\xBF";  // 流量 in GBK
        spec.channel[2].total = 98765;
        path = dir.filePath("history.plr");
        EXPECT_TRUE(mkfixture::WriteNativeFile(path.toStdString(), spec));
        view = CHCView::OpenFile(path);
    }
    CQFile& File() { return dynamic_cast<CQFileSource*>(view->GetFile())->File(); }

    mkfixture::NativeSpec spec;
    QString path;
    std::unique_ptr<CHCView> view;
};

// The dialog is wide enough for its title with the device's name whole, and the window
// icon and the title-bar buttons beside it.
TEST_F(TotalsFixture, TheTitleWithTheDeviceFitsTheTitleBar) {
    CTitleKeeper keeper(QApplication::instance());
    spec.device = "BOILER-HOUSE-0003";
    ASSERT_TRUE(mkfixture::WriteNativeFile(path.toStdString(), spec));
    view = CHCView::OpenFile(path);
    ASSERT_TRUE(view->RunCommand(cmd::kCumulative));
    CCumuDlg* dialog = view->findChild<CCumuDlg*>();
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("累积流量报表    Dev:[BOILER-HOUSE-0003]"));
    EXPECT_GE(dialog->width(), CTitleKeeper::TitleWidth(*dialog));
}

TEST_F(TotalsFixture, EachCommandShowsAFreshDialog) {
    ASSERT_TRUE(view->IsCommandEnabled(cmd::kCumulative));
    ASSERT_TRUE(view->RunCommand(cmd::kCumulative));
    QPointer<CCumuDlg> first = view->findChild<CCumuDlg*>();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    first->List()->item(0, 2)->setText("stale");
    ASSERT_TRUE(view->RunCommand(cmd::kCumulative));
    EXPECT_TRUE(first.isNull());
    const auto dialogs = view->findChildren<CCumuDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    CCumuDlg* dialog = dialogs.front();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("累积流量报表    Dev:[Sample recorder]"));
    QTableWidget* list = dialog->List();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(1, 0)->text(), "2");
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("流量"));
    EXPECT_EQ(list->item(1, 2)->text(), "9876.5");
    EXPECT_NE(list->item(0, 2)->text(), "stale");
    QPointer<CCumuDlg> last = dialog;
    view.reset();
    EXPECT_TRUE(last.isNull()) << "the view takes its dialog along";
}

TEST_F(TotalsFixture, TheDataListShowsItsHistoryViewsDialog) {
    CQListView list;
    list.SetFile(view->GetFile());
    EXPECT_FALSE(list.IsCommandEnabled(cmd::kCumulative)) << "no history view behind it";
    list.SetHistoryOwner(view.get());
    ASSERT_TRUE(list.RunCommand(cmd::kCumulative));
    ASSERT_TRUE(list.RunCommand(cmd::kCumulative));
    const auto dialogs = view->findChildren<CCumuDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.front()->List()->rowCount(), 2);
}

TEST_F(TotalsFixture, RefreshRewritesTotalsAndRelistsChangedChannels) {
    CCumuDlg* dialog = CCumuDlg::ShowFresh(view.get(), &File());
    File().SetChannelTotal(2, 5);
    dialog->RefreshValues();
    EXPECT_EQ(dialog->List()->item(1, 2)->text(), "0.5");
    File().m_Chnl[1].nState = kChannelShown;
    dialog->RefreshValues();
    ASSERT_EQ(dialog->List()->rowCount(), 3);
    EXPECT_EQ(dialog->List()->item(2, 2)->text(), "0.5");
}

// In the Traditional Chinese interface the list shows the names in traditional characters; the
// copy keeps the stored ones.
TEST_F(TotalsFixture, TraditionalInterfaceListsConvertedNamesCopiesStoredOnes) {
    File().m_Chnl[0].szName[0] = '\0';
    std::memcpy(File().m_Chnl[0].szName, "\xCE\xC2\xB6\xC8", 5);  // 温度 in GBK
    SetInterfaceLanguage(2);
    CCumuDlg* dialog = CCumuDlg::ShowFresh(view.get(), &File());
    SetInterfaceLanguage(0);
    EXPECT_EQ(dialog->List()->item(0, 1)->text(), QStringLiteral("溫度"));
    dialog->OnCopy();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("1\t温度\t")));
}

TEST_F(TotalsFixture, CopyPutsTheListOnTheClipboard) {
    CCumuDlg* dialog = CCumuDlg::ShowFresh(view.get(), &File());
    dialog->OnCopy();
    // Channel 1 keeps its generated name and total (1004321 in tenths).
    const QString name0 = QString::fromStdString(GbkToUtf8(File().GetChannelName(0)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "1\t" + name0 + "\t100432.1\t\r\n2\t" + QStringLiteral("流量") + "\t9876.5\t\r\n");
}

TEST_F(ReportFixture, RealtimeTotalsOnlyWhileAcquiring) {
    CRCView realtime;
    EXPECT_FALSE(realtime.IsCommandEnabled(cmd::kRealtimeTotals));
    EXPECT_FALSE(realtime.RunCommand(cmd::kRealtimeTotals));
    EXPECT_EQ(realtime.findChild<CCumuDlg*>(), nullptr);
}

}  // namespace
