#pragma once
// The time-range dialog (174): a start and an end within the file.
#include <QDialog>
#include <cstdint>

#include "datafile/CQFile.h"

class CTimePickers;
class QLabel;

class CRangeDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 174;

    explicit CRangeDlg(QWidget* parent = nullptr);
    ~CRangeDlg() override;

    // Binds the file; the span text shows its start and end.
    void SetFile(CQFile* file);
    void SetRange(int64_t start, int64_t end);
    void GetRange(int64_t* start, int64_t* end) const;
    CTimePickers* StartPickers() const { return m_start; }
    CTimePickers* EndPickers() const { return m_end; }

    void accept() override;

  private:
    QLabel* m_span;
    CTimePickers* m_start;
    CTimePickers* m_end;
    CQFile* m_file = nullptr;
    int64_t m_resultStart = 0;
    int64_t m_resultEnd = 0;
};
