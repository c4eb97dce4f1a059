/*
 * Shows the computed records of a chart source in a table and exports the same job to an .xlsx
 * workbook on a worker thread. The setters collect source, parameters and range in m_job;
 * OnShowResults walks them on the dialog's own thread, while OnExport starts the worker. Progress
 * and ExportEnded bring the worker's news back, and OnExportEnded joins it before another export
 * may start. m_exporting guards this cycle: while it is set, a second export, reject and a window
 * close have no effect.
 */
#include "reports/CListDataDlg.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "lang/LangText.h"
#include "platform/ProgramSettings.h"
#include "reports/CSterListModel.h"
#include "reports/SterWorkbook.h"

namespace {

constexpr uint32_t kDialog = 191;
constexpr uint32_t kList = 1143;
constexpr uint32_t kProgress = 1002;
constexpr uint32_t kShow = 1148;
constexpr uint32_t kExport = 1147;
constexpr uint32_t kCancel = 1145;
// Order matters: entry i titles column i, pairs with width i in kColumnWidths and fills
// m_job.columns[i].
constexpr uint32_t kColumnTitles[] = {61255, 61259, 61308, 61309};  // 序号, 时间, 温度, 结果
constexpr int kColumnWidths[] = {45, 150, 120, 120};
constexpr uint32_t kCreateFailed = 61302;  // "建立文件失败，可能缺少Excel驱动!"
constexpr uint32_t kExported = 61303;      // "文件导出完成!"
constexpr uint32_t kWorkbookName = 61310;  // "灭菌实验数据"
constexpr long kProgressSteps = 1000;      // progress signals an export sends at most

QPushButton* Button(uint32_t id, QWidget* parent) {
    auto* b = new QPushButton(ResDialogText(kDialog, id), parent);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    b->setAutoDefault(false);
    return b;
}

// The save dialog, on this thread; empty when the user cancels.
QString AskWorkbookPath() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    QFileDialog dialog(nullptr, "Excel Export",
                       QDir(folder).filePath(ResString(kWorkbookName) + ".xlsx"),
                       "Microsoft Excel Sheet(*.xlsx)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix, so run1 becomes run1.xlsx.
    dialog.setDefaultSuffix("xlsx");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace

CListDataDlg::CListDataDlg(QWidget* parent)
    : QDialog(parent),
      m_model(new CSterListModel(this)),
      m_list(new QTableView(this)),
      m_progress(new QProgressBar(this)),
      m_show(Button(kShow, this)),
      m_export(Button(kExport, this)),
      m_cancelButton(Button(kCancel, this)) {
    setWindowTitle(ResDialogText(kDialog, 0));
    QStringList titles;
    for (size_t i = 0; i < std::size(kColumnTitles); ++i) {
        titles << ResString(kColumnTitles[i]);
        // The export job gets the title in square brackets; the table header shows it plain.
        m_job.columns[i] = "[" + titles.back().toStdString() + "]";
    }
    m_model->SetTitles(titles);
    m_list->setModel(m_model);
    m_list->setObjectName(QString::number(kList));
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    // Widths follow setModel because a header without sections ignores them.
    for (int i = 0; i < static_cast<int>(std::size(kColumnWidths)); ++i)
        m_list->setColumnWidth(i, kColumnWidths[i]);
    m_progress->setObjectName(QString::number(kProgress));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_show);
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(520, 420);
    connect(m_show, &QPushButton::clicked, this, &CListDataDlg::OnShowResults);
    connect(m_export, &QPushButton::clicked, this, &CListDataDlg::OnExport);
    connect(m_cancelButton, &QPushButton::clicked, this, &CListDataDlg::OnCancel);
    connect(this, &CListDataDlg::Progress, m_progress, &QProgressBar::setValue);
    connect(this, &CListDataDlg::ExportEnded, this, &CListDataDlg::OnExportEnded);
}

// A worker still running (the dialog is torn down without closing) is cancelled first.
CListDataDlg::~CListDataDlg() {
    if (m_worker.Running())
        CancelEvent().Set();
    // The worker's callbacks capture this, so it must have finished before the members are
    // destroyed.
    m_worker.Wait();
}

// One event shared by all instances of the dialog, created on first use.
CCancelEvent& CListDataDlg::CancelEvent() {
    static CCancelEvent event;
    return event;
}

// A null file is ignored and the former source stays. Only the pointer is kept, here and in the
// worker's copy of the job, so the source has to outlive a running export.
void CListDataDlg::SetFile(const CChartSource* file) {
    if (file)
        m_job.source = file;
}

void CListDataDlg::SetParams(float td, float z, float trip) {
    m_job.params.td = td;
    m_job.params.z = z;
    m_job.params.trip = trip;
}

void CListDataDlg::SetRange(int64_t start, int64_t end) {
    m_job.start = start;
    m_job.end = end;
}

// Every press appends the run again, numbered from 1 with F from 0.
void CListDataDlg::OnShowResults() {
    // Equal ends pass; only a start after the end is turned away.
    if (!m_job.source || m_job.start > m_job.end)
        return;
    std::vector<SterRow> rows;
    rows.reserve(static_cast<size_t>(SterRecordCount(*m_job.source, m_job.start, m_job.end)));
    CSterRun::Walk(*m_job.source, m_job.params, m_job.start, m_job.end,
                   [&rows](const CSterRun::Record& r) {
                       // The size is read before the row is added, so the first record gets number
                       // 1.
                       rows.push_back(MakeSterRow(static_cast<long>(rows.size()) + 1, r));
                       return true;
                   });
    m_model->Append(std::move(rows));
    m_progress->setValue(0);
}

void CListDataDlg::OnExport() {
    if (m_exporting || !m_job.source)
        return;
    const QString path = AskWorkbookPath();
    if (path.isEmpty())
        return;
    const long count = SterRecordCount(*m_job.source, m_job.start, m_job.end);
    // For 5000 records top is 4999 and step is 5, so k = 0, 5, 10 are sent. For no records the
    // floors give top 0 and step 1, which keeps k % step from dividing by zero.
    const long top = std::max(count - 1, 0L);
    const long step = std::max(count / kProgressSteps, 1L);
    m_progress->setRange(0, static_cast<int>(top));
    // Set only once a path is chosen, so backing out of the save dialog leaves everything enabled.
    m_exporting = true;
    m_export->setEnabled(false);
    // The worker gets a copy of the job and reaches the dialog by queued signals only.
    m_worker.Start(
        m_job, QFile::encodeName(path).toStdString(), CancelEvent(),
        [this, top, step](long k) {
            // A k past top is sent whatever the step and clamped: with 5000 records, k = 5000
            // shows as 4999, the full bar.
            if (k % step == 0 || k > top)
                emit Progress(static_cast<int>(std::min(k, top)));
        },
        [this](SterExportResult result) { emit ExportEnded(static_cast<int>(result)); });
}

void CListDataDlg::OnExportEnded(int result) {
    // The worker emits this signal itself and may still be returning, so it is joined before the
    // flag and button allow a new Start.
    m_worker.Wait();
    m_exporting = false;
    m_export->setEnabled(true);
    m_progress->setValue(0);
    const auto outcome = static_cast<SterExportResult>(result);
    // A cancelled export ends without a message box.
    if (outcome == SterExportResult::Cancelled)
        return;
    const bool done = outcome == SterExportResult::Done;
    QMessageBox box(done ? QMessageBox::Information : QMessageBox::Critical,
                    ResString(res::kNoticeCaption), ResString(done ? kExported : kCreateFailed),
                    QMessageBox::Ok, this);
    box.exec();
}

// Esc arrives here too, so during an export it leaves the dialog open.
void CListDataDlg::reject() {
    if (!m_exporting)
        QDialog::reject();
}

// The window's close button takes this path; an ignored event keeps the dialog open until
// OnExportEnded clears the flag.
void CListDataDlg::closeEvent(QCloseEvent* event) {
    if (m_exporting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
