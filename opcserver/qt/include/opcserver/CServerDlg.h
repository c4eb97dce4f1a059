#pragma once
// The server's main window: the meter table and the selected meter's values, the service's
// state and the serial settings. It lives hidden behind a tray icon when the desktop has a
// tray: closing or minimising hides it, a click on the icon shows it, and only the exit
// button ends the program. Without a tray it stays on screen.
#include <QDialog>
#include <memory>

#include "opcserver/CPollService.h"
#include "opcserver/OpcConfig.h"
#include "opcserver/StationInfo.h"

class CServerCallback;
class QComboBox;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTreeWidget;

class CServerDlg : public QDialog {
    Q_OBJECT
  public:
    // Builds the address space, hands its callback to the toolkit (OpcSetCallback) and starts
    // the service.
    CServerDlg(CPollService::Parts parts, bool useTray, QWidget* parent = nullptr);
    ~CServerDlg() override;

    void OnStartService();  // 1000
    void OnStopService();   // 1001
    void OnExit();          // 1002
    void OnSetComm();       // 1006
    void OnAddMeter();      // 1007
    void OnDeleteMeter();   // 1008
    void OnAbout();

    void FillMeterList();
    void SelectMeter();
    void RefreshValues();
    void RefreshMeterStatus();

    const CMeterTable& Meters() const { return m_table; }
    bool IsRunning() const { return m_service->IsRunning(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void OnInitDialog(bool useTray, const MeterLoadReport& loaded);
    // Tells which meters the file named twice (but for case) or past the table's limit.
    void ReportLoadedMeters(const MeterLoadReport& loaded);
    // Ends every dialog, message box and menu open over the window, so that exit ends.
    void CloseOpenDialogs();
    void BuildControls();
    QPushButton* AddButton(const char* id, const QString& text, void (CServerDlg::*handler)());
    void AppendMeterRow(int index);
    // Rebuilds the value rows of the current meter.
    void FillValueRows();
    void SetCurrentMeter(int index);
    void ShowServiceState();
    // Says in the window when clients cannot reach the server over its socket.
    void ShowSocketState();
    void Notice(const QString& caption, const QString& text);

    CMeterTable m_table;
    CServerCallback* m_pCallback = nullptr;  // owned by the toolkit
    std::unique_ptr<CPollService> m_service;
    _tagComParam m_comParam{};
    int m_nCurrent = -1;
    bool m_exiting = false;  // exit asked while a dialog was open: the dialog's command ends

    QTreeWidget* m_meterList = nullptr;  // 1009
    QTreeWidget* m_valueList = nullptr;  // 1011
    QLabel* m_status = nullptr;          // 1003
    QLabel* m_socketState = nullptr;     // shown while clients cannot connect
    QComboBox* m_port = nullptr;         // 1004
    QComboBox* m_baud = nullptr;         // 1005
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
};
