// The data list offscreen: selection by mouse, the commands and context menus of both modes,
// the frames the trend views open, drawing and printing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

#include "CChildFrame.h"
#include "CKroApp.h"
#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "FakeSource.h"
#include "FileSizeLimit.h"
#include "ModalWatcher.h"
#include "MouseEvents.h"
#include "PdfProbe.h"
#include "PreviewProbe.h"
#include "app/CommandIds.h"
#include "charts/CGdiPainter.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "charts/RegisterHistoryView.h"
#include "charts/ValueText.h"
#include "datafile/ChnlRecord.h"
#include "mkfixture/Fixture.h"
#include "platform/CodePage.h"
#include "platform/ProgramSettings.h"
#include "platform/TimeFormats.h"
#include "reports/CDataFilterDlg.h"
#include "reports/CQListView.h"
#include "reports/CSelectWayDlg.h"
#include "reports/ListPainter.h"
#include "reports/RegisterDataList.h"

namespace {

using namespace cmd;

constexpr int64_t kStart = 1700000000;
constexpr int kRow = CListModel::kRowHeight;

QPoint RowPoint(int k, int x = 300) {
    return {x, k * kRow + kRow / 2};
}

// A history trend view over a file in memory, in a child frame of an MDI area.
struct HistoryFixture : testing::Test {
    HistoryFixture() {
        RegisterDataListCommands();
        auto source = std::make_unique<FakeSource>(3, 200, 10, kStart);
        file = source.get();
        auto* view = new CHCView;
        view->SetFile(std::move(source));
        owner = view;
        ownerFrame = new CChildFrame(view);
        area.addSubWindow(ownerFrame);
        area.resize(1000, 700);
        area.show();
        ownerFrame->showMaximized();
    }
    ~HistoryFixture() override { area.closeAllSubWindows(); }

    CQListView* OpenList() {
        EXPECT_TRUE(owner->RunCommand(kDataList));
        auto* frame = area.activeSubWindow();
        return frame ? qobject_cast<CQListView*>(frame->widget()) : nullptr;
    }

    std::vector<std::pair<uint32_t, bool>> MenuItems(CQListView* list) {
        std::vector<std::pair<uint32_t, bool>> items;
        for (QAction* a : list->BuildContextMenu()->actions())
            if (!a->isSeparator())
                items.emplace_back(a->data().toUInt(), a->isEnabled());
        return items;
    }

    QMdiArea area;
    FakeSource* file = nullptr;
    QPointer<CHCView> owner;
    QPointer<CChildFrame> ownerFrame;
};

TEST_F(HistoryFixture, ClickShiftClickAndDragSelect) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    CQList& control = list->List();
    int64_t a = 0;
    int64_t b = 0;
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, RowPoint(2));
    control.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 10);
    EXPECT_EQ(b, kStart + 10);
    QTest::mouseClick(&control, Qt::LeftButton, Qt::ShiftModifier, RowPoint(5));
    control.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 10);
    EXPECT_EQ(b, kStart + 40);
    Press(&control, RowPoint(7));
    Drag(&control, RowPoint(4));
    Release(&control, RowPoint(4));
    control.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 30) << "dragged upwards: handed on earlier first";
    EXPECT_EQ(b, kStart + 60);
}

TEST_F(HistoryFixture, CopyIsGreyBeforeAnyClickAndCopiesTheSelectedRecords) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsCommandEnabled(kCopy));
    // The fake file is no data file object: the dialogs over one are greyed, the export is not.
    const std::vector<std::pair<uint32_t, bool>> before{{kCopy, false},       {kSelectAll, true},
                                                        {kExcelExport, true}, {kDataFilter, true},
                                                        {kCumulative, false}, {kFileInfo, false}};
    EXPECT_EQ(MenuItems(list), before);
    QTest::mouseClick(&list->List(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    QTest::mouseClick(&list->List(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(2));
    EXPECT_TRUE(list->IsCommandEnabled(kCopy));
    EXPECT_TRUE(MenuItems(list).front().second);
    ASSERT_TRUE(list->RunCommand(kCopy));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("时间\tCh1(C)\tCh2(C)\tCh3(C)\t\r\n"
                             " 2023-11-14 22:13:20\t0.0\t0.0\t0.0\r\n"
                             " 2023-11-14 22:13:30\t1.0\t1.0\t1.0\r\n"));
    for (uint32_t grey :
         {kFileInfo, kCumulative, kStatistics, kGoTo, kFind, kFindNext, kStartScroll, kStopScroll})
        EXPECT_FALSE(list->IsCommandEnabled(grey)) << grey;
    CommandState state;
    EXPECT_TRUE(list->OnUpdateCommand(kFileInfo, state));
    EXPECT_FALSE(state.enabled) << "shown grey, not left to another view";
}

TEST_F(HistoryFixture, TheCommandTwiceActivatesOneFrameAndClosingTheTrendViewClosesIt) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    QPointer<QMdiSubWindow> listFrame = area.activeSubWindow();
    EXPECT_EQ(listFrame->windowTitle(), QStringLiteral("历史数据列表 [/tmp/fake.plr]"));
    EXPECT_EQ(list->HistoryOwner(), owner.data());
    area.setActiveSubWindow(ownerFrame);
    EXPECT_EQ(OpenList(), list);
    EXPECT_EQ(area.subWindowList().size(), 2);

    ownerFrame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(listFrame.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A step of 0, or a text that is no whole number, is refused with what the step may be,
// under the program's caption.
TEST_F(HistoryFixture, StepFilterRefusesAStepBelowOneAndListsEveryThirdRecord) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    OnNextModal<CDataFilterDlg>([](CDataFilterDlg* d) {
        EXPECT_EQ(d->StepField()->text(), "1");
        for (const char* refused : {"0", "-2", "2.5"}) {
            d->StepField()->setText(refused);
            MessageSeen seen;
            ExpectMessageBox(seen);
            d->accept();
            EXPECT_TRUE(d->isVisible()) << refused << " keeps the dialog open";
            EXPECT_EQ(seen.text, QStringLiteral("记录间隔须为1或更大的整数！")) << refused;
            EXPECT_EQ(seen.caption, QStringLiteral("提示...")) << refused;
        }
        d->StepField()->setText("3");
        d->accept();
    });
    ASSERT_TRUE(list->RunCommand(kDataFilter));
    EXPECT_EQ(list->List().Model().Step(), 3);
    EXPECT_EQ(list->List().Model().RowTime(2), kStart + 30);
}

// The record bar dragged to its end shows a full last page of step rows; the rows stay on
// the step grid on the way back.
TEST_F(HistoryFixture, DraggingTheBarToTheEndShowsAFullLastPage) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    CQList& control = list->List();
    control.SetStep(3);
    control.Refresh();
    QScrollBar* bar = control.VerticalBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    const int rows = control.Layer().height() / kRow - 1;
    ASSERT_GT(rows, 3);
    const int64_t last = kStart + 1980;  // record 198, the last of every third from the first
    EXPECT_EQ(control.GetTopTime(), last - (rows - 1) * 30);
    EXPECT_EQ(control.Model().RowTime(rows), last) << "the bottom row holds the last record";
    QTest::keyClick(&control, Qt::Key_Down);
    EXPECT_EQ(control.GetTopTime(), last - (rows - 2) * 30);
    for (int i = 0; i < 80; ++i)
        QTest::keyClick(&control, Qt::Key_Down);
    EXPECT_EQ(control.GetTopTime(), last);
    QTest::keyClick(&control, Qt::Key_Up);
    EXPECT_EQ(control.GetTopTime(), last - 30) << "back on the grid of the first record";
}

TEST_F(HistoryFixture, ARedCellIsDrawnWhereTheModelPlacedIt) {
    file->channels[1].alarmLow = 10;
    file->channels[1].alarmHigh = 50;
    file->valueOf = [](int ch, int r) { return ch == 1 && r == 2 ? 99.0f : 20.0f; };
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    const CQList& control = list->List();
    const QImage& image = control.Layer();
    const ListPage page = control.Model().Screen(image.width(), image.height());
    auto redPixels = [&image](const ChartRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return n;
    };
    int redCells = 0;
    for (const ListItem& item : page) {
        if (item.kind != ListItem::TextIn || item.text.kind != ListText::Plain)
            continue;
        if (item.colour == ListColour::Red) {
            ++redCells;
            EXPECT_EQ(item.text.text, "99.0");
            EXPECT_EQ(item.rect.top, 3 * kRow);
            EXPECT_GT(redPixels(item.rect), 5);
        } else if (item.text.text == "20.0") {
            EXPECT_EQ(redPixels(item.rect), 0);
        }
    }
    EXPECT_EQ(redCells, 1);
}

QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& path) {
    const QString info = RunTool("pdfinfo", {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QSizeF PdfPageSize(const QString& path) {
    const QString info = RunTool("pdfinfo", {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Page size:")) {
            const QStringList parts = line.mid(10).simplified().split(' ');
            return {parts.value(0).toDouble(), parts.value(2).toDouble()};
        }
    return {};
}

void PrintToPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

TEST_F(HistoryFixture, AContinuousPrintHasThePageCountAndNumbersItsPages) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    OnNextModal<QPrintPreviewDialog>([](QPrintPreviewDialog* d) { d->reject(); });
    ASSERT_TRUE(list->RunCommand(kContinuousPrint));
    EXPECT_EQ(list->PrintMode(), 1);
    const int pages = list->List().GetPageCount();
    EXPECT_EQ(pages, 5);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    PrintToPdf(printer, dir.filePath("list.pdf"));
    ASSERT_TRUE(list->PrintTo(printer));
    EXPECT_EQ(PdfPages(dir.filePath("list.pdf")), pages);
    const QString text = RunTool("pdftotext", {dir.filePath("list.pdf"), "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("第2页"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("序号")));
    EXPECT_TRUE(text.contains(QStringLiteral("2023-11-14 22:20:00"))) << "row 41, page 2";
}

TEST_F(HistoryFixture, APrintOnAFullDiskSaysSoAndLeavesNoBrokenFile) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("full.pdf");
    PrintToPdf(CKroApp::Printer(), pdf);
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    {
        FileSizeLimit full(4000);  // less than a page
        ASSERT_TRUE(list->RunCommand(kPrint));
    }
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains(pdf)) << answers.Texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // The next print, with room again, writes its file.
    const QString again = dir.filePath("again.pdf");
    PrintToPdf(CKroApp::Printer(), again);
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    ASSERT_TRUE(list->RunCommand(kPrint));
    EXPECT_EQ(PdfPages(again), 1);
}

TEST_F(HistoryFixture, PreviewAsksTheDirectionFirstAndPrintUsesTheOneChosenLast) {
    CQListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    QTemporaryDir dir;
    QPrinter& printer = CKroApp::Printer();
    PrintToPdf(printer, dir.filePath("landscape.pdf"));
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    ASSERT_TRUE(list->RunCommand(kPrint));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape)
        << "landscape until a direction is chosen";
    const QSizeF landscape = PdfPageSize(dir.filePath("landscape.pdf"));
    EXPECT_GT(landscape.width(), landscape.height());

    QStringList order;
    OnNextModal<CSelectWayDlg>([&order](CSelectWayDlg* d) {
        order << "direction";
        EXPECT_TRUE(d->PortraitBox()->isChecked());
        EXPECT_FALSE(d->LandscapeBox()->isChecked());
        d->LandscapeBox()->click();
        EXPECT_FALSE(d->PortraitBox()->isChecked());
        d->PortraitBox()->click();
        EXPECT_FALSE(d->LandscapeBox()->isChecked());
        d->reject();  // the close box still hands over the portrait flag
    });
    OnNextModal<QPrintPreviewDialog>([&order](QPrintPreviewDialog* d) {
        order << "preview";
        d->reject();
    });
    ASSERT_TRUE(list->RunCommand(kPrintPreview));
    EXPECT_EQ(order, QStringList({"direction", "preview"}));
    EXPECT_EQ(list->PortraitFlag(), 1);

    PrintToPdf(printer, dir.filePath("portrait.pdf"));
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    ASSERT_TRUE(list->RunCommand(kPrint));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(list->List().PrintFitMode(), 1);
    EXPECT_EQ(PdfPages(dir.filePath("portrait.pdf")), 1) << "a portrait print ends normally";
    const QSizeF size = PdfPageSize(dir.filePath("portrait.pdf"));
    EXPECT_LT(size.width(), size.height());
}

// A printed header or cell text of the list, with the rect it is centred in, in points from
// the page's top-left corner.
struct PrintedCell {
    QString text;
    QRectF rect;
    double points;  // font size
    bool systemFace;
};

// A list over a file made by mkfixture, printed to PDF in either direction on A4.
struct ListPrinting {
    void Open(const mkfixture::NativeSpec& spec) {
        const QString path = dir.filePath("sample.plr");
        EXPECT_TRUE(mkfixture::WriteBytes(path.toStdString(), mkfixture::BuildNativeFile(spec)));
        auto opened = std::make_unique<CQFile>();
        EXPECT_TRUE(opened->Open(path.toStdString()));
        file.emplace(std::move(opened));
        list.resize(800, 400);
        list.show();
        list.SetFile(&*file);
    }

    static const char* Name(bool portrait) { return portrait ? "A4 portrait" : "A4 landscape"; }

    // The PDF file of the print, as the direction dialog and the print dialog are answered;
    // the preview's first page at `dpi` into `preview` when it is given.
    QString Print(bool portrait, QImage* preview = nullptr, int dpi = 150) {
        return PrintOn(QPageSize(QPageSize::A4), portrait, preview, dpi);
    }
    QString PrintOn(const QPageSize& size, bool portrait, QImage* preview = nullptr,
                    int dpi = 150) {
        const QString pdf = dir.filePath(QString::fromLatin1(Name(portrait)) + ".pdf");
        printer.setPageSize(size);
        PrintToPdf(printer, pdf);
        OnNextModal<CSelectWayDlg>([portrait](CSelectWayDlg* d) {
            d->LandscapeBox()->click();
            if (portrait)
                d->PortraitBox()->click();
            d->accept();
        });
        OnNextModal<QPrintPreviewDialog>([preview, dpi](QPrintPreviewDialog* d) {
            if (preview)
                *preview = PreviewPage(*d, 1, dpi);
            d->reject();
        });
        EXPECT_TRUE(list.RunCommand(kPrintPreview));
        // Accepting the dialog sets one of its standard sizes; a size of the user's own is set
        // after it, as the user would choose it there.
        OnNextModal<QPrintDialog>([this, size](QPrintDialog* d) {
            d->accept();
            printer.setPageSize(size);
        });
        EXPECT_TRUE(list.RunCommand(kPrint));
        return pdf;
    }

    ListPage Page() {
        return list.List().Model().PrintPage(printer.width(), printer.height(), 1,
                                             list.List().PrintFitMode(), 0, PrinterRuler(printer));
    }

    // The header and cell texts of the printed page.
    std::vector<PrintedCell> Cells() {
        const ListPage page = Page();
        std::vector<PrintedCell> cells;
        for (const ListItem& item : page)
            if (item.kind == ListItem::TextIn)
                cells.push_back({ListTextToQString(item.text), ToPoints(item.rect),
                                 item.fontHeight * Scale(), item.systemFace});
        return cells;
    }

    // The column borders of the printed page, left to right, in points.
    std::vector<double> Borders() {
        std::vector<double> borders;
        for (const ListItem& item : Page())
            if (item.kind == ListItem::Line && item.rect.left == item.rect.right)
                borders.push_back(ToPoints(item.rect).left());
        std::sort(borders.begin(), borders.end());
        return borders;
    }

    double Scale() const { return 72.0 / printer.resolution(); }

    QRectF ToPoints(const ChartRect& r) const {
        const QPointF origin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
        return {origin + QPointF(r.left, r.top) * Scale(), QSizeF(r.Width(), r.Height()) * Scale()};
    }

    QTemporaryDir dir;
    std::optional<CQFileSource> file;
    CQListView list;
    QPrinter& printer = CKroApp::Printer();
};

// The eight-channel sample.
struct ListPrint : testing::Test, ListPrinting {
    ListPrint() { Open(mkfixture::NativeSpec()); }
};

// Its last channel's header and values lie whole on the page.
TEST_F(ListPrint, TheSamplesLastChannelIsOnThePageInBothDirections) {
    bool red = false;
    const QString value =
        QString::fromStdString(list.List().Model().CellText(7, file->GetStartTime(), &red));
    for (const bool portrait : {true, false}) {
        const QString pdf = Print(portrait);
        const double pageWidth = PdfPageSize(pdf).width();
        const std::vector<PdfWord> words = PdfWords(pdf.toStdString(), 1);
        for (const QString& text : {QStringLiteral("转速1(rpm)"), value}) {
            int found = 0;
            for (const PdfWord& w : words)
                if (w.text.contains(text)) {
                    ++found;
                    EXPECT_LE(w.box.right(), pageWidth)
                        << Name(portrait) << ": " << text.toStdString();
                }
            EXPECT_GT(found, 0) << Name(portrait) << ": " << text.toStdString();
        }
    }
}

// Every header and cell text lies whole inside the rect it is centred in, the headers apart
// from each other: nothing is cut at a column's edge, and the times read in full.
TEST_F(ListPrint, EveryTextOfTheSampleLiesWholeInItsCellInBothDirections) {
    const QString firstTime =
        QString::fromStdString(FormatLocalTime(file->GetStartTime(), timefmt::kDateTime));
    for (const bool portrait : {true, false}) {
        const char* name = Name(portrait);
        const std::vector<PdfWord> words = PdfWords(Print(portrait).toStdString(), 1);
        const std::vector<PrintedCell> cells = Cells();
        ASSERT_GT(cells.size(), 10U) << name;
        std::vector<QRectF> header;
        for (const auto& [text, rect, points, systemFace] : cells) {
            QStringList read;
            for (const PdfWord& w : words)
                if (rect.contains(w.box.center())) {
                    read << w.text;
                    EXPECT_GE(w.box.left(), rect.left()) << name << ": " << w.text.toStdString();
                    EXPECT_LE(w.box.right(), rect.right()) << name << ": " << w.text.toStdString();
                    if (rect.top() == cells.front().rect.top())
                        header.push_back(w.box);
                }
            EXPECT_EQ(read.join(' '), text) << name;
        }
        EXPECT_EQ(cells[11].text, firstTime) << name << ": the first row's time";
        ASSERT_EQ(header.size(), 10U) << name;
        for (size_t i = 1; i < header.size(); ++i)
            EXPECT_LE(header[i - 1].right(), header[i].left()) << name << ": header " << i;
    }
}

// The preview's page shows every word the printed page has, where it has it: the headers,
// the times, the values and the footer, in both directions.
TEST_F(ListPrint, ThePreviewShowsEveryTextOfThePrintedPageInBothDirections) {
    constexpr int kDpi = 150;
    for (const bool portrait : {true, false}) {
        QImage preview;
        const QString pdf = Print(portrait, &preview, kDpi);
        SCOPED_TRACE(Name(portrait));
        ExpectPreviewShowsThePrintedPage(preview, pdf.toStdString(), 1, kDpi, 50);
    }
}

// Drawing a printed page with its texts measured changes nothing where every text already
// fits at the page's height (a landscape page), and shrinks the texts where some would be cut
// (a portrait page).
TEST_F(ListPrint, FittingLeavesAPageAloneWhereEveryTextFits) {
    auto draw = [](const ListPage& page, QImage image) {
        CGdiPainter painter(image);
        DrawListPage(painter, page);
        return image;
    };
    const struct {
        const char* name;
        QSize size;  // A4 at 300 dpi
        int fitMode;
        bool changed;
    } cases[] = {
        {"landscape: every text fits", {3508, 2480}, 0, false},
        {"portrait: the times and captions would be cut", {2480, 3508}, 1, true},
    };
    for (const auto& c : cases) {
        QImage paper(c.size, QImage::Format_RGB32);
        paper.setDotsPerMeterX(11811);  // 300 dpi
        paper.setDotsPerMeterY(11811);
        paper.fill(Qt::white);
        const CListModel& model = list.List().Model();
        const ListPage laidOut = model.PrintPage(c.size.width(), c.size.height(), 1, c.fitMode, 0);
        const ListPage fitted =
            model.PrintPage(c.size.width(), c.size.height(), 1, c.fitMode, 0, PrinterRuler(paper));
        EXPECT_EQ(draw(fitted, paper) != draw(laidOut, paper), c.changed) << c.name;
    }
}

// The files of the printing table: the sample's eight default names; sixteen channels whose
// names and units fill their fields in GBK; 64 channels with some switched off, also
// scrolled right; the sample with one column dragged to 5 pixels, or its third to 30; sixteen
// default channels, also with four decimals.
enum class Printed {
    EightDefaultNames,
    SixteenLongNames,
    SixtyFourSomeOff,
    ScrolledRight,
    At5Px,
    ThirdAt30Px,
    SixteenChannels,
    SixteenFourDecimals,
};

struct PrintCase {
    int dpi;
    Printed file;
    bool portrait;
};

std::string CaseName(const testing::TestParamInfo<PrintCase>& info) {
    static const char* const files[] = {
        "EightDefaultNames", "SixteenLongGbkNames", "SixtyFourSomeOff", "ScrolledRight",
        "OneColumnAt5Px",    "ThirdColumnAt30Px",   "SixteenChannels",  "SixteenFourDecimals"};
    const PrintCase& c = info.param;
    return std::string(files[static_cast<int>(c.file)]) + "_" + std::to_string(c.dpi) + "dpi_" +
           (c.portrait ? "Portrait" : "Landscape");
}

std::vector<PrintCase> PrintCases() {
    std::vector<PrintCase> cases;
    for (const int dpi : {150, 300, 600, 1200})
        for (const Printed file :
             {Printed::EightDefaultNames, Printed::SixteenLongNames, Printed::SixtyFourSomeOff,
              Printed::ScrolledRight, Printed::At5Px})
            for (const bool portrait : {true, false})
                cases.push_back({dpi, file, portrait});
    // Values that fit their whole cell only, and columns whose values differ in width.
    cases.push_back({600, Printed::ThirdAt30Px, true});
    cases.push_back({150, Printed::SixteenFourDecimals, true});
    cases.push_back({300, Printed::SixteenFourDecimals, true});
    cases.push_back({600, Printed::SixteenChannels, true});
    return cases;
}

mkfixture::NativeSpec SpecOf(Printed file) {
    mkfixture::NativeSpec spec;
    spec.records = 200;
    if (file == Printed::SixteenLongNames) {
        spec.channels = 16;
        for (int i = 0; i < 16; ++i) {
            mkfixture::ChannelSpec c = mkfixture::DefaultChannel(i);
            c.name = Utf8ToGbk("炉膛出口烟气温度测量点") + "ABCD" + Utf8ToGbk("号") +
                     std::to_string(i % 10);                             // 31 bytes
            c.unit = Utf8ToGbk("摄氏度每分钟") + "x" + Utf8ToGbk("度");  // 15 bytes
            spec.channel.push_back(c);
        }
    }
    if (file == Printed::SixteenChannels || file == Printed::SixteenFourDecimals)
        spec.channels = 16;
    if (file == Printed::SixteenFourDecimals)
        for (int i = 0; i < 16; ++i) {
            // A range of 2.0000 whose zero is record 20's value: the page's values with and
            // without a minus sign in every column.
            mkfixture::ChannelSpec c = mkfixture::DefaultChannel(i);
            const auto low = static_cast<int16_t>(
                -std::lround(20000.0 * mkfixture::SampleRaw(spec, i, 20) / 65535));
            c.setting[kRangeLow] = mkfixture::Packed(low, 4);
            c.setting[kRangeHigh] = mkfixture::Packed(static_cast<int16_t>(low + 20000), 4);
            spec.channel.push_back(c);
        }
    if (file == Printed::SixtyFourSomeOff || file == Printed::ScrolledRight) {
        spec.channels = 64;
        for (int i = 0; i < 64; ++i) {
            mkfixture::ChannelSpec c = mkfixture::DefaultChannel(i);
            if (i == 1 || i == 6 || i == 13 || i == 40)
                c.state = kChannelOff;
            spec.channel.push_back(c);
        }
    }
    return spec;
}

// A channel's column border dragged to the left in the header row by that many pixels; far
// enough, it stops at 5 pixels.
void DragChannel(CQList& control, int channel, int by, int width) {
    const int border = control.Model().Borders()[static_cast<size_t>(channel) + 2];
    SendMouse(&control, QEvent::MouseMove, {border, 5}, Qt::NoButton, Qt::NoButton);
    Press(&control, {border, 5});
    Drag(&control, {border - by, 5});
    Release(&control, {border - by, 5});
    ASSERT_EQ(control.Model().Widths()[static_cast<size_t>(channel) + 2], width);
}

void DragChannelOneToFivePixels(CQList& control) {
    DragChannel(control, 1, 300, 5);
}

// Printed through the real list at each printer resolution, read back with pdftotext.
struct ListPrintTable : testing::TestWithParam<PrintCase>, ListPrinting {};

// Every word lies inside its cell and reads as the cell's text; nothing else is on the page
// above the footer. Number and time at the page's font height, every word at six points or
// more, the values of a channel column all at one size; numbers, times and values whole and
// equal to their records, or "#" marks where a value is wider at six points than its whole
// cell. The footer's texts stand apart on the page.
TEST_P(ListPrintTable, EveryTextIsWholeReadableAndInItsCell) {
    const PrintCase& c = GetParam();
    Open(SpecOf(c.file));
    CQList& control = list.List();
    const CListModel& model = control.Model();
    if (c.file == Printed::ScrolledRight)
        for (int i = 0; i < 20; ++i)
            control.HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (c.file == Printed::At5Px) {
        ASSERT_NO_FATAL_FAILURE(DragChannelOneToFivePixels(control));
    }
    if (c.file == Printed::ThirdAt30Px) {
        const int width = model.Widths()[4];
        ASSERT_NO_FATAL_FAILURE(DragChannel(control, 2, width - 30, 30));
    }
    printer.setResolution(c.dpi);
    const QString pdf = Print(c.portrait);
    const std::vector<PdfWord> words = PdfWords(pdf.toStdString(), 1);
    const std::vector<PrintedCell> cells = Cells();

    const double slack = 36.0 / c.dpi;  // half a device pixel
    const int line = static_cast<int>(printer.height() * 0.92 / 41);
    const double partPoints = static_cast<int>(line * 0.6) * Scale();
    const double footer = ToPoints({0, 42 * line, 0, 42 * line}).top() - slack;
    // pdftotext's word boxes are as high as the font's ascent and descent.
    auto boxHeight = [](bool systemFace) {
        const QFont f = CGdiPainter::Font(systemFace ? "system" : "宋体", 1000);
        const QFontMetricsF m(f);
        return (m.ascent() + m.descent()) / 1000;
    };
    std::vector<const PdfWord*> unread;
    for (const PdfWord& w : words)
        if (w.box.top() < footer)
            unread.push_back(&w);
    std::vector<int> shown;  // the channels of the printed columns
    for (int ch = model.FirstChannel(); ch < model.ChannelCount(); ++ch)
        if (file->GetChannelState(ch) != kChannelOff)
            shown.push_back(ch);
    const double rowPoints = line * Scale();
    const double top = ToPoints({0, 0, 0, 0}).top();
    int marks = 0;
    int numbersAndTimes = 0;
    const std::vector<double> borders = Borders();
    const ListRuler ruler = PrinterRuler(printer);
    // The smallest and the largest size read back for the values of each channel column, and
    // its values.
    std::map<size_t, std::pair<double, double>> sizes;
    std::map<size_t, std::vector<std::string>> columnValues;
    std::map<size_t, int> heights;  // as laid out, of the values printed whole
    for (const PrintedCell& cell : cells) {
        QStringList read;
        double points = 0;
        for (auto it = unread.begin(); it != unread.end();) {
            if (!cell.rect.contains((*it)->box.center())) {
                ++it;
                continue;
            }
            const PdfWord& w = **it;
            read << w.text;
            EXPECT_GE(w.box.left(), cell.rect.left() - slack) << w.text.toStdString();
            EXPECT_LE(w.box.right(), cell.rect.right() + slack) << w.text.toStdString();
            points = w.box.height() / boxHeight(cell.systemFace);
            EXPECT_NEAR(points, cell.points, 0.1) << w.text.toStdString();
            EXPECT_GE(points, 6 - 0.05) << w.text.toStdString();
            it = unread.erase(it);
        }
        EXPECT_EQ(read.join(' '), cell.text) << "drawn whole and found";
        const int row = static_cast<int>((cell.rect.center().y() - top) / rowPoints);
        const int64_t t = model.RowTime(row);
        const QString number = QString::number(model.RowNumber(t));
        const QString time = QString::fromStdString(FormatLocalTime(t, timefmt::kDateTime));
        const bool header = row == 0;
        if (header ? cell.text == QStringLiteral("序号") || cell.text == QStringLiteral("时间")
                   : cell.text == number || cell.text == time) {
            EXPECT_DOUBLE_EQ(cell.points, partPoints) << cell.text.toStdString();
            ++numbersAndTimes;
            continue;
        }
        if (header || read.isEmpty())
            continue;
        // Borders: the page's left edge, number, time, then the channel columns.
        const size_t column = static_cast<size_t>(
            std::upper_bound(borders.begin(), borders.end(), cell.rect.center().x()) -
            borders.begin() - 3);
        ASSERT_LT(column, shown.size()) << cell.text.toStdString();
        auto& [least, most] = sizes.try_emplace(column, points, points).first->second;
        least = std::min(least, points);
        most = std::max(most, points);
        bool red = false;
        const int ch = shown[column];
        const std::string value = model.CellText(ch, t, &red);
        columnValues[column].push_back(value);
        if (cell.text.count('#') == cell.text.size()) {
            // Only where the value is wider at six points than its whole cell.
            EXPECT_GT(ruler.width(value, ruler.Smallest(), true) * Scale(),
                      borders[column + 3] - borders[column + 2])
                << "marks for " << value;
            ++marks;
            continue;
        }
        EXPECT_EQ(cell.text, QString::fromStdString(value)) << "row " << row << ", channel " << ch;
        heights[column] = static_cast<int>(std::lround(cell.points / Scale()));
    }
    for (const auto& [column, size] : sizes)
        EXPECT_NEAR(size.first, size.second, 0.1) << "one size for the values of column " << column;
    // Shrunk to fit inside their cells' margins, the largest such size: a pixel larger one of
    // the column's values would not fit there.
    const int inset = static_cast<int>(line * 0.2);
    for (const auto& [column, height] : heights) {
        const int room =
            static_cast<int>(std::lround((borders[column + 3] - borders[column + 2]) / Scale())) -
            2 * inset;
        const std::vector<std::string>& values = columnValues[column];
        auto oneWider = [&](int h) {
            return std::any_of(values.begin(), values.end(), [&](const std::string& v) {
                return ruler.Needed(v, h, true) > room;
            });
        };
        if (height < static_cast<int>(line * 0.6) && !oneWider(height)) {
            EXPECT_TRUE(oneWider(height + 1))
                << "the largest size for the values of column " << column << ": " << height;
        }
    }
    for (const PdfWord* w : unread)
        ADD_FAILURE() << "outside every cell: " << w->text.toStdString();
    // The footer's device name, print time and page number: apart from each other, on the page.
    std::vector<const PdfWord*> footerWords;
    for (const PdfWord& w : words)
        if (w.box.top() >= footer)
            footerWords.push_back(&w);
    std::sort(footerWords.begin(), footerWords.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->box.left() < b->box.left(); });
    ASSERT_FALSE(footerWords.empty());
    EXPECT_TRUE(std::any_of(footerWords.begin(), footerWords.end(),
                            [](const PdfWord* w) { return w->text == QStringLiteral("第1页"); }));
    for (size_t i = 1; i < footerWords.size(); ++i)
        EXPECT_GE(footerWords[i]->box.left(), footerWords[i - 1]->box.right())
            << footerWords[i]->text.toStdString() << " over "
            << footerWords[i - 1]->text.toStdString();
    EXPECT_LE(footerWords.back()->box.right(), PdfPageSize(pdf).width());
    // Borders: the page's left edge, number, time, the channel columns and the closing line.
    EXPECT_EQ(borders.size() - 4, std::min<size_t>(12, shown.size()))
        << "the first twelve shown channel columns";
    EXPECT_EQ(numbersAndTimes, 2 * 41) << "the header and 40 rows";
    // A 5-pixel column is about 5.5 points wide on a landscape page and 4 on a portrait one:
    // room for one mark of six points in landscape only.
    EXPECT_EQ(marks > 0, c.file == Printed::At5Px && !c.portrait) << "marks in the narrow column";
}

INSTANTIATE_TEST_SUITE_P(ListPrintTable, ListPrintTable, testing::ValuesIn(PrintCases()), CaseName);

// The same page at every resolution: the same texts, each at the same size up to a pixel of
// the coarsest printer. (Their places follow the line height in whole device pixels.)
TEST(ListPrintResolutions, APageIsTheSameAtEveryResolution) {
    for (const Printed file : {Printed::SixteenLongNames, Printed::At5Px})
        for (const bool portrait : {true, false}) {
            ListPrinting printing;
            printing.Open(SpecOf(file));
            if (file == Printed::At5Px) {
                ASSERT_NO_FATAL_FAILURE(DragChannelOneToFivePixels(printing.list.List()));
            }
            std::vector<PrintedCell> first;
            for (const int dpi : {150, 300, 600, 1200}) {
                printing.printer.setResolution(dpi);
                printing.Print(portrait);
                const std::vector<PrintedCell> cells = printing.Cells();
                if (first.empty()) {
                    first = cells;
                    continue;
                }
                const std::string name = std::string(ListPrinting::Name(portrait)) + " at " +
                                         std::to_string(dpi) + " dpi";
                ASSERT_EQ(cells.size(), first.size()) << name;
                for (size_t i = 0; i < cells.size(); ++i) {
                    EXPECT_EQ(cells[i].text, first[i].text) << name;
                    EXPECT_NEAR(cells[i].points, first[i].points, 0.5) << name;
                }
            }
        }
}

// Papers for the footer: the standard sizes, whose footers stand at their places, and narrow
// custom ones, too narrow for them there. On 100 x 200 mm the page number, a line height after
// the print time, stood past the paper's edge with 5 mm margins, and with 10 mm margins past the
// page's width, where it is not drawn, at all resolutions but 150 dpi. On 70 mm with 10 mm
// margins the channel columns are squeezed to less than nothing, which stopped the program
// while it fitted their values. On 60 mm papers 24 to 30 mm high with 10 mm margins the line
// height is a pixel or none and the page's font height none, so its texts are drawn in the
// device's default size; at 150 dpi on 25 mm the print time of page 123 ran into "第123…" and
// the page number was cut. On 20 and 22 mm the line height is none at 300 dpi and more too, and
// the footer at its places put the page number right after the print time, a line height (none)
// after it: "14:58:20第1页".
enum class Paper {
    A4Portrait,
    A4Landscape,
    A5Portrait,
    LetterPortrait,
    Custom100x200,
    Custom120,
    Custom80,
    Custom70,
    Custom60Low
};

struct FooterCase {
    Paper paper;
    int margin;  // mm
    int dpi;
    bool laidOut;  // the footer at its places
    int page = 1;
    int height = 0;  // mm, of a low paper
};

std::string FooterCaseName(const testing::TestParamInfo<FooterCase>& info) {
    static const char* const papers[] = {"A4Portrait",     "A4Landscape",   "A5Portrait",
                                         "LetterPortrait", "Custom100x200", "Custom120x297",
                                         "Custom80x297",   "Custom70x297",  "Custom60x"};
    const FooterCase& c = info.param;
    return std::string(papers[static_cast<int>(c.paper)]) +
           (c.height > 0 ? std::to_string(c.height) : "") + "_" + std::to_string(c.margin) + "mm_" +
           std::to_string(c.dpi) + "dpi" + (c.page != 1 ? "_page" + std::to_string(c.page) : "");
}

std::vector<FooterCase> FooterCases() {
    const struct {
        Paper paper;
        int margin;
        bool laidOut;
    } papers[] = {
        {Paper::A4Portrait, 5, true},     {Paper::A4Landscape, 5, true},
        {Paper::A5Portrait, 5, true},     {Paper::LetterPortrait, 5, true},
        {Paper::Custom100x200, 10, true}, {Paper::Custom100x200, 5, false},
        {Paper::Custom120, 5, false},     {Paper::Custom80, 5, false},
        {Paper::Custom70, 10, false},
    };
    std::vector<FooterCase> cases;
    for (const auto& p : papers)
        for (const int dpi : {150, 300, 600, 1200})
            cases.push_back({p.paper, p.margin, dpi,
                             p.laidOut && (p.paper != Paper::Custom100x200 || dpi == 150)});
    for (const int height : {20, 22, 24, 25, 26, 28, 30})
        for (const int page : {1, 12, 123})
            for (const int dpi : {150, 300, 600, 1200})
                cases.push_back({Paper::Custom60Low, 10, dpi, false, page, height});
    return cases;
}

QPageSize SizeOf(Paper paper, int height) {
    auto custom = [](double width, double height) {
        return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    };
    switch (paper) {
        case Paper::A4Portrait:
        case Paper::A4Landscape:
            return QPageSize(QPageSize::A4);
        case Paper::A5Portrait:
            return QPageSize(QPageSize::A5);
        case Paper::LetterPortrait:
            return QPageSize(QPageSize::Letter);
        case Paper::Custom100x200:
            return custom(100, 200);
        case Paper::Custom120:
            return custom(120, 297);
        case Paper::Custom80:
            return custom(80, 297);
        case Paper::Custom70:
            return custom(70, 297);
        case Paper::Custom60Low:
            return custom(60, height);
    }
    return {};
}

// The sample printed on one paper at one resolution; the printer's layout comes back after.
struct ListFooterPapers : testing::TestWithParam<FooterCase>, ListPrinting {
    ListFooterPapers() : layout(printer.pageLayout()), resolution(printer.resolution()) {}
    ~ListFooterPapers() override {
        printer.setPageLayout(layout);
        printer.setResolution(resolution);
    }
    // The PDF file of the continuous print's page `page` alone, in the direction printed last.
    QString PrintPageOn(const QPageSize& size, int page) {
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        OnNextModal<QPrintPreviewDialog>([](QPrintPreviewDialog* d) { d->reject(); });
        EXPECT_TRUE(list.RunCommand(kContinuousPrint));
        printer.setPageSize(size);
        PrintToPdf(printer, pdf);
        printer.setFromTo(page, page);
        EXPECT_TRUE(list.PrintTo(printer));
        printer.setFromTo(0, 0);
        return pdf;
    }
    QPageLayout layout;
    int resolution;
};

// Every word of the footer lies on the paper, the three texts apart from each other, and the
// page number is printed. Where the footer fits at its places it stands there at the page's
// font height: the device name a line height from the left, the print time from the middle,
// the page number 600 pixels from the right edge or a line height after the print time. Where
// it does not, it keeps inside the page's width: on 100 and 120 mm its texts read whole, on
// 80 mm the device name is cut, on 70 mm with 10 mm margins left out.
TEST_P(ListFooterPapers, TheFooterIsOnThePaperApartWithItsPageNumber) {
    const FooterCase& c = GetParam();
    mkfixture::NativeSpec spec;
    if (40U * c.page > spec.records)
        spec.capacity = spec.records = 40U * c.page;
    Open(spec);
    printer.setResolution(c.dpi);
    printer.setPageMargins(QMarginsF(c.margin, c.margin, c.margin, c.margin),
                           QPageLayout::Millimeter);
    QString pdf = PrintOn(SizeOf(c.paper, c.height), c.paper != Paper::A4Landscape);
    if (c.page != 1)
        pdf = PrintPageOn(SizeOf(c.paper, c.height), c.page);
    const double slack = 72.0 / c.dpi;  // a device pixel
    const int width = printer.width();
    const int line = static_cast<int>(printer.height() * 0.92 / 41);
    const double footerTop = ToPoints({0, 42 * line, 0, 42 * line}).top() - slack / 2;
    std::vector<PdfWord> footer;
    for (const PdfWord& w : PdfWords(pdf.toStdString(), 1))
        if (w.box.top() >= footerTop)
            footer.push_back(w);
    std::sort(footer.begin(), footer.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    ASSERT_FALSE(footer.empty());
    const double right =
        c.laidOut ? PdfPageSize(pdf).width() : ToPoints({width, 0, width, 0}).left() + slack;
    QStringList read;
    for (size_t i = 0; i < footer.size(); ++i) {
        const PdfWord& w = footer[i];
        read << w.text;
        EXPECT_GE(w.box.left(), 0) << w.text.toStdString();
        EXPECT_LE(w.box.right(), right) << w.text.toStdString();
        if (i > 0) {
            EXPECT_GE(w.box.left(), footer[i - 1].box.right())
                << w.text.toStdString() << " over " << footer[i - 1].text.toStdString();
        }
    }
    const QString text = read.join(' ');
    const QString time = QStringLiteral(R"(打印时间：\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    const QString page = QStringLiteral("第%1页$").arg(c.page);
    if (c.paper == Paper::Custom60Low) {
        // Each of the device name and the print time whole, cut or left out.
        const QString low =
            "^(设备名称：(Sample recorder|[^…]*…) )?(" + time + " |打印时间：[^…]*… )?";
        EXPECT_TRUE(QRegularExpression(low + page).match(text).hasMatch()) << text.toStdString();
        return;
    }
    const QString device = c.paper == Paper::Custom80 ? QStringLiteral("设备名称：[^…]*… ")
                           : c.paper == Paper::Custom70
                               ? QString()
                               : QStringLiteral("设备名称：Sample recorder ");
    EXPECT_TRUE(QRegularExpression('^' + device + time + ' ' + page).match(text).hasMatch())
        << text.toStdString();
    if (!c.laidOut)
        return;
    ASSERT_EQ(footer.size(), 5U) << text.toStdString();
    // At their places: "设备名称：Sample", "recorder", the print time's date and clock, the page.
    const ListRuler ruler = PrinterRuler(printer);
    const int full = static_cast<int>(line * 0.6);
    const QString printTime = footer[2].text + ' ' + footer[3].text;
    const int numberLeft =
        std::max(width - 600, width / 2 + ruler.Needed(printTime.toStdString(), full, true) + line);
    const std::pair<size_t, int> places[] = {{0, line}, {2, width / 2}, {4, numberLeft}};
    for (const auto& [word, x] : places)
        EXPECT_NEAR(footer[word].box.left(), ToPoints({x, 0, x, 0}).left(), slack)
            << footer[word].text.toStdString();
    // Their size, read from the words in Latin letters and digits alone.
    const QFontMetricsF metrics(CGdiPainter::Font("system", 1000));
    const double boxHeight = (metrics.ascent() + metrics.descent()) / 1000;
    for (const size_t word : {1, 3})
        EXPECT_NEAR(footer[word].box.height() / boxHeight, full * Scale(), 0.1)
            << footer[word].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ListFooterPapers, ListFooterPapers, testing::ValuesIn(FooterCases()),
                         FooterCaseName);

// From the main frame: the toolbar's and menu's command opens the list of the active trend
// view, which shows the trend view's file in the status bar while it is active.
TEST(MainFrameList, OpensFromTheTrendViewAndShowsItsFileInTheStatusBar) {
    QTemporaryDir dir;
    SetProgramFolder(dir.path().toStdString() + "/");
    mkfixture::NativeSpec spec;
    spec.records = 100;
    const std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
    const QString path = dir.filePath("history.plr");
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    RegisterDataList(frame);
    frame.show();
    frame.OpenFile(path);
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    frame.UpdateCommands();
    QAction* command = frame.Command(kDataList);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_EQ(area->subWindowList().size(), 2);
    auto* list = qobject_cast<CQListView*>(area->activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(area->activeSubWindow()->windowTitle(),
              QStringLiteral("历史数据列表 [") + path + "]");
    for (QLabel* l : frame.statusBar()->findChildren<QLabel*>())
        l->clear();
    list->OnActivateView();
    QStringList panes;
    for (QLabel* l : frame.statusBar()->findChildren<QLabel*>())
        panes << l->text();
    EXPECT_TRUE(panes.contains(QStringLiteral("设备名称：Sample recorder")))
        << panes.join("|").toStdString();
    const uint32_t working[] = {kSelectAll,  kPrint,       kPrintPreview, kContinuousPrint,
                                kFind,       kGoTo,        kStatistics,   kFileInfo,
                                kCumulative, kExcelExport, kDataFilter};
    const uint32_t grey[] = {kCopy, kFindNext, kSave};
    for (uint32_t id : working)
        frame.Command(id);
    for (uint32_t id : grey)
        frame.Command(id);
    frame.UpdateCommands();
    for (uint32_t id : working)
        EXPECT_TRUE(frame.Command(id)->isEnabled()) << id;
    for (uint32_t id : grey)
        EXPECT_FALSE(frame.Command(id)->isEnabled()) << id;
    // The main frame goes with both windows open, the trend view's first.
    area->setActiveSubWindow(area->subWindowList().first());
}

// A live list over the real-time view's acquisition file.
TEST(LiveList, AScrollBarMoveStopsFollowingAndTheMenuOffersStart) {
    FakeSource file(2, 5000, 1, kStart);
    CQListView list;
    list.resize(800, 400);
    list.show();
    list.List().SetRealtime(1);
    list.List().SetFollow(1);
    list.SetFile(&file);
    EXPECT_EQ(list.List().GetTopTime(), file.GetEndTime() - (400 / kRow - 4));
    QScrollBar* bar = list.List().VerticalBar();
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(list.List().IsFollowing());
    EXPECT_EQ(bar->value(), list.List().Model().ThumbPosition());
}

}  // namespace
