/*
 * Asks for the time span of a continuous print and shows how many pages it takes. SetFile fills in
 * the file's span and a default choice, and each change of a picker runs UpdatePages, which brings
 * the page field, the status line and the pickers into step. Confirm takes the count from the page
 * field, stores it with the preview flag and closes the dialog.
 */
#include "reports/CSPrintDlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "lang/LangText.h"
#include "reports/CTimePickers.h"
#include "reports/ContinuousPrint.h"
#include "reports/DialogSupport.h"
#include "reports/DialogTimes.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kRangeTextId = 1057;
constexpr int kPagesId = 1056;
constexpr int kStatusId = 1058;
constexpr int kPrintId = 1051;
constexpr int kGroupId = 3001;
constexpr int kStartLabelId = 3002;
constexpr int kEndLabelId = 3003;
constexpr int kPagesBeforeId = 3004;
constexpr int kPagesAfterId = 3005;

QString Text(int control) {
    return ResDialogText(CSPrintDlg::kDialog, control);
}

QString RangeText(int64_t start, int64_t end) {
    const LocalFields a = SplitLocalTime(start);
    const LocalFields b = SplitLocalTime(end);
    // asprintf reads a %s argument as UTF-8, hence the conversion of the caption; the temporary
    // bytes live until the call has ended. The second time goes on a line of its own, indented by
    // ten blanks.
    return QString::asprintf(
        "%s:%d-%02d-%02d %02d:%02d:%02d =>\n          "
        "%d-%02d-%02d %02d:%02d:%02d",
        ResString(reportid::kTimeRangeTitle).toUtf8().constData(), a.year, a.month, a.day, a.hour,
        a.minute, a.second, b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

CSPrintDlg::CSPrintDlg(QWidget* parent)
    : QDialog(parent),
      m_rangeText(Named(new QLabel(this), kRangeTextId)),
      m_start(new CTimePickers(this, 1052, 1053)),
      m_end(new CTimePickers(this, 1054, 1055)),
      m_pageEdit(Named(new QLineEdit(this), kPagesId)),
      m_status(Named(new QLabel(this), kStatusId)) {
    setWindowTitle(Text(0));
    auto* preview = Named(new QPushButton(Text(1), this), 1);
    auto* print = Named(new QPushButton(Text(kPrintId), this), kPrintId);
    auto* cancel = Named(new QPushButton(Text(2), this), 2);
    // Enter presses the preview button, so printing at once takes a deliberate click.
    preview->setDefault(true);
    auto* group = new QGroupBox(Text(kGroupId), this);
    auto* pickers = new QGridLayout(group);
    pickers->addWidget(new QLabel(Text(kStartLabelId), group), 0, 0);
    pickers->addWidget(m_start->DatePicker(), 0, 1);
    pickers->addWidget(m_start->TimePicker(), 0, 2);
    pickers->addWidget(new QLabel(Text(kEndLabelId), group), 1, 0);
    pickers->addWidget(m_end->DatePicker(), 1, 1);
    pickers->addWidget(m_end->TimePicker(), 1, 2);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_rangeText, 0, 0, 1, 4);
    layout->addWidget(group, 1, 0, 1, 4);
    layout->addWidget(new QLabel(Text(kPagesBeforeId), this), 2, 0);
    layout->addWidget(m_pageEdit, 2, 1);
    layout->addWidget(new QLabel(Text(kPagesAfterId), this), 2, 2);
    layout->addWidget(m_status, 3, 0, 1, 4);
    layout->addWidget(preview, 4, 1);
    layout->addWidget(print, 4, 2);
    layout->addWidget(cancel, 4, 3);
    connect(m_start, &CTimePickers::Changed, this, &CSPrintDlg::UpdatePages);
    connect(m_end, &CTimePickers::Changed, this, &CSPrintDlg::UpdatePages);
    connect(preview, &QPushButton::clicked, this, &CSPrintDlg::OnPreview);
    connect(print, &QPushButton::clicked, this, &CSPrintDlg::OnPrintButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CSPrintDlg::~CSPrintDlg() = default;

void CSPrintDlg::SetFile(CQFile* file) {
    m_file = file;
    if (!file)
        return;
    m_rangeText->setText(RangeText(file->GetStartTime(), file->GetEndTime()));
    // The pickers start with the default span for this file, which need not be the whole range
    // named in the label above.
    const PrintSpan span = DefaultPrintSpan(file->GetStartTime(), file->GetEndTime());
    m_start->SetTime(span.start);
    m_end->SetTime(span.end);
    // Called outright, so the count is right whether or not setting the pickers reported a change.
    UpdatePages();
}

int64_t CSPrintDlg::GetStartTime() const {
    // Read live from the picker, so the value follows the user's input even before the dialog is
    // confirmed.
    return m_start->GetTime();
}

int64_t CSPrintDlg::GetEndTime() const {
    return m_end->GetTime();
}

void CSPrintDlg::UpdatePages() {
    // The pickers can report changes before a file is set, and without its times and interval
    // there is nothing to count.
    if (!m_file)
        return;
    PrintSpan span{m_start->GetTime(), m_end->GetTime()};
    m_pages =
        PrintPageCount(span, m_file->GetStartTime(), m_file->GetEndTime(), m_file->GetInterval());
    // After a valid count the pickers are set from span, so any adjustment PrintPageCount made to
    // it becomes visible. After a negative one the user's entry stays as it is, ready to be
    // corrected.
    if (m_pages >= 0) {
        m_start->SetTime(span.start);
        m_end->SetTime(span.end);
    }
    m_status->setText(m_pages >= 0 ? QString() : ResString(reportid::kTimeWrong));
    // A negative count is written to the field as well, where Confirm finds and refuses it.
    m_pageEdit->setText(QString::number(m_pages));
}

void CSPrintDlg::Confirm(int preview, uint32_t captionId) {
    // The page count field is editable: a count typed there is what the caller gets.
    const std::optional<int> pages = ReadIntField(m_pageEdit);
    // Without a readable number the dialog just stays open, and m_pages and m_preview keep their
    // values.
    if (!pages)
        return;
    if (*pages < 0) {
        ShowReportMessage(this, reportid::kTimeWrong, QMessageBox::Critical, captionId);
        return;
    }
    m_pages = *pages;
    m_preview = preview;
    // The base class is called last, once both results are stored for the caller to read.
    QDialog::accept();
}
