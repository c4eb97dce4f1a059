#pragma once
// The real-time view: channel strip, zoom bar and real-time trend chart over the temporary
// file of the acquisition it owns; the commands around acquisition, the save question when
// its frame or the program closes, and the acquisition's status panes.
#include <QTimer>
#include <QWidget>
#include <memory>

#include "CChildFrame.h"
#include "CFrameView.h"
#include "acquisition/CAcqEngine.h"
#include "acquisition/CPluginLoader.h"
#include "acquisition/CRCurve.h"
#include "acquisition/CRealtimeSource.h"
#include "acquisition/CSystemClock.h"
#include "acquisition/CSystemSleeper.h"
#include "charts/CBarScrl.h"
#include "charts/CBorrowedWindows.h"
#include "charts/CChannelCommands.h"
#include "charts/CCommandHooks.h"
#include "charts/CSelChnl.h"

class QMenu;

class CRCView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    explicit CRCView(QWidget* parent = nullptr);
    ~CRCView() override;

    // Commands of the menus, the toolbar, the accelerators and the context menu.
    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;
    bool QuerySaveOnClose() override;
    void OnFrameClosing() override { m_borrowed.CloseWindows(); }
    bool IsCommandEnabled(int id) const;
    // Runs the command when it is enabled; false otherwise.
    bool RunCommand(int id);

    void StartAcquisition();
    void StopAcquisition();
    bool SaveRealtimeFile();
    void UpdateInfoPanes();

    CAcqEngine& Engine() { return m_engine; }
    const CAcqEngine& Engine() const { return m_engine; }
    CQFile& File() { return m_source.File(); }
    CRCurve& Chart() { return m_chart; }
    const QTimer& SampleTimer() const { return m_sampleTimer; }
    QMenu* BuildContextMenu();
    // The windows opened over the acquisition file; they close before the file goes.
    CBorrowedWindows& Borrowed() { return m_borrowed; }
    CRealtimeSource& Source() { return m_source; }
    // The bar-chart and round-chart frames that borrow this view's file; null when closed.
    CChildFrame* BarFrame() const;
    CChildFrame* RoundFrame() const;

  signals:
    void StatusText(int pane, const QString& text);
    // A new acquisition is about to record into the file, which may now have other channels.
    void AcquisitionStarted();
    void AcquisitionStopped();
    // A record was added to the file.
    void RecordAdded();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Execute(int id);
    bool AskSaveFirst();
    void BindChart();
    void OnSampleTimer();
    void AfterRecord();
    void OnStopCommand();
    bool SaveWithDialog();
    bool IsContextEnabled(int id) const;
    void OnShowAll(int state);
    void OnFourCurves(bool next);
    void OnChannel(int id);
    void OnRButtonUp();
    void OnPrint(bool preview);
    void OpenBarChart();
    void OpenRoundChart();
    // Shows the frame in this view's window area (or alone, outside one) and activates it.
    void ShowLiveFrame(CChildFrame* frame, uint32_t title);
    // No tick of a live window reads the file while the acquisition makes it anew.
    void PauseLiveWindows(bool paused);

    // The file and the clocks outlive the engine that borrows them.
    CRealtimeSource m_source;
    CPluginLoader m_loader;
    CSystemClock m_clock;
    CSystemSleeper m_sleeper;
    CAcqEngine m_engine;
    CSelChnl m_strip;
    CRCurve m_chart;
    CBarScrl m_scrollBar;
    CChannelCommands m_channels;
    QTimer m_sampleTimer;
    bool m_closeConfirmed = false;
    QMenu* m_contextMenu = nullptr;
    CBorrowedWindows m_borrowed;  // last: destroyed first
};

// Commands of windows and dialogs that other libraries add to the real-time view.
using RealtimeCommandHooks = CCommandHooks<CRCView>;
