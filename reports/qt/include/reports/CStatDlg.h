#pragma once
// The statistics dialog (171): peak, valley and mean of every channel over a time range, and
// a copy of the list to the clipboard as text.
#include <QDialog>

#include "datafile/CQFile.h"
#include "reports/Statistics.h"

class CTimePickers;
class QLabel;
class QProgressBar;
class QTableWidget;

class CStatDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 171;

    explicit CStatDlg(QWidget* parent = nullptr);
    ~CStatDlg() override;

    // Binds the file: one row per channel; the pickers propose the file's last hour.
    void SetFile(CQFile* file);
    QTableWidget* List() const { return m_list; }
    CTimePickers* StartPickers() const { return m_start; }
    CTimePickers* EndPickers() const { return m_end; }

    void OnStatistics();
    void OnCopyAll();

  private:
    QTableWidget* m_list;
    QProgressBar* m_progress;
    CTimePickers* m_start;
    CTimePickers* m_end;
    QLabel* m_span;
    CQFile* m_file = nullptr;
};
