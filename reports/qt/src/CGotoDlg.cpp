/*
 * Lets the user pick a position in a data file either by date and time or by one of the file's
 * labels. SetFile fills the table and the pickers, SetMode enables the half that matches the
 * chosen radio button, and accept turns that choice into m_target. Row k of the table is label k
 * of the file, and accept relies on this match when it looks the label up again.
 */
#include "reports/CGotoDlg.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>

#include "lang/LangText.h"
#include "reports/CTimePickers.h"
#include "reports/DialogSupport.h"
#include "reports/DialogTimes.h"
#include "reports/LabelRows.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kListId = 1090;
constexpr int kDateId = 1052;
constexpr int kTimeId = 1053;
constexpr int kByTimeId = 1091;
constexpr int kByLabelId = 1093;

QString Text(int control) {
    return ResDialogText(CGotoDlg::kDialog, control);
}

}  // namespace

CGotoDlg::CGotoDlg(QWidget* parent)
    : QDialog(parent),
      m_list(Named(new QTableWidget(this), kListId)),
      m_pickers(new CTimePickers(this, kDateId, kTimeId)),
      m_mode(new QButtonGroup(this)) {
    setWindowTitle(Text(0));
    SetLabelColumns(m_list);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* byTime = Named(new QRadioButton(Text(kByTimeId), this), kByTimeId);
    auto* byLabel = Named(new QRadioButton(Text(kByLabelId), this), kByLabelId);
    m_mode->addButton(byTime, 0);
    m_mode->addButton(byLabel, 1);
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* close = Named(new QPushButton(Text(2), this), 2);
    ok->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(byTime, 0, 0);
    layout->addWidget(m_pickers->DatePicker(), 0, 1);
    layout->addWidget(m_pickers->TimePicker(), 0, 2);
    layout->addWidget(byLabel, 1, 0);
    layout->addWidget(m_list, 2, 0, 1, 3);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(close, 3, 2);
    resize(420, 320);
    connect(m_mode, &QButtonGroup::idClicked, this, &CGotoDlg::SetMode);
    connect(ok, &QPushButton::clicked, this, &CGotoDlg::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it checks a button and enables or disables the pickers and the table,
    // which must all exist by then.
    SetMode(0);
}

CGotoDlg::~CGotoDlg() = default;

void CGotoDlg::SetFile(CQFile* file) {
    m_file = file;
    m_list->setRowCount(0);
    if (!file)
        return;
    // The data file object's own labels: a file bound to a segmented document has none here.
    for (int k = 0; k < file->GetLabelCount(); ++k) {
        char text[16] = {};
        const int64_t t = file->GetLabel(k, text);
        // strnlen caps the length at 16, so a text that fills the buffer without a terminator is
        // not read past its end.
        const QStringList texts = LabelRowTexts(k, {t, std::string(text, strnlen(text, 16))});
        m_list->insertRow(k);
        for (int column = 0; column < 3; ++column)
            m_list->setItem(k, column, new QTableWidgetItem(texts[column]));
    }
    m_pickers->SetTime(file->GetStartTime());
}

// Group ids double as modes: 0 enables the pickers, 1 the table. Checking the button here serves
// the constructor's call and cannot loop back, since setChecked does not emit idClicked.
void CGotoDlg::SetMode(int mode) {
    m_mode->button(mode)->setChecked(true);
    m_pickers->SetEnabled(mode == 0);
    m_list->setEnabled(mode == 1);
}

void CGotoDlg::accept() {
    // With no file there is nothing to resolve; the dialog closes as accepted and m_target stays
    // as it was.
    if (!m_file)
        return QDialog::accept();
    if (m_mode->checkedId() == 1) {
        const int row = m_list->currentRow();
        // A current row can remain after its selection is cleared, so both are tested. The row is
        // -1 when the table has no current cell.
        if (row < 0 || m_list->selectedItems().isEmpty()) {
            ShowReportMessage(this, reportid::kSelectLabel, QMessageBox::Information);
            return;
        }
        char text[16] = {};
        m_target = m_file->GetLabel(row, text);
        return QDialog::accept();
    }
    // A nonzero result keeps the dialog open after the message, so the time can be corrected.
    if (GoToTarget(m_pickers->GetTime(), m_file->GetStartTime(), m_file->GetEndTime(),
                   m_file->GetInterval(), &m_target) != 0) {
        ShowReportMessage(nullptr, reportid::kTimeWrong, QMessageBox::Critical);
        return;
    }
    QDialog::accept();
}
