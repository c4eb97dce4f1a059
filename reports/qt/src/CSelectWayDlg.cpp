/*
 * Asks for portrait or landscape with two check boxes that are kept opposite, so one of them is
 * ticked at any time. The caller runs the dialog and then reads Portrait.
 */
#include "reports/CSelectWayDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/LangText.h"

CSelectWayDlg::CSelectWayDlg(QWidget* parent)
    : QDialog(parent),
      m_portrait(new QCheckBox(ResDialogText(kTemplate, kPortraitBox), this)),
      m_landscape(new QCheckBox(ResDialogText(kTemplate, kLandscapeBox), this)) {
    setWindowTitle(ResDialogText(kTemplate, 0));
    m_portrait->setObjectName(QString::number(kPortraitBox));
    m_landscape->setObjectName(QString::number(kLandscapeBox));
    // The landscape box starts unticked, as check boxes do, so the pair is opposite from the
    // beginning.
    m_portrait->setChecked(true);
    // The clicked signal comes from the user alone, not from setChecked, so updating the other box
    // does not call back.
    connect(m_portrait, &QCheckBox::clicked, this, [this] { OnClicked(m_portrait, m_landscape); });
    connect(m_landscape, &QCheckBox::clicked, this, [this] { OnClicked(m_landscape, m_portrait); });
    auto* ok = new QPushButton(ResDialogText(kTemplate, 1), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_portrait);
    boxes->addWidget(m_landscape);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

int CSelectWayDlg::Portrait() const {
    return m_portrait->isChecked() ? 1 : 0;
}

// The other box takes the opposite of the clicked one.
void CSelectWayDlg::OnClicked(QCheckBox* clicked, QCheckBox* other) {
    // Clicking the ticked box clears it and ticks the other, so either box can switch the choice.
    other->setChecked(!clicked->isChecked());
}
