/*
 * Builds a search dialog and moves values between its widgets and the caller's criteria record.
 * SetCriteria keeps the file and criteria pointers and fills the widgets from them; a press of the
 * find button hands the widget contents and that same record to ApplyFindFields, then calls
 * m_notify if one is set. The dialog runs no search itself and stays open after a press. m_restart
 * carries state from one press to the next.
 */
#include "reports/CFindDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "lang/LangText.h"
#include "platform/qt/StoredText.h"
#include "reports/DialogSupport.h"
#include "reports/FindSteps.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kValueId = 1094;
constexpr int kToleranceId = 1095;
constexpr int kFindNextId = 1096;
constexpr int kStartModeId = 1097;  // 1097 to 1099
constexpr int kDirectionId = 1100;  // 1100 and 1101
constexpr int kChannelId = 1102;
constexpr int kValueLabelId = 3001;
constexpr int kToleranceLabelId = 3002;
constexpr int kChannelLabelId = 3003;
constexpr int kStartGroupId = 3004;
constexpr int kDirectionGroupId = 3005;

QString Text(int control) {
    return ResDialogText(CFindDlg::kDialog, control);
}

// Control ids run on from firstId while group ids start at 0: with firstId 1097 the third button
// is control 1099 and checkedId reports it as 2. The group belongs to parent, the buttons to box.
QButtonGroup* RadioGroup(QWidget* parent, QGroupBox* box, int firstId, int count) {
    auto* group = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < count; ++i) {
        auto* radio = Named(new QRadioButton(Text(firstId + i), box), firstId + i);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

}  // namespace

CFindDlg::CFindDlg(QWidget* parent)
    : QDialog(parent),
      m_channel(Named(new QComboBox(this), kChannelId)),
      m_tolerance(Named(new QLineEdit(this), kToleranceId)),
      m_value(Named(new QLineEdit(this), kValueId)) {
    setWindowTitle(Text(0));
    auto* startBox = Named(new QGroupBox(Text(kStartGroupId), this), kStartGroupId);
    auto* directionBox = Named(new QGroupBox(Text(kDirectionGroupId), this), kDirectionGroupId);
    m_startMode = RadioGroup(this, startBox, kStartModeId, 3);
    m_direction = RadioGroup(this, directionBox, kDirectionId, 2);
    auto* findNext = Named(new QPushButton(Text(kFindNextId), this), kFindNextId);
    auto* cancel = Named(new QPushButton(Text(2), this), 2);
    // Enter in an edit field presses this button.
    findNext->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Text(kValueLabelId), this), 0, 0);
    layout->addWidget(m_value, 0, 1);
    layout->addWidget(findNext, 0, 2);
    layout->addWidget(new QLabel(Text(kToleranceLabelId), this), 1, 0);
    layout->addWidget(m_tolerance, 1, 1);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(new QLabel(Text(kChannelLabelId), this), 2, 0);
    layout->addWidget(m_channel, 2, 1);
    layout->addWidget(startBox, 3, 0, 1, 2);
    layout->addWidget(directionBox, 3, 2);

    connect(findNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked answers clicks only; checking a button through setChecked does not reach this
    // handler.
    connect(m_startMode, &QButtonGroup::idClicked, this, &CFindDlg::OnPositionOption);
    connect(m_direction, &QButtonGroup::idClicked, this, &CFindDlg::OnPositionOption);
}

CFindDlg::~CFindDlg() = default;

void CFindDlg::SetCriteria(CQFile* file, FindCriteria* criteria) {
    m_file = file;
    m_criteria = criteria;
    // The pointers are stored before this test, so a null criteria also makes OnFindNext do
    // nothing, while the widgets keep what they showed.
    if (!file || !criteria)
        return;
    m_channel->clear();
    m_channel->addItem(ResString(reportid::kAllChannels));
    // Channel ch lands at index ch + 1 because entry 0 stands for all channels. nChannel is that
    // combo index, so 3 selects the name from GetChannelName(2). The items must exist before
    // setCurrentIndex can select one.
    for (int ch = 0; ch < file->GetChannelCount(); ++ch)
        m_channel->addItem(StoredToQString(file->GetChannelName(ch)));
    m_channel->setCurrentIndex(criteria->nChannel);
    m_value->setText(FloatFieldText(criteria->fValue));
    m_tolerance->setText(FloatFieldText(criteria->fTolerance));
    CheckButton(m_direction, criteria->nDirection);
    CheckButton(m_startMode, criteria->nStartMode);
}

void CFindDlg::OnFindNext() {
    if (!m_criteria)
        return;
    const std::string value = m_value->text().toStdString();
    const std::string tolerance = m_tolerance->text().toStdString();
    const FindFields fields{value, tolerance, m_direction->checkedId(), m_startMode->checkedId(),
                            m_channel->currentIndex()};
    if (!ApplyFindFields(fields, m_restart, *m_criteria)) {
        // The first field that is not a number is prompted for; nothing is searched.
        if (ReadFloatField(m_value))
            ReadFloatField(m_tolerance);
        return;
    }
    // Cleared only after the fields were accepted, and before m_notify, so code called from there
    // already finds the restart used up.
    m_restart = false;
    if (m_notify)
        m_notify();
}
