#pragma once
// The sterilisation data list: time, temperature and running F of every record of a test
// window, shown on request and exported to an Excel workbook by a worker thread. The worker
// gets a copy of the job; the file dialog and the closing message stay on this thread, and the
// dialog refuses to close while the worker runs.
#include <QDialog>

#include "reports/CSterExportWorker.h"

class CSterListModel;
class QProgressBar;
class QPushButton;
class QTableView;

class CListDataDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CListDataDlg(QWidget* parent = nullptr);
    ~CListDataDlg() override;

    // A null file is ignored.
    void SetFile(const CChartSource* file);
    void SetChannel(int channel) { m_job.params.channel = channel; }
    void SetParams(float td, float z, float trip);
    void SetRange(int64_t start, int64_t end);

    const CSterListModel& Model() const { return *m_model; }
    // From the export's start until the dialog has taken its end.
    bool Running() const { return m_exporting; }
    // The dialog's own cancel event for its export, one for the whole program.
    static CCancelEvent& CancelEvent();

    void OnShowResults();
    void OnExport();
    void OnCancel() { CancelEvent().Set(); }

  public slots:
    void reject() override;

  signals:
    void Progress(int position);
    void ExportEnded(int result);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void OnExportEnded(int result);

    SterExportJob m_job;
    CSterListModel* m_model;
    QTableView* m_list;
    QProgressBar* m_progress;
    QPushButton* m_show;
    QPushButton* m_export;
    QPushButton* m_cancelButton;
    bool m_exporting = false;
    CSterExportWorker m_worker;
};
