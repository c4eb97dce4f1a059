#pragma once
// The upload dialog: identifies the recorder 800 ms after it opens and on request, lets the
// user choose a time range, prepares the new data file and runs the upload worker with
// progress, remaining-time estimate and cancel. Identification, station read, preparation and
// transfer run on the worker's thread, so a silent recorder never holds up the dialog. It
// refuses OK and refresh while any of them runs and closing while an upload runs (from the
// station read to the end of the transfer); closing during an identification interrupts it.
// It never ends with its worker still running.
#include <QDialog>
#include <QMessageBox>
#include <functional>

#include "upload/CUploadSession.h"

class CUploadWorker;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimeEdit;
class QTimer;

class CComUpDlg : public QDialog {
    Q_OBJECT
  public:
    using OpenFileFunction = std::function<void(const QString& path)>;
    // Asked for the file name with the proposed one; empty text when the user cancels.
    using FileNameAsker = std::function<QString(const QString& proposed)>;
    using MessageShower = std::function<void(const QString& text, QMessageBox::Icon icon)>;

    explicit CComUpDlg(QWidget* parent = nullptr);
    ~CComUpDlg() override;

    // The main frame, which opens the finished file when "open after" is checked.
    void SetOwner(QWidget* owner, OpenFileFunction openFile);
    // Replace the save dialog and the message boxes (the defaults are Qt's).
    void SetFileNameAsker(FileNameAsker asker) { m_askFileName = std::move(asker); }
    void SetMessageShower(MessageShower shower) { m_showMessage = std::move(shower); }

    bool IsBusy() const { return m_bBusy; }
    bool IsIdentifying() const { return m_bIdentifying; }
    bool IsIdentified() const { return !m_bIdentifying && !m_bBusy && m_session.IsIdentified(); }

    void OnRefresh();
    void OnUploadAll();
    void OnCancelUpload();

  public slots:
    void accept() override;  // OK: start an upload
    void reject() override;  // Escape: close unless busy

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    // Starts the identification on the worker; sayCommFailed adds message 61219 after it.
    void IdentifyRecorder(bool sayCommFailed);
    void OnIdentifyFinished();
    void ShowIdentification(IdentifyResult result);
    // Interrupts a running identification and waits for it.
    void StopIdentify();
    // Waits for the worker and readies the session for the next job.
    void JoinWorker();
    void StartUpload(const UploadRange& range);
    void OnStationReadFinished();
    void OnWorkerFinished(const UploadOutcome& outcome);
    void ShowPrepareFailure(PrepareResult prepared);
    void EndUpload();
    bool ReadRange(int64_t* start, int64_t* end) const;
    void SetPickers(int64_t start, int64_t end);
    void Message(uint32_t id, QMessageBox::Icon icon);
    void MessageText(const QString& text, QMessageBox::Icon icon);
    QString AskFileName(const QString& proposed);

    CUploadSession m_session;
    CUploadWorker* m_worker = nullptr;
    QWidget* m_owner = nullptr;
    OpenFileFunction m_openFile;
    FileNameAsker m_askFileName;
    MessageShower m_showMessage;
    QString m_path;
    UploadRange m_range{};
    bool m_bBusy = false;
    bool m_bCancelRequested = false;
    bool m_bIdentifying = false;
    bool m_bSayCommFailed = false;

    QPushButton* m_ok = nullptr;            // 1
    QPushButton* m_refresh = nullptr;       // 1075
    QPushButton* m_cancelUpload = nullptr;  // 1003
    QCheckBox* m_uploadAll = nullptr;       // 1068
    QCheckBox* m_openAfter = nullptr;       // 1073
    QDateEdit* m_startDate = nullptr;       // 1069
    QTimeEdit* m_startTime = nullptr;       // 1070
    QDateEdit* m_endDate = nullptr;         // 1071
    QTimeEdit* m_endTime = nullptr;         // 1072
    int64_t m_shownStart = 0;               // the times the pickers were last given
    int64_t m_shownEnd = 0;
    QLabel* m_rangeText = nullptr;       // 1067
    QLabel* m_remaining = nullptr;       // 1139
    QProgressBar* m_progress = nullptr;  // 1065
    QTimer* m_identifyTimer = nullptr;
};
