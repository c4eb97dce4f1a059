/*
 * Shows peak, valley and mean for each channel of a file over a chosen time span. SetFile must
 * come first: it keeps the file, sets the two pickers and builds one table row per channel.
 * OnStatistics checks the picked span, computes and writes the figures into those rows, and
 * OnCopyAll sends the table's figures to the clipboard. The table is thus the store for the
 * results, and without a file both actions return at once.
 */
#include "reports/CStatDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include "lang/LangText.h"
#include "platform/CodePage.h"
#include "platform/qt/StoredText.h"
#include "reports/CTimePickers.h"
#include "reports/DialogSupport.h"
#include "reports/DialogTimes.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kListId = 1086;
constexpr int kProgressId = 1087;
constexpr int kSpanId = 1004;
constexpr int kComputeId = 1083;
constexpr int kCopyId = 1084;
constexpr int kSaveAsId = 1085;
constexpr int kSpanLabelId = 3001;
constexpr int kStartLabelId = 3002;
constexpr int kEndLabelId = 3003;
// Heading ids in column order, used for both the table header and the copied text. The cell
// columns written in SetFile and OnStatistics have to follow the same order.
constexpr uint32_t kTitles[5] = {reportid::kColumnNumber, reportid::kColumnChannel,
                                 reportid::kColumnPeak, reportid::kColumnValley,
                                 reportid::kColumnMean};
constexpr int kWidths[5] = {42, 100, 60, 60, 60};

QString Text(int control) {
    return ResDialogText(CStatDlg::kDialog, control);
}

}  // namespace

CStatDlg::CStatDlg(QWidget* parent)
    : QDialog(parent),
      m_list(Named(new QTableWidget(this), kListId)),
      m_progress(Named(new QProgressBar(this), kProgressId)),
      m_start(new CTimePickers(this, 1052, 1053)),
      m_end(new CTimePickers(this, 1054, 1055)),
      m_span(Named(new QLabel(this), kSpanId)) {
    setWindowTitle(Text(0));
    m_list->setColumnCount(5);
    QStringList titles;
    for (int column = 0; column < 5; ++column) {
        titles << ResString(kTitles[column]);
        m_list->setColumnWidth(column, kWidths[column]);
    }
    m_list->setHorizontalHeaderLabels(titles);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are read-only because OnCopyAll reads the figures back from them; an edited cell would
    // end up in the copied text.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    auto* compute = Named(new QPushButton(Text(kComputeId), this), kComputeId);
    auto* copy = Named(new QPushButton(Text(kCopyId), this), kCopyId);
    auto* saveAs = Named(new QPushButton(Text(kSaveAsId), this), kSaveAsId);
    auto* close = Named(new QPushButton(Text(2), this), 2);
    saveAs->hide();
    saveAs->setEnabled(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Text(kSpanLabelId), this), 0, 0);
    layout->addWidget(m_span, 0, 1, 1, 2);
    layout->addWidget(new QLabel(Text(kStartLabelId), this), 1, 0);
    layout->addWidget(m_start->DatePicker(), 1, 1);
    layout->addWidget(m_start->TimePicker(), 1, 2);
    layout->addWidget(compute, 1, 3);
    layout->addWidget(new QLabel(Text(kEndLabelId), this), 2, 0);
    layout->addWidget(m_end->DatePicker(), 2, 1);
    layout->addWidget(m_end->TimePicker(), 2, 2);
    layout->addWidget(copy, 2, 3);
    layout->addWidget(m_list, 3, 0, 1, 4);
    layout->addWidget(m_progress, 4, 0, 1, 3);
    layout->addWidget(close, 4, 3);
    resize(480, 400);
    connect(compute, &QPushButton::clicked, this, &CStatDlg::OnStatistics);
    connect(copy, &QPushButton::clicked, this, &CStatDlg::OnCopyAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CStatDlg::~CStatDlg() = default;

// The pointer is kept for OnStatistics and OnCopyAll, so the file has to stay alive until another
// SetFile call or the end of the dialog. Null empties the table but leaves the span text and the
// pickers as they were.
void CStatDlg::SetFile(CQFile* file) {
    m_file = file;
    m_list->setRowCount(0);
    if (!file)
        return;
    m_span->setText(FileSpanText(*file));
    m_end->SetTime(file->GetEndTime());
    // The default span is the last 3600 seconds of the file: an end time of 10000 gives a start of
    // 6400.
    m_start->SetTime(file->GetEndTime() - 3600);
    for (int ch = 0; ch < file->GetChannelCount(); ++ch) {
        m_list->insertRow(ch);
        m_list->setItem(ch, 0, new QTableWidgetItem(QString::number(ch + 1)));
        m_list->setItem(ch, 1, new QTableWidgetItem(StoredToQString(file->GetChannelName(ch))));
        // QTableWidget returns null for a cell that was never set. Creating the three empty figure
        // cells here lets OnStatistics and OnCopyAll call item() on columns 2 to 4 without a null
        // check.
        for (int column = 2; column < 5; ++column)
            m_list->setItem(ch, column, new QTableWidgetItem);
    }
}

void CStatDlg::OnStatistics() {
    if (!m_file)
        return;
    const int64_t start = m_start->GetTime();
    const int64_t end = m_end->GetTime();
    // A nonzero result is the text id of the reason for refusal and goes straight to the message
    // box. The figures from an earlier run then stay in the table.
    if (const uint32_t refused =
            CheckDialogRange(start, end, m_file->GetStartTime(), m_file->GetEndTime())) {
        ShowReportMessage(nullptr, refused, QMessageBox::Critical);
        return;
    }
    m_progress->setValue(0);
    const auto statistics = ComputeStatistics(
        *m_file, start, end, [this](int percent) { m_progress->setValue(percent); });
    const std::vector<StatisticsRow> rows = StatisticsTexts(*m_file, statistics);
    // Stops at the shorter of the computed rows and the table rows, because item() gives null
    // beyond the last row.
    for (int ch = 0; ch < static_cast<int>(rows.size()) && ch < m_list->rowCount(); ++ch) {
        const StatisticsRow& row = rows[static_cast<size_t>(ch)];
        m_list->item(ch, 2)->setText(QString::fromStdString(row.peak));
        m_list->item(ch, 3)->setText(QString::fromStdString(row.valley));
        m_list->item(ch, 4)->setText(QString::fromStdString(row.mean));
    }
}

// Copies what the table shows and computes nothing. Before the first run the figures are empty
// strings, and after the pickers change they still belong to the last computed span.
void CStatDlg::OnCopyAll() {
    QClipboard* clipboard = QApplication::clipboard();
    if (!m_file || !clipboard)
        return;
    std::array<std::string, 5> titles;
    for (size_t column = 0; column < titles.size(); ++column)
        titles[column] = ResString(kTitles[column]).toStdString();
    // Channel names as stored in the file, whatever the interface language.
    std::vector<std::string> names;
    std::vector<StatisticsRow> rows;
    for (int ch = 0; ch < m_file->GetChannelCount(); ++ch) {
        names.push_back(GbkToUtf8(m_file->GetChannelName(ch)));
        rows.push_back({m_list->item(ch, 2)->text().toStdString(),
                        m_list->item(ch, 3)->text().toStdString(),
                        m_list->item(ch, 4)->text().toStdString()});
    }
    clipboard->setText(QString::fromStdString(StatisticsCopyText(titles, names, rows)));
}
