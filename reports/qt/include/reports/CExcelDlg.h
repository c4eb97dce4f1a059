#pragma once
// What the two Excel export dialogs share: the time range pickers, the record step, progress
// and the export worker. The twins differ in their texts, in the language their channel texts
// are written in, and in their cancel event (one per dialog class). The save dialog is asked
// on the interface thread before the worker starts; the worker reports through queued calls.
// While it runs the export button is disabled and Escape and the close box do nothing.
#include <QDialog>
#include <atomic>

#include "reports/CExcelExportWorker.h"

class CCancelEvent;
class CChartSource;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

class CExcelDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog's fixed texts.
    struct Texts {
        const char* caption;
        const char* exportButton;
        const char* cancelButton;
        const char* group;
        const char* startLabel;
        const char* endLabel;
        const char* rangeLabel;
        const char* stepBefore;
        const char* stepAfter;
        const char* boxCaption;
        const char* startAfterEnd;
        const char* outOfStart;
        const char* outOfEnd;
        const char* badStep;
        const char* failed;
        const char* done;
    };

    ~CExcelDlg() override;

    // The file whose range the pickers start with (nothing happens with null).
    void SetFile(const CChartSource* file);
    void SetRange(int64_t start, int64_t end);

    void OnFileStart();
    void OnFileEnd();
    // Stops the running export, or closes the dialog when none runs.
    void OnCancel();
    // Checks the range and the step, asks for the workbook's name and starts the worker.
    void OnExport();
    bool IsExporting() const { return m_busy; }

  public slots:
    void reject() override;

  protected:
    // language: the interface language the channel texts are written in; chinese: the first
    // columns are named in Chinese.
    // cancel: the event of the dialog's class.
    CExcelDlg(const Texts& texts, int language, bool chinese, CCancelEvent& cancel);
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ShowRange(int64_t start, int64_t end);
    void ShowStart(int64_t t);
    void ShowEnd(int64_t t);
    int64_t StartTime() const;
    int64_t EndTime() const;
    bool CheckRange(int64_t start, int64_t end);
    void Message(const char* text, bool information = false);
    QString AskFileName();
    void OnProgress(int64_t row);
    void OnFinished(ExcelExportEnd end);

    const Texts& m_texts;
    const int m_language;
    const bool m_chinese;
    CCancelEvent& m_cancel;
    const CChartSource* m_file = nullptr;
    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QTimeEdit* m_endTime = nullptr;
    int64_t m_shownStart = 0;  // the times the pickers were last given
    int64_t m_shownEnd = 0;
    QPushButton* m_export = nullptr;
    QLabel* m_rangeText = nullptr;
    QLineEdit* m_step = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_busy = false;
    std::atomic<int64_t> m_lastRow{0};
    std::atomic<bool> m_progressQueued{false};
    CExcelExportWorker m_worker;
};
