/*
 * Lets the user give a moment and a name to a label: a CTimePickers pair chooses the time and a
 * line edit holds the name. The caller sets the time before running the dialog and reads time and
 * name back after it is accepted; nothing is stored here.
 */
#include "reports/CAddLabDlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "lang/LangText.h"
#include "reports/CTimePickers.h"
#include "reports/DialogSupport.h"

namespace {

constexpr int kDateId = 1145;
constexpr int kTimeId = 1146;
constexpr int kNameId = 1147;
constexpr int kTimeLabelId = 3001;
constexpr int kNameLabelId = 3002;

// Control 0 gives the window title, and 1 and 2 the captions of the accepting and the rejecting
// button.
QString Text(int control) {
    return ResDialogText(CAddLabDlg::kDialog, control);
}

}  // namespace

CAddLabDlg::CAddLabDlg(QWidget* parent)
    : QDialog(parent),
      m_pickers(new CTimePickers(this, kDateId, kTimeId)),
      m_name(Named(new QLineEdit(QStringLiteral("Label"), this), kNameId)) {
    setWindowTitle(Text(0));
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* cancel = Named(new QPushButton(Text(2), this), 2);
    ok->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Text(kTimeLabelId), this), 0, 0);
    layout->addWidget(m_pickers->DatePicker(), 0, 1);
    layout->addWidget(m_pickers->TimePicker(), 0, 2);
    layout->addWidget(new QLabel(Text(kNameLabelId), this), 1, 0);
    layout->addWidget(m_name, 1, 1, 1, 2);
    layout->addWidget(ok, 2, 1);
    layout->addWidget(cancel, 2, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAddLabDlg::~CAddLabDlg() = default;

void CAddLabDlg::SetTime(int64_t t) {
    m_pickers->SetTime(t);
}

// As long as the pickers are untouched this is exactly the value last given to SetTime, not one
// rebuilt from the displayed fields.
int64_t CAddLabDlg::GetTime() const {
    return m_pickers->GetTime();
}

QString CAddLabDlg::GetName() const {
    return m_name->text();
}
