#pragma once
// The print direction of the data list: two paired check boxes, exactly one ticked. The
// portrait flag is read however the dialog closes.
#include <QDialog>

class QCheckBox;

class CSelectWayDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr uint32_t kTemplate = 186;
    static constexpr uint32_t kLandscapeBox = 1137;
    static constexpr uint32_t kPortraitBox = 1138;

    explicit CSelectWayDlg(QWidget* parent = nullptr);

    // 1 portrait, 0 landscape.
    int Portrait() const;
    QCheckBox* PortraitBox() const { return m_portrait; }
    QCheckBox* LandscapeBox() const { return m_landscape; }

  private:
    void OnClicked(QCheckBox* clicked, QCheckBox* other);

    QCheckBox* m_portrait;
    QCheckBox* m_landscape;
};
