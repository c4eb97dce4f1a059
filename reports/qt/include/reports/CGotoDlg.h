#pragma once
// The go-to dialog (173): a time snapped to the record grid, or the time of a label.
#include <QDialog>
#include <cstdint>

#include "datafile/CQFile.h"

class CTimePickers;
class QButtonGroup;
class QTableWidget;

class CGotoDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 173;

    explicit CGotoDlg(QWidget* parent = nullptr);
    ~CGotoDlg() override;

    // Lists the file's labels; both pickers show the file start.
    void SetFile(CQFile* file);
    int64_t GetTargetTime() const { return m_target; }
    // 0 by time, 1 by label.
    void SetMode(int mode);
    QTableWidget* List() const { return m_list; }
    CTimePickers* Pickers() const { return m_pickers; }

    void accept() override;

  private:
    QTableWidget* m_list;
    CTimePickers* m_pickers;
    QButtonGroup* m_mode;
    int64_t m_target = 0;
    CQFile* m_file = nullptr;
};
