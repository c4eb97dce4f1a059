/*
 * Shows a cumulative report file as a table, computes its totals over a chosen range, exports them
 * to a workbook and prints them. OpenFile checks the file and hands it to LoadReport, which fills
 * the header fields and shows a first layout without channels. OnStatistics takes a new range from
 * the pickers and drops the cached layout; RangeLayout builds it again on demand for table, export
 * and print alike. The table model borrows its layout from this view, so a layout must be detached
 * from the model before it is destroyed.
 */
#include "reports/CCumuShowView.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "CKroApp.h"
#include "app/CommandIds.h"
#include "charts/PageLoop.h"
#include "charts/ValueText.h"
#include "datafile/CQFile.h"
#include "lang/LangText.h"
#include "platform/ProgramSettings.h"
#include "platform/TimeFormats.h"
#include "platform/qt/StoredText.h"
#include "reports/CDhExcel.h"
#include "reports/CReportCellDelegate.h"
#include "reports/CTimePickers.h"
#include "reports/ListPainter.h"
#include "reports/ReportPrintPage.h"
#include "reports/ReportRange.h"
#include "reports/ReportTextIds.h"
#include "reports/ReportWorkbook.h"

namespace {

using namespace cmd;

enum : uint32_t {
    kForm = 178,
    kDeviceLabel = 2001,
    kSettleLabel = 2002,
    kTypeLabel = 2003,
    kRangeLabel = 2004,
    kPeriodGroup = 2005,
    kStartLabel = 2006,
    kEndLabel = 2007,
    kStatisticsButton = 1115,
    kExportButton = 1116,
    kStartAfterEnd = 61249,
    kStartOutOfRange = 61250,
    kEndOutOfRange = 61251,
    kDateTitle = 61293,
    kHourTitle = 61294,
    kFirstTypeText = 61295,  // hourly, eight-hour, twelve-hour, daily and monthly
    kHoursTitle = 61299,
    kChannelTitle = 61300,
    kSumTitle = 61301,
    kFontFace = 61264,
    kCreateFailed = 61302,
    kExportDone = 61303,
};

constexpr int kMargin = 10;
// Beside a cell's margins: the grid line and the pixel fractions the text layout rounds up.
constexpr int kCellSlack = 4;
constexpr int kPrintFontPoints = 7;
constexpr int kPointsPerInch = 72;

// The texts are matched to the members of ReportTexts by position, so this order must follow the
// order of declaration there.
ReportTexts TextsOfLanguage() {
    auto text = [](uint32_t id) { return ResString(id).toStdString(); };
    return {text(kDateTitle), text(kHourTitle), text(kHoursTitle), text(kChannelTitle),
            text(kSumTitle)};
}

// Qt takes local time when no time zone is named, which is what the pickers show.
QDateTime ToQDateTime(int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t);
}

// The switch has no default branch, so a compiler can warn when a new error value gets no message.
// None gives an empty text.
QString RangeMessage(ReportRangeError error) {
    switch (error) {
        case ReportRangeError::StartAfterEnd:
            return ResString(kStartAfterEnd);
        case ReportRangeError::StartBeforeFile:
            return ResString(kStartOutOfRange);
        case ReportRangeError::EndAfterFile:
            return ResString(kEndOutOfRange);
        case ReportRangeError::None:
            break;
    }
    return {};
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumWidth(160);
    return edit;
}

}  // namespace

CCumuShowView::CCumuShowView(QWidget* parent)
    : QWidget(parent),
      m_device(ReadOnlyEdit(this)),
      m_settle(ReadOnlyEdit(this)),
      m_type(ReadOnlyEdit(this)),
      m_range(new QLabel(this)),
      m_startDate(new QDateEdit(this)),
      m_startTime(new QTimeEdit(this)),
      m_endDate(new QDateEdit(this)),
      m_endTime(new QTimeEdit(this)),
      m_statistics(new QPushButton(ResDialogText(kForm, kStatisticsButton), this)),
      m_export(new QPushButton(ResDialogText(kForm, kExportButton), this)),
      m_fields(new QWidget(this)),
      m_table(new QTableView(this)) {
    for (QDateEdit* date : {m_startDate, m_endDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(timefmt::kPickerDate);
        date->setMinimumWidth(120);
    }
    for (QTimeEdit* time : {m_startTime, m_endTime}) {
        time->setDisplayFormat(timefmt::kPickerTime);
        time->setMinimumWidth(100);
    }
    // Adding a widget to a layout moves it under the widget that owns the layout, so the labels
    // made without a parent are owned as well. The panel itself is in no layout; resizeEvent
    // places it and the table.
    auto* fields = new QGridLayout(m_fields);
    fields->addWidget(new QLabel(ResDialogText(kForm, kDeviceLabel)), 0, 0);
    fields->addWidget(m_device, 0, 1);
    fields->addWidget(new QLabel(ResDialogText(kForm, kSettleLabel)), 1, 0);
    fields->addWidget(m_settle, 1, 1);
    fields->addWidget(new QLabel(ResDialogText(kForm, kTypeLabel)), 2, 0);
    fields->addWidget(m_type, 2, 1);
    fields->addWidget(new QLabel(ResDialogText(kForm, kRangeLabel)), 0, 2, Qt::AlignTop);
    fields->addWidget(m_range, 0, 3, 3, 1, Qt::AlignTop);
    auto* group = new QGroupBox(ResDialogText(kForm, kPeriodGroup));
    auto* period = new QGridLayout(group);
    period->addWidget(new QLabel(ResDialogText(kForm, kStartLabel)), 0, 0);
    period->addWidget(m_startDate, 0, 1);
    period->addWidget(m_startTime, 0, 2);
    period->addWidget(new QLabel(ResDialogText(kForm, kEndLabel)), 1, 0);
    period->addWidget(m_endDate, 1, 1);
    period->addWidget(m_endTime, 1, 2);
    fields->addWidget(group, 0, 4, 3, 1);
    fields->addWidget(m_statistics, 0, 5);
    fields->addWidget(m_export, 1, 5);
    fields->setColumnStretch(6, 1);
    m_table->setModel(&m_model);
    // The table does not take ownership of a delegate, so the delegate is made its child to be
    // deleted with it.
    m_table->setItemDelegate(new CReportCellDelegate(m_table));
    m_table->setShowGrid(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_statistics, &QPushButton::clicked, this, &CCumuShowView::OnStatistics);
    connect(m_export, &QPushButton::clicked, this, &CCumuShowView::OnExcelExport);
}

CCumuShowView::~CCumuShowView() = default;

// A report file's model code has 'K' as its third and eleventh character. A file whose span
// holds more periods than it stores is damaged: its table would cost what its header claims.
// It is refused with nothing allowed over: a span that a backward clock change lengthened
// comes here already read back by the file to the periods its header says it holds.
std::unique_ptr<CCumuShowView> CCumuShowView::OpenFile(const QString& path, QString* /*reason*/) {
    auto file = std::make_unique<CQFile>();
    // Open comes first because the model code and the counts mean something only after it
    // succeeds. As an example of the last test, a span of 31 periods with 30 stored is refused,
    // while 30 with 30 passes. A refused file is released on return.
    if (!file->Open(QFile::encodeName(path).toStdString()) || file->m_szModel[2] != 'K' ||
        file->m_szModel[10] != 'K' || file->GetRecordCount() > file->GetStoredPeriods())
        return nullptr;
    auto view = std::make_unique<CCumuShowView>();
    view->LoadReport(std::move(file));
    return view;
}

// Takes ownership of the file. With null the view holds no report, and the statistics and export
// handlers return at once.
void CCumuShowView::LoadReport(std::unique_ptr<CQFile> file) {
    m_file = std::move(file);
    if (!m_file)
        return;
    const int64_t first = m_file->GetStartTime();
    const int64_t last = m_file->GetEndTime();
    m_range->setText(QString::fromStdString(FormatLocalTime(first, timefmt::kDateTimeDashed) +
                                            "\n" +
                                            FormatLocalTime(last, timefmt::kDateTimeDashed)));
    m_device->setText(StoredToQString(m_file->GetDeviceName()));
    m_columns.emplace(CReportLayout::ForFile(*m_file, TextsOfLanguage()));
    m_settle->setText(QString::fromStdString(
        FillNumbers(ResString(kHourTitle).toStdString(), {m_columns->SettleHour()})));
    // The numeric value of the kind is the offset from the first type text, so kind 2 reads string
    // 61297. Reordering the kinds would show the wrong names.
    m_type->setText(ResString(kFirstTypeText + static_cast<uint32_t>(m_columns->GetKind())));
    SetPickers(first, last);
    m_rangeStart = first;
    m_rangeEnd = last;
    // Built for zero channels and with a null where RangeLayout passes the file's totals, so
    // opening a report does not add up its channels.
    m_columns->Build(0, first, last, {first, nullptr});
    // A cached layout would belong to the former file or range; without it RangeLayout builds a
    // new one when it is next needed.
    m_layout.reset();
    ShowLayout(&*m_columns);
}

// The exact times are kept beside the pickers because PickedTime returns them while the pickers
// still show them. A displayed local time can stand for two moments, as in the hour repeated when
// clocks go back, so it could not always be turned back into the same value.
void CCumuShowView::SetPickers(int64_t start, int64_t end) {
    m_shownStart = start;
    m_shownEnd = end;
    m_startDate->setDate(ToQDateTime(start).date());
    m_startTime->setTime(ToQDateTime(start).time());
    m_endDate->setDate(ToQDateTime(end).date());
    m_endTime->setTime(ToQDateTime(end).time());
}

// Builds the layout with all channels on first use and keeps it until m_layout is reset, so
// statistics, export and printing of one range share one computation. Exporting or printing right
// after opening therefore computes the totals of the whole file, although the table still shows
// the layout without channels. The returned reference ends with the next reset.
const CReportLayout& CCumuShowView::RangeLayout() {
    if (!m_layout && m_file) {
        m_layout.emplace(CReportLayout::ForFile(*m_file, TextsOfLanguage()));
        m_layout->Build(m_file->GetChannelCount(), m_rangeStart, m_rangeEnd,
                        CReportLayout::TotalsOf(*m_file));
    }
    return m_layout ? *m_layout : *m_columns;
}

void CCumuShowView::OnStatistics() {
    if (!m_file)
        return;
    const int64_t start = PickedTime(m_startDate, m_startTime, m_shownStart);
    const int64_t end = PickedTime(m_endDate, m_endTime, m_shownEnd);
    const ReportRangeError error =
        CheckReportRange(start, end, m_file->GetStartTime(), m_file->GetEndTime());
    // The check runs before anything is changed: after a refusal the previous range, its layout
    // and the table all remain as they were.
    if (error != ReportRangeError::None) {
        QMessageBox::critical(nullptr, ResString(reportid::kCaption), RangeMessage(error));
        return;
    }
    m_rangeStart = start;
    m_rangeEnd = end;
    m_model.SetLayout(nullptr);  // the table lets go of the layout before it is replaced
    m_layout.reset();
    ShowLayout(&RangeLayout());
}

// The workbook replaces a file of the chosen name only when it is complete; any failure says
// so and leaves that file as it was.
void CCumuShowView::OnExcelExport() {
    if (!m_file)
        return;
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    const QString name = StoredToQString(SuggestedWorkbookName(m_file->GetDeviceName()));
    QFileDialog dialog(nullptr, "Excel Export", QDir(folder).filePath(name),
                       "Microsoft Excel Sheet(*.xlsx)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without an extension, so "report" becomes "report.xlsx".
    dialog.setDefaultSuffix("xlsx");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ExportWorkbook(dialog.selectedFiles().front());
}

bool CCumuShowView::ExportWorkbook(const QString& path) {
    CDhExcel excel;
    // The file is tested first, so RangeLayout is not reached without one; a missing file is then
    // reported like a failed write.
    if (!m_file || !WriteReportWorkbook(excel, QFile::encodeName(path).toStdString(), RangeLayout(),
                                        ResString(kDateTitle).toStdString())) {
        QMessageBox::critical(nullptr, ResString(reportid::kCaption), ResString(kCreateFailed));
        return false;
    }
    QMessageBox::information(nullptr, ResString(reportid::kCaption), ResString(kExportDone));
    return true;
}

namespace {

// Per value column the rows of its largest and its smallest value (-1 for none), found row by
// row; the sums that reach over their rows are left out.
std::vector<std::array<int, 2>> ExtremeRows(const CReportLayout& layout, bool spannedSums) {
    // Indexed by row, so that a sum row can be passed over without searching the list of sums for
    // each row.
    std::vector<bool> skipped(static_cast<size_t>(layout.RowCount()), false);
    if (spannedSums)
        for (int row : layout.SumRows())
            skipped[static_cast<size_t>(row)] = true;
    std::vector<std::array<int, 2>> rows(static_cast<size_t>(layout.ColumnCount()), {-1, -1});
    std::vector<std::array<ExactSum, 2>> values(rows.size());
    for (int row = 0; row < layout.RowCount(); ++row) {
        if (skipped[static_cast<size_t>(row)])
            continue;
        // Column 0 holds the row titles and has no values to compare, so its entry stays {-1, -1}.
        for (size_t column = 1; column < rows.size(); ++column) {
            ExactSum value = 0;
            if (!layout.CellValue(row, static_cast<int>(column), &value))
                continue;
            auto& [largest, smallest] = rows[column];
            // The first value found in a column becomes both largest and smallest. With 5, -120
            // and 30 in rows 0, 1 and 2 the result is {2, 1}. Strict comparison keeps the earlier
            // row among equal values.
            if (largest < 0 || value > values[column][0]) {
                largest = row;
                values[column][0] = value;
            }
            if (smallest < 0 || value < values[column][1]) {
                smallest = row;
                values[column][1] = value;
            }
        }
    }
    return rows;
}

}  // namespace

// A sum of the period reports reaches over the empty cells of its row.
void CCumuShowView::ShowLayout(const CReportLayout* layout) {
    // Spans are set on the table and not in the model, so those of the previous layout are removed
    // before other rows take their place.
    m_table->clearSpans();
    m_model.SetLayout(layout);
    // With two columns there is a single value column and nothing to reach over. With five, a sum
    // row keeps its title in column 0 and its sum covers columns 1 to 4.
    const bool spannedSums =
        layout->GetKind() != CReportLayout::Kind::Daily && layout->ColumnCount() > 2;
    const std::vector<int> needs = ColumnNeeds(*layout, spannedSums);
    // The layout's own width acts as a minimum: a column of 80 whose texts need 96 gets 96, and
    // one whose texts need 60 stays at 80.
    for (int c = 0; c < layout->ColumnCount(); ++c)
        m_table->setColumnWidth(c, std::max(layout->ColumnWidth(c), needs[static_cast<size_t>(c)]));
    if (spannedSums) {
        for (int row : layout->SumRows())
            m_table->setSpan(row, 1, 1, layout->ColumnCount() - 1);
    }
}

// The width each column needs for its title and its widest cell in the table's font. The
// first column's titles repeat from block to block, so each is measured once; a value column's
// widest text is that of its largest or its smallest value.
std::vector<int> CCumuShowView::ColumnNeeds(const CReportLayout& layout, bool spannedSums) const {
    QStyle* style = m_table->style();
    // Qt's styles inset an item's text on both sides by the focus frame margin plus one pixel.
    // With a margin of 2 this gives 2 * (2 + 1) + 4 = 10 pixels beside the text.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + kCellSlack;
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_table);
    const QFontMetrics cells(m_table->font());
    const QFontMetrics header(m_table->horizontalHeader()->font());
    auto cellNeed = [&](const std::string& text) {
        return cells.horizontalAdvance(QString::fromStdString(text)) + cellMargin;
    };
    // Starts with one entry per title and is then indexed by column, so the layout must supply at
    // least as many titles as it has columns.
    std::vector<int> needs;
    for (const std::string& title : layout.Titles())
        needs.push_back(header.horizontalAdvance(QString::fromStdString(title)) + headerMargin);
    std::unordered_set<std::string> rowTitles;
    // insert reports true only for a title not met before, so a repeated one costs a set lookup
    // instead of a text measurement.
    for (int row = 0; row < layout.RowCount(); ++row)
        if (std::string title = layout.CellText(row, 0); rowTitles.insert(title).second)
            needs[0] = std::max(needs[0], cellNeed(title));
    // At most two texts per value column are printed and measured, however many rows there are.
    // Spanned sums are left out because they have the width of several columns and would widen one
    // needlessly.
    const std::vector<std::array<int, 2>> extremes = ExtremeRows(layout, spannedSums);
    for (int column = 1; column < layout.ColumnCount(); ++column)
        for (const int row : extremes[static_cast<size_t>(column)])
            if (row >= 0)
                needs[static_cast<size_t>(column)] = std::max(
                    needs[static_cast<size_t>(column)], cellNeed(layout.CellText(row, column)));
    return needs;
}

void CCumuShowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel keeps the height it asks for and is never narrower than it asks for, so in a small
    // window it is cut off at the right instead of squeezed. With a view 800 by 600 and a panel
    // 110 high, the table is 780 wide and 493 high, ending 3 pixels below the view's lower edge.
    const int top = m_fields->sizeHint().height();
    m_fields->setGeometry(0, 0, std::max(width(), m_fields->sizeHint().width()), top);
    m_table->setGeometry(kMargin, top, width() - 2 * kMargin, height() + 3 - top);
}

// The plain and the standard print commands share one handler here, as do the two previews. False
// tells the caller that the command is not one of this view's.
bool CCumuShowView::OnCommand(uint32_t id) {
    switch (id) {
        case kPrint:
        case kStdPrint:
            OnPrint(false);
            return true;
        case kPrintPreview:
        case kStdPrintPreview:
            OnPrint(true);
            return true;
        default:
            return false;
    }
}

bool CCumuShowView::OnUpdateCommand(uint32_t id, CommandState& state) {
    if (id != kPrint && id != kStdPrint && id != kPrintPreview && id != kStdPrintPreview)
        return false;
    // Printing needs a loaded report: without a file RangeLayout falls back to m_columns, which
    // LoadReport fills only for a file that is not null.
    state.enabled = m_file != nullptr;
    return true;
}

void CCumuShowView::OnPrint(bool preview) {
    // The orientation is set before the pages are counted, because the count depends on the
    // printer's page height.
    CKroApp::SetPrintOrientation(2);
    QPrinter& printer = CKroApp::Printer();
    const int pages = RangeLayout().PageCount(ReportPrintRows(printer));
    // The painter callback asks RangeLayout again for each page. As the layout is cached, the
    // pages drawn come from the same layout that was counted.
    const PagePainter page = [this](QPainter& painter, const ChartRect& area, int number) {
        PrintReportPage(painter, area, number);
    };
    if (preview)
        PreviewPages(this, pages, page);
    else
        PrintWithDialog(this, pages, page);
}

// Prints all pages without a dialog, on the printer as the caller has set it up, orientation
// included. The result is the number of pages, or 0 when printing failed.
int CCumuShowView::PrintReport(QPrinter& printer) {
    const int pages = RangeLayout().PageCount(ReportPrintRows(printer));
    const bool printed =
        PrintPageRange(printer, 1, pages, [this](QPainter& painter, const ChartRect& area, int n) {
            PrintReportPage(painter, area, n);
        });
    return printed ? pages : 0;
}

namespace {

QFont ReportPrintFont() {
    QFont font(ResString(kFontFace));
    font.setPointSize(kPrintFontPoints);
    return font;
}

// The report's font height in device pixels, which the fitting starts from.
int ReportFontHeight(int dpi) {
    // Adding half the divisor rounds to the nearest pixel: at 100 dpi, 700 / 72 is 9.72, and (700
    // + 36) / 72 gives 10 where plain integer division would give 9.
    return (kPrintFontPoints * dpi + kPointsPerInch / 2) / kPointsPerInch;
}

// At the report's font height the report's own font; a value or caption fitted to its cell is
// smaller.
QFont ReportPrintFont(int height, int dpi) {
    // The starting height maps back to the font set in points, the one the line height is measured
    // with. Other heights are set in pixels, since they result from fitting a text to its cell.
    if (height == ReportFontHeight(dpi))
        return ReportPrintFont();
    QFont font(ResString(kFontFace));
    font.setPixelSize(height);
    return font;
}

// The printer's measure of the report's texts in its fonts.
ListRuler ReportRuler(QPaintDevice& device) {
    // Only the width measure is replaced; the rest of the printer's ruler is kept. The function
    // holds the device by reference, so the ruler must not outlive it. The face flag is ignored
    // because the report prints in a single face.
    ListRuler ruler = PrinterRuler(device);
    ruler.width = [&device](const std::string& text, int height, bool /*systemFace*/) {
        return QFontMetricsF(ReportPrintFont(height, device.logicalDpiX()), &device)
            .horizontalAdvance(QString::fromStdString(text));
    };
    return ruler;
}

// A printed line: one and a half of the font's.
int ReportPrintLine(const QFontMetrics& metrics) {
    // Whole-number arithmetic, multiplied before dividing: a font height of 15 gives a line of 22.
    return metrics.height() * 3 / 2;
}

}  // namespace

int CCumuShowView::ReportPrintRows(const QPrinter& printer) {
    // Measured with the printer's metrics and the same line rule as PrintReportPage. If the two
    // differed, the page count would not match the rows that a page really takes.
    return ReportRowsOnPage(ReportPrintLine(QFontMetrics(ReportPrintFont(), &printer)),
                            printer.height());
}

// A page: the header fields on two lines, then the column titles and as many whole rows as
// fit, each text at the size the page's layout fits it to.
void CCumuShowView::PrintReportPage(QPainter& painter, const ChartRect& area, int page) {
    // The font is set before the metrics are read, as the line height of the whole page comes from
    // it.
    painter.setFont(ReportPrintFont());
    const int line = ReportPrintLine(painter.fontMetrics());
    // The range printed is the one the totals were computed for, not what the pickers show, so a
    // picker change not yet confirmed by OnStatistics does not reach the paper.
    const std::vector<std::string> header = {
        (ResDialogText(kForm, kDeviceLabel) + ' ' + m_device->text() + "    " +
         ResDialogText(kForm, kSettleLabel) + ' ' + m_settle->text() + "    " +
         ResDialogText(kForm, kTypeLabel) + ' ' + m_type->text())
            .toStdString(),
        (ResDialogText(kForm, kRangeLabel) + ' ' +
         QString::fromStdString(FormatLocalTime(m_rangeStart, timefmt::kDateTime) + " - " +
                                FormatLocalTime(m_rangeEnd, timefmt::kDateTime)))
            .toStdString(),
    };
    QPaintDevice& device = *painter.device();
    const ReportPrintPage laid =
        LayReportPage(RangeLayout(), header, page, area.Width(), area.Height(), line,
                      ReportFontHeight(device.logicalDpiX()), ReportRuler(device));
    painter.setPen(QPen(Qt::black, 2));
    for (const ReportPrintText& text : laid.texts) {
        const ChartRect& r = text.rect;
        // Set anew for each text because a fitted text may have its own height, measured by the
        // same font function in ReportRuler.
        painter.setFont(ReportPrintFont(text.height, device.logicalDpiX()));
        painter.drawText(QRect(r.left, r.top, r.Width(), r.Height()), Qt::AlignVCenter,
                         QString::fromStdString(text.text));
    }
    // The extra line is the row of column titles. With the table's top at 60, 20 rows and a line
    // of 22, the bottom is 60 + 21 * 22 = 522.
    const int bottom = laid.top + (laid.rows + 1) * line;
    for (int x : laid.borders)
        painter.drawLine(x, laid.top, x, bottom);
    // Both ends are included, so 20 rows get 22 rules: above the titles, below them and below each
    // row. The last border serves as the table's right edge, so the page layout must supply at
    // least one.
    for (int r = 0; r <= laid.rows + 1; ++r)
        painter.drawLine(0, laid.top + r * line, laid.borders.back(), laid.top + r * line);
}
