#pragma once
// The history trend view: one data file as a trend chart with its zoom bar and channel strip,
// the history commands, the context menu and five panes of the main status bar. The view owns
// its data file.
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "CChildFrame.h"
#include "CFrameView.h"
#include "charts/CBarScrl.h"
#include "charts/CBorrowedWindows.h"
#include "charts/CChannelCommands.h"
#include "charts/CChartSource.h"
#include "charts/CCommandHooks.h"
#include "charts/CCurveCtrl.h"
#include "charts/CSelChnl.h"
#include "charts/PageLoop.h"
#include "charts/SterParams.h"
#include "datafile/FindCriteria.h"

class QMenu;

class CHCView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    // Asks for the sterilisation parameters of a file of the given channel count; none when
    // the user cancels (hooked in at start-up, so the charts need not know the dialog).
    using SterDialog = std::function<std::optional<SterParams>(QWidget* parent, int channels)>;
    static void SetSterDialog(SterDialog dialog);

    explicit CHCView(QWidget* parent = nullptr);
    ~CHCView() override;

    // A view over the native data file at the path; null when it does not load.
    static std::unique_ptr<CHCView> OpenFile(const QString& path, QString* reason = nullptr);
    // A view over the segmented ("RDZ") file at the path, read through its history document
    // (opening may add the segments the file lacks); null when the document does not open,
    // with the document's reason, in the interface language, in *reason when reason is given.
    static std::unique_ptr<CHCView> OpenSegmentedFile(const QString& path,
                                                      QString* reason = nullptr);

    void SetFile(std::unique_ptr<CChartSource> file);
    CChartSource* GetFile() const { return m_file.get(); }
    void UpdateInfoPanes();
    // One item per channel (ids 32928 + i), checked while its round chart is open.
    void BuildRoundChartMenu(QMenu* popup);
    // The round-chart frame of a channel; null when it is closed.
    CChildFrame* RoundChartFrame(int ch) const;

    // The commands of the main menu, the toolbar, the accelerators and the context menu.
    bool OnCommand(uint32_t id) override;
    // Runs the command when it is enabled; false otherwise.
    bool RunCommand(int id);
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;
    void OnFrameClosing() override { m_borrowed.CloseWindows(); }
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The windows opened over this view's file; they close before the file goes.
    CBorrowedWindows& Borrowed() { return m_borrowed; }
    // The frame of the open pasteurisation chart; null when there is none.
    CChildFrame* PasteurisationFrame() const;

    // Pages 1 .. pages of a continuous print from start on (the range the continuous-print
    // dialog gave), previewed or printed; Print inside the preview prints them as well.
    void PrintContinuous(int64_t start, int64_t end, int pages, bool preview);

    CCurveCtrl& Chart() { return m_chart; }
    const CCurveCtrl& Chart() const { return m_chart; }
    CBarScrl& ScrollBar() { return m_scrollBar; }
    CSelChnl& Strip() { return m_strip; }
    int FourChannelIndex() const { return m_channels.FourChannelIndex(); }
    // The search record of this file, shared by the find dialog and the data list.
    FindCriteria& Criteria() { return m_criteria; }
    const FindCriteria& Criteria() const { return m_criteria; }

  signals:
    void StatusText(int pane, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void OnRButtonUp();
    bool HasCursorSelection() const;
    void OnShowAll(int state);
    void OnFourCurves(bool next);
    void OnChannel(int id);
    void ShowNewStates();
    void OnWindowCommand(int id);
    void OnPrint(bool preview);
    void RunPrint(bool preview, int pages, const PagePainter& page);
    // Opens the channel's round chart over the selection (when both cursors are set and
    // differ) or the file's range, or activates it when it is open.
    void OpenRoundChart(int ch);
    void OnPasteurisation();

    CSelChnl m_strip;
    CCurveCtrl m_chart;
    CBarScrl m_scrollBar;
    CChannelCommands m_channels;
    std::unique_ptr<CChartSource> m_file;
    QMenu* m_contextMenu = nullptr;
    FindCriteria m_criteria;
    CBorrowedWindows m_borrowed;  // last: destroyed first
};

// Commands of windows and dialogs that other libraries add to the history view.
using HistoryCommandHooks = CCommandHooks<CHCView>;
