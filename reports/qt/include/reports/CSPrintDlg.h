#pragma once
// The continuous curve print dialog (160): a range on the record grid and its page count
// (2000 record intervals a page), printed or previewed.
#include <QDialog>
#include <cstdint>

#include "datafile/CQFile.h"
#include "reports/ReportTextIds.h"

class CTimePickers;
class QLabel;
class QLineEdit;

class CSPrintDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 160;

    explicit CSPrintDlg(QWidget* parent = nullptr);
    ~CSPrintDlg() override;

    // Binds the file and proposes its last 1000 seconds (the whole file when shorter).
    void SetFile(CQFile* file);
    int64_t GetStartTime() const;
    int64_t GetEndTime() const;
    int GetPageCount() const { return m_pages; }
    int IsPreview() const { return m_preview; }
    CTimePickers* StartPickers() const { return m_start; }
    CTimePickers* EndPickers() const { return m_end; }

    // The range is moved onto the record grid and the page count computed; an invalid range
    // shows 61274 in the status line and the page count -1.
    void UpdatePages();
    // "打印预览" (OK) and "打印" (1051).
    void OnPreview() { Confirm(1, reportid::kCaptionAlt); }
    void OnPrintButton() { Confirm(0, reportid::kCaption); }

  private:
    void Confirm(int preview, uint32_t captionId);

    QLabel* m_rangeText;
    CTimePickers* m_start;
    CTimePickers* m_end;
    QLineEdit* m_pageEdit;
    QLabel* m_status;
    int m_pages = 0;
    int m_preview = 0;
    CQFile* m_file = nullptr;
};
