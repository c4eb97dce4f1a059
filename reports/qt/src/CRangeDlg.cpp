/*
 * Lets the user pick a start and an end time and stores them once they have passed a check against
 * the file's span. The caller sets the file and the range, runs the dialog and reads GetRange
 * after it was accepted.
 */
#include "reports/CRangeDlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

#include "lang/LangText.h"
#include "reports/CTimePickers.h"
#include "reports/DialogSupport.h"
#include "reports/DialogTimes.h"

namespace {

constexpr int kSpanId = 1004;
constexpr int kStartLabelId = 3001;
constexpr int kEndLabelId = 3002;

QString Text(int control) {
    return ResDialogText(CRangeDlg::kDialog, control);
}

}  // namespace

CRangeDlg::CRangeDlg(QWidget* parent)
    : QDialog(parent),
      m_span(Named(new QLabel(this), kSpanId)),
      m_start(new CTimePickers(this, 1052, 1053)),
      m_end(new CTimePickers(this, 1054, 1055)) {
    setWindowTitle(Text(0));
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* close = Named(new QPushButton(Text(2), this), 2);
    ok->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_span, 0, 0, 1, 3);
    layout->addWidget(new QLabel(Text(kStartLabelId), this), 1, 0);
    layout->addWidget(m_start->DatePicker(), 1, 1);
    layout->addWidget(m_start->TimePicker(), 1, 2);
    layout->addWidget(new QLabel(Text(kEndLabelId), this), 2, 0);
    layout->addWidget(m_end->DatePicker(), 2, 1);
    layout->addWidget(m_end->TimePicker(), 2, 2);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(close, 3, 2);
    // Connected to this class's own accept, so the range is checked before the dialog can close.
    connect(ok, &QPushButton::clicked, this, &CRangeDlg::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CRangeDlg::~CRangeDlg() = default;

// Without a file the span label stays empty and accept takes any range unchecked.
void CRangeDlg::SetFile(CQFile* file) {
    m_file = file;
    if (file)
        m_span->setText(FileSpanText(*file));
}

void CRangeDlg::SetRange(int64_t start, int64_t end) {
    m_start->SetTime(start);
    m_end->SetTime(end);
}

// Gives the times stored by the last successful accept, not what the pickers show, so it has a
// meaning only after an accepted run.
void CRangeDlg::GetRange(int64_t* start, int64_t* end) const {
    *start = m_resultStart;
    *end = m_resultEnd;
}

void CRangeDlg::accept() {
    const int64_t start = m_start->GetTime();
    const int64_t end = m_end->GetTime();
    if (m_file) {
        // CheckDialogRange gives 0 for a good range and otherwise the id of the message to show.
        // Returning before QDialog::accept keeps the dialog open for a correction.
        if (const uint32_t refused =
                CheckDialogRange(start, end, m_file->GetStartTime(), m_file->GetEndTime())) {
            ShowReportMessage(nullptr, refused, QMessageBox::Critical);
            return;
        }
    }
    m_resultStart = start;
    m_resultEnd = end;
    QDialog::accept();
}
