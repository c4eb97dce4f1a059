/*
 * Collects the settings of a new meter in a form and copies them into public members for the
 * caller. The constructor fills the fields from the members' defaults. OK goes through the
 * overridden accept, which checks both numbers with ReadRange before the dialog may close, while
 * cancel rejects without checks. The caller should use the members only after exec returns
 * Accepted.
 */
#include "opcserver/CAddMeterDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "settings/DataExchange.h"

CAddMeterDlg::CAddMeterDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("添加仪表"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("1012"));
    m_address = new QLineEdit(QString::number(m_nAddr), this);
    m_address->setObjectName(QStringLiteral("1013"));
    m_address->setPlaceholderText(QStringLiteral("1 ~ 255"));
    m_channels = new QLineEdit(QString::number(m_nChnl), this);
    m_channels->setObjectName(QStringLiteral("1014"));
    m_totals = new QCheckBox(QStringLiteral("累积"), this);
    m_totals->setObjectName(QStringLiteral("1015"));
    m_totals->setChecked(m_bIsAcc);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("1016"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("名  称:"), m_name);
    form->addRow(QStringLiteral("地  址:"), m_address);
    form->addRow(QStringLiteral("通道数:"), m_channels);
    form->addRow(QString(), m_totals);
    form->addRow(QStringLiteral("描  述:"), m_description);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(ok, &QPushButton::clicked, this, &CAddMeterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
}

// Text that is no integer and a number outside the limits end alike: value keeps its old content,
// and the field gets the focus with its text selected, so that typing replaces it.
bool CAddMeterDlg::ReadRange(QLineEdit* field, int low, int high, int* value) {
    const std::optional<int> parsed = ParseDdxInt(field->text().toStdString());
    if (parsed && *parsed >= low && *parsed <= high) {
        *value = *parsed;
        return true;
    }
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("请输入一个在 %1 和 %2 之间的整数。").arg(low).arg(high));
    field->setFocus();
    field->selectAll();
    return false;
}

void CAddMeterDlg::accept() {
    // The || stops at the first bad field, so one press of OK gives one prompt. A channel count of
    // 0 passes, an address of 0 does not.
    if (!ReadRange(m_address, 1, 255, &m_nAddr) || !ReadRange(m_channels, 0, 64, &m_nChnl))
        return;
    m_strName = m_name->text();
    m_strDes = m_description->text();
    m_bIsAcc = m_totals->isChecked();
    QDialog::accept();
}
