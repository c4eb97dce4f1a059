/*
 * Lets the user edit two named values, each with a tick box. SetValues copies both labels in and
 * fills the two rows; accept reads the rows back and checks them, and stores the pair only when
 * both pass. Widgets, control ids and labels are all indexed by the same row number.
 */
#include "reports/CSetValueDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lang/LangText.h"
#include "platform/qt/StoredText.h"
#include "reports/DialogSupport.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kNameIds[2] = {1131, 1132};
constexpr int kValueIds[2] = {1133, 1134};
constexpr int kShownIds[2] = {1135, 1136};
constexpr int kNameLabelId = 3001;
constexpr int kValueLabelId = 3002;

QString Text(int control) {
    return ResDialogText(CSetValueDlg::kDialog, control);
}

}  // namespace

CSetValueDlg::CSetValueDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(0));
    auto* layout = new QGridLayout(this);
    for (int k = 0; k < 2; ++k) {
        m_name[k] = Named(new QLineEdit(this), kNameIds[k]);
        m_value[k] = Named(new QLineEdit(this), kValueIds[k]);
        m_shown[k] = Named(new QCheckBox(Text(kShownIds[k]), this), kShownIds[k]);
        layout->addWidget(new QLabel(Text(kNameLabelId), this), k, 0);
        layout->addWidget(m_name[k], k, 1);
        layout->addWidget(new QLabel(Text(kValueLabelId), this), k, 2);
        layout->addWidget(m_value[k], k, 3);
        layout->addWidget(m_shown[k], k, 4);
    }
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* cancel = Named(new QPushButton(Text(2), this), 2);
    ok->setDefault(true);
    layout->addWidget(ok, 2, 3);
    layout->addWidget(cancel, 2, 4);
    // OK goes through this class's accept, so the dialog closes that way only after both rows
    // pass. Cancel skips the checks and leaves m_labels alone.
    connect(ok, &QPushButton::clicked, this, &CSetValueDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CSetValueDlg::~CSetValueDlg() = default;

void CSetValueDlg::SetValues(const ValueLabel& first, const ValueLabel& second) {
    m_labels[0] = first;
    m_labels[1] = second;
    for (int k = 0; k < 2; ++k) {
        m_name[k]->setText(StoredToQString(m_labels[k].name));
        m_value[k]->setText(FloatFieldText(m_labels[k].value));
        m_shown[k]->setChecked(m_labels[k].shown != 0);
    }
}

void CSetValueDlg::accept() {
    // Rows are collected in a local pair first. If row 1 fails after row 0 passed, m_labels still
    // holds both earlier labels.
    ValueLabel labels[2];
    for (int k = 0; k < 2; ++k) {
        const std::optional<float> value = ReadFloatField(m_value[k]);
        // ReadFloatField has already prompted the user about text it could not parse, so a second
        // message here would be a repeat.
        if (!value)
            return;
        labels[k] = {m_shown[k]->isChecked() ? 1 : 0, *value, QStringToStored(m_name[k]->text())};
        if (!IsValueLabelValid(labels[k])) {
            ShowReportMessage(this, reportid::kValueOutOfRange, QMessageBox::Warning);
            m_name[k]->setFocus();
            return;
        }
    }
    m_labels[0] = labels[0];
    m_labels[1] = labels[1];
    QDialog::accept();
}
