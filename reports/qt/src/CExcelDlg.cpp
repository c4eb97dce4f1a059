/*
 * Exports a chosen time range of a chart file to an Excel workbook. SetFile supplies the file and
 * its range; OnExport then checks the range and step, asks for a file name, builds a plan and
 * starts the worker. The worker's callbacks post OnProgress and OnFinished back to the dialog.
 * From the start until OnFinished, m_busy bars a second export and keeps the dialog open, while
 * the cancel button sets the cancel event instead of closing.
 */
#include "reports/CExcelDlg.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "charts/CChartSource.h"
#include "charts/ValueText.h"
#include "platform/ProgramSettings.h"
#include "platform/TimeFormats.h"
#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"
#include "reports/CTimePickers.h"

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QDateTime LocalTime(int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t);
}

// The bar counts in int while rows are 64-bit, so the value is limited: 3000000000 becomes
// 2147483647 and a negative count becomes 0.
int ProgressValue(int64_t n) {
    return static_cast<int>(std::clamp<int64_t>(n, 0, INT_MAX));
}

}  // namespace

CExcelDlg::CExcelDlg(const Texts& texts, int language, bool chinese, CCancelEvent& cancel)
    : m_texts(texts), m_language(language), m_chinese(chinese), m_cancel(cancel) {
    BuildControls();
}

// A running job is told to stop first, which shortens the wait. The wait itself is needed because
// the job's callbacks use members of this dialog.
CExcelDlg::~CExcelDlg() {
    if (m_worker.Running())
        m_cancel.Set();
    m_worker.Wait();
}

void CExcelDlg::BuildControls() {
    setWindowTitle(Text(m_texts.caption));
    m_startDate = new QDateEdit(this);
    m_startTime = new QTimeEdit(this);
    m_endDate = new QDateEdit(this);
    m_endTime = new QTimeEdit(this);
    for (QDateEdit* date : {m_startDate, m_endDate})
        date->setDisplayFormat(timefmt::kPickerDate);
    for (QTimeEdit* time : {m_startTime, m_endTime})
        time->setDisplayFormat(timefmt::kPickerTime);
    m_export = new QPushButton(Text(m_texts.exportButton), this);
    auto* cancel = new QPushButton(Text(m_texts.cancelButton), this);
    auto* toStart = new QPushButton("|<-", this);
    auto* toEnd = new QPushButton("->|", this);
    m_rangeText = new QLabel(Text(m_texts.rangeLabel), this);
    m_step = new QLineEdit("1", this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_export->setDefault(true);
    // Names for tests and accessibility tools.
    m_export->setObjectName("export");
    cancel->setObjectName("cancel");
    toStart->setObjectName("fileStart");
    toEnd->setObjectName("fileEnd");
    m_rangeText->setObjectName("rangeText");
    m_step->setObjectName("step");
    m_progress->setObjectName("progress");

    auto* group = new QGroupBox(Text(m_texts.group), this);
    auto* pickers = new QGridLayout(group);
    pickers->addWidget(new QLabel(Text(m_texts.startLabel), group), 0, 0);
    pickers->addWidget(m_startDate, 0, 1);
    pickers->addWidget(m_startTime, 0, 2);
    pickers->addWidget(toStart, 0, 3);
    pickers->addWidget(new QLabel(Text(m_texts.endLabel), group), 1, 0);
    pickers->addWidget(m_endDate, 1, 1);
    pickers->addWidget(m_endTime, 1, 2);
    pickers->addWidget(toEnd, 1, 3);
    pickers->addWidget(m_rangeText, 2, 0, 1, 4);
    auto* step = new QHBoxLayout;
    step->addWidget(new QLabel(Text(m_texts.stepBefore), this));
    step->addWidget(m_step);
    step->addWidget(new QLabel(Text(m_texts.stepAfter), this));
    step->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(step);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_export, &QPushButton::clicked, this, &CExcelDlg::OnExport);
    connect(cancel, &QPushButton::clicked, this, &CExcelDlg::OnCancel);
    connect(toStart, &QPushButton::clicked, this, &CExcelDlg::OnFileStart);
    connect(toEnd, &QPushButton::clicked, this, &CExcelDlg::OnFileEnd);
}

// A null file is ignored and the earlier one stays. The pointer is kept, and an export reads
// through it, so the file must stay alive while the dialog can use it.
void CExcelDlg::SetFile(const CChartSource* file) {
    if (!file)
        return;
    m_file = file;
    const int64_t start = file->GetStartTime();
    const int64_t end = file->GetEndTime();
    ShowRange(start, end);
    m_rangeText->setText(Text(m_texts.rangeLabel) +
                         QString::fromStdString(FormatLocalTime(start, timefmt::kDateTime) + "\n" +
                                                std::string(10, ' ') +
                                                FormatLocalTime(end, timefmt::kDateTime)));
}

// The range is not compared with the file here; CheckRange does that when the export starts.
void CExcelDlg::SetRange(int64_t start, int64_t end) {
    ShowRange(start, end);
}

void CExcelDlg::ShowRange(int64_t start, int64_t end) {
    ShowStart(start);
    ShowEnd(end);
}

// The time is kept beside the fields because PickedTime gets both the fields and the time last
// shown in them.
void CExcelDlg::ShowStart(int64_t t) {
    m_shownStart = t;
    m_startDate->setDate(LocalTime(t).date());
    m_startTime->setTime(LocalTime(t).time());
}

void CExcelDlg::ShowEnd(int64_t t) {
    m_shownEnd = t;
    m_endDate->setDate(LocalTime(t).date());
    m_endTime->setTime(LocalTime(t).time());
}

int64_t CExcelDlg::StartTime() const {
    return PickedTime(m_startDate, m_startTime, m_shownStart);
}

int64_t CExcelDlg::EndTime() const {
    return PickedTime(m_endDate, m_endTime, m_shownEnd);
}

void CExcelDlg::OnFileStart() {
    if (m_file)
        ShowStart(m_file->GetStartTime());
}

void CExcelDlg::OnFileEnd() {
    if (m_file)
        ShowEnd(m_file->GetEndTime());
}

// While an export runs the cancel button stops it; otherwise it closes the dialog, as Escape
// does.
void CExcelDlg::OnCancel() {
    if (m_busy)
        m_cancel.Set();
    else
        reject();
}

// Needs m_file, which OnExport tests first. The first rule broken picks the message, and the
// limits themselves are allowed. For a file from 1000 to 2000, 1500 to 1500 passes, 900 to 1500 is
// out of start, and 1500 to 2100 is out of end.
bool CExcelDlg::CheckRange(int64_t start, int64_t end) {
    const char* refusal = start > end                      ? m_texts.startAfterEnd
                          : start < m_file->GetStartTime() ? m_texts.outOfStart
                          : end > m_file->GetEndTime()     ? m_texts.outOfEnd
                                                           : nullptr;
    if (refusal)
        Message(refusal);
    return refusal == nullptr;
}

void CExcelDlg::OnExport() {
    if (!m_file || m_busy)
        return;
    const int64_t start = StartTime();
    const int64_t end = EndTime();
    if (!CheckRange(start, end))
        return;
    bool number = false;
    const int step = m_step->text().trimmed().toInt(&number);
    // Texts such as "abc" or "1.5" leave number false, and 0 fails the second test. A file whose
    // own interval is below 1 is refused with the same message.
    if (!number || step < 1 || m_file->GetInterval() < 1) {
        Message(m_texts.badStep);
        return;
    }
    // Asked once the other input has passed, so no name is chosen for an export that would be
    // refused. An empty path means the user cancelled, and nothing has changed yet.
    const QString path = AskFileName();
    if (path.isEmpty())
        return;
    // The plan is moved into the job below, so the progress range must be taken from it before
    // that.
    ExcelExportPlan plan = CExcelExportJob::MakePlan(*m_file, m_language, m_chinese, start, end,
                                                     step, QFile::encodeName(path).toStdString());
    // A range of 0 would turn the bar into a busy indicator.
    m_progress->setRange(0, std::max(1, ProgressValue(CExcelExportJob::ProgressRange(plan))));
    m_progress->setValue(0);
    m_busy = true;
    m_export->setEnabled(false);
    // Both callbacks only queue a call, because widgets may be used only in the thread of the
    // dialog. With this as the context object, Qt drops calls still queued when the dialog is
    // destroyed.
    m_worker.Start(
        std::make_unique<CExcelExportJob>(std::move(plan), *m_file), std::make_unique<CDhExcel>(),
        m_cancel,
        [this](int64_t row) {
            // One queued update at a time: the bar shows the latest row when it gets there.
            m_lastRow.store(row);
            // If rows 10, 11 and 12 are reported before the dialog handles the update, row 10
            // queues it and the bar goes to 12. Without the flag, a fast export would flood the
            // event queue.
            if (!m_progressQueued.exchange(true))
                QMetaObject::invokeMethod(
                    this, [this] { OnProgress(m_lastRow.load()); }, Qt::QueuedConnection);
        },
        [this](ExcelExportEnd end) {
            QMetaObject::invokeMethod(
                this, [this, end] { OnFinished(end); }, Qt::QueuedConnection);
        });
}

// Returns an empty string when the user cancels. A name typed without a suffix gets xlsx.
QString CExcelDlg::AskFileName() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    QFileDialog dialog(nullptr, "Excel Export", QDir(folder).filePath("Untitled1.xlsx"),
                       "Microsoft Excel Sheet(*.xlsx)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xlsx");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void CExcelDlg::OnProgress(int64_t row) {
    m_progressQueued.store(false);
    // The row is capped because QProgressBar ignores a value above its maximum: with a maximum of
    // 100, row 101 shows as 100.
    if (m_busy)
        m_progress->setValue(std::min(ProgressValue(row), m_progress->maximum()));
}

void CExcelDlg::OnFinished(ExcelExportEnd end) {
    // The end is reported from the job itself, so the worker may still be winding up; it must be
    // over before another export can start.
    m_worker.Wait();
    // Reset before a message box opens, since the box runs its own event loop.
    m_busy = false;
    m_export->setEnabled(true);
    switch (end) {
        case ExcelExportEnd::Done:
            Message(m_texts.done, true);
            break;
        case ExcelExportEnd::Cancelled:
            // A cancelled export empties the bar without a message. The other results leave the
            // bar where it stands.
            m_progress->setValue(0);
            break;
        case ExcelExportEnd::StepRefused:
            Message(m_texts.badStep);
            break;
        case ExcelExportEnd::OpenFailed:
        case ExcelExportEnd::WriteFailed:
            Message(m_texts.failed);
            break;
    }
}

void CExcelDlg::Message(const char* text, bool information) {
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::NoIcon,
                    Text(m_texts.boxCaption), Text(text), QMessageBox::Ok, this);
    box.exec();
}

// Escape arrives here too, so it does nothing during an export; the cancel button is the way to
// stop one.
void CExcelDlg::reject() {
    if (!m_busy)
        QDialog::reject();
}

// Closing the window is refused until OnFinished has cleared m_busy.
void CExcelDlg::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
