#pragma once
// The file information dialog (149): the facts of a data file, its display settings and,
// page by page, each channel's colour, pen width, shown flag, tag and unit. It edits a copy
// (CFileInfoEdit) and writes back on OK; the caller then saves with CQFile::WriteHeader.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "datafile/CQFile.h"
#include "reports/CFileInfoEdit.h"

class CClrBtn;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QLabel;

class CFileCfgDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 149;

    explicit CFileCfgDlg(QWidget* parent = nullptr);
    ~CFileCfgDlg() override;

    // Binds the file and shows its settings and channel 0.
    void SetFile(CQFile* file);
    // Runs the write-back (the real-time view runs it under its values lock).
    void SetApplyGuard(std::function<void(const std::function<void()>&)> guard) {
        m_guard = std::move(guard);
    }
    // Whether the write-back into the file object (and the segments of a segmented file)
    // succeeded; read after OK.
    bool Applied() const { return m_applied; }

    void OnNextChannel();
    void OnPrevChannel();
    void OnYMode();
    void OnRestoreDefaults();
    void accept() override;

  private:
    void BuildControls();
    void ShowDisplay();
    void ShowChannel();
    // The page's fields, or nothing after prompting for a field that is not a number.
    std::optional<FileInfoChannel> ReadPage();
    std::optional<FileInfoDisplay> ReadDisplay();

    CClrBtn* m_gridColour;
    CClrBtn* m_channelColour;
    CClrBtn* m_backColour;
    QCheckBox* m_channelShown;
    QCheckBox* m_gridShown;
    QComboBox* m_unit;
    QLineEdit* m_signalType;
    QLineEdit* m_limits[6];  // alarm low, low-low, high, high-high, range low, range high
    QLineEdit* m_tag;
    QLineEdit* m_xGrids;
    QLineEdit* m_yGrids;
    QLineEdit* m_yHigh;
    QLineEdit* m_yLow;
    QButtonGroup* m_xMode;
    QButtonGroup* m_yMode;
    QLineEdit* m_alias;
    QLineEdit* m_path;
    QLabel* m_interval;
    QLabel* m_period;
    QComboBox* m_penWidth;
    QLineEdit* m_hysteresis;
    QCheckBox* m_scientific;
    QLineEdit* m_ringCount;
    QComboBox* m_ringTime;
    QGroupBox* m_channelGroup;
    std::unique_ptr<CFileInfoEdit> m_edit;
    std::function<void(const std::function<void()>&)> m_guard;
    bool m_applied = false;
};
