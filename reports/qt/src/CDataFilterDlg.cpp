/*
 * Asks for a whole-number step of at least 1. The constructor lays out one field, filled from
 * m_step, between its two labels, with the OK and Cancel buttons below. accept() parses the field
 * and closes the dialog only when the text gives a usable step; Cancel goes straight to reject()
 * and leaves m_step as it was.
 */
#include "reports/CDataFilterDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/LangText.h"
#include "reports/DialogSupport.h"
#include "reports/ReportTextIds.h"
#include "settings/DataExchange.h"

namespace {
// The labels before and after the field.
constexpr uint32_t kBefore = 1120;  // "间隔:"
constexpr uint32_t kAfter = 1121;   // "记录间隔"
}  // namespace

CDataFilterDlg::CDataFilterDlg(QWidget* parent) : QDialog(parent), m_field(new QLineEdit(this)) {
    setWindowTitle(ResDialogText(kTemplate, 0));
    m_field->setObjectName(QString::number(kStepField));
    m_field->setText(QString::number(m_step));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ResDialogText(kTemplate, kBefore), this));
    row->addWidget(m_field);
    row->addWidget(new QLabel(ResDialogText(kTemplate, kAfter), this));
    auto* ok = new QPushButton(ResDialogText(kTemplate, 1), this);
    auto* cancel = new QPushButton(ResDialogText(kTemplate, 2), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDataFilterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CDataFilterDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

// A step below 1 lists nothing sensible: it is refused like a text that is no whole number,
// with what the step may be.
void CDataFilterDlg::accept() {
    const std::optional<int> step = ParseDdxInt(m_field->text().toStdString());
    if (!step || *step < 1) {
        ShowReportMessage(this, reportid::kStepBelowOne, QMessageBox::Warning);
        // Entering 0 ends here: it parses, but fails the test against 1. The dialog stays open
        // with the whole text selected, so the next key typed replaces it.
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    // Stored after the check and before the dialog closes, so code that reads the step after an
    // accepted dialog finds a value of 1 or more.
    m_step = *step;
    QDialog::accept();
}
