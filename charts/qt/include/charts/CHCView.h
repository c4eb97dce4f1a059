#pragma once
// The history trend view: one data file as a trend chart with its zoom bar and channel strip,
// the history commands, the context menu and five panes of the main status bar. The view owns
// its data file.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "CFrameView.h"
#include "charts/CBarScrl.h"
#include "charts/CBorrowedWindows.h"
#include "charts/CChannelCommands.h"
#include "charts/CChartSource.h"
#include "charts/CCommandHooks.h"
#include "charts/CCurveCtrl.h"
#include "charts/CSelChnl.h"

class QMenu;

class CHCView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    explicit CHCView(QWidget* parent = nullptr);
    ~CHCView() override;

    // A view over the native data file at the path; null when it does not load.
    static std::unique_ptr<CHCView> OpenFile(const QString& path, QString* reason = nullptr);
    // A view over the segmented ("RDZ") file at the path, read through its history document
    // (opening may add the segments the file lacks); null when the document does not open,
    // with the document's reason, in the interface language, in *reason when reason is given.
    static std::unique_ptr<CHCView> OpenSegmentedFile(const QString& path,
                                                      QString* reason = nullptr);

    // The Excel export of a range of a view's file, which the program sets at start-up (the
    // command is disabled without it).
    using ExcelExporter = std::function<void(CChartSource& file, int64_t start, int64_t end)>;
    static void SetExcelExporter(ExcelExporter exporter);

    void SetFile(std::unique_ptr<CChartSource> file);
    CChartSource* GetFile() const { return m_file.get(); }
    void UpdateInfoPanes();
    // One item per channel (ids 32928 + i); the round charts open with a later version.
    void BuildRoundChartMenu(QMenu* popup) const;

    // The commands of the main menu, the toolbar, the accelerators and the context menu.
    bool OnCommand(uint32_t id) override;
    // Runs the command when it is enabled; false otherwise.
    bool RunCommand(int id);
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The windows opened over this view's file; they close before the file goes.
    CBorrowedWindows& Borrowed() { return m_borrowed; }

    CCurveCtrl& Chart() { return m_chart; }
    CBarScrl& ScrollBar() { return m_scrollBar; }
    CSelChnl& Strip() { return m_strip; }
    int FourChannelIndex() const { return m_channels.FourChannelIndex(); }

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
    void OnExcelExport();

    CSelChnl m_strip;
    CCurveCtrl m_chart;
    CBarScrl m_scrollBar;
    CChannelCommands m_channels;
    std::unique_ptr<CChartSource> m_file;
    QMenu* m_contextMenu = nullptr;
    CBorrowedWindows m_borrowed;  // last: destroyed first
};

// Commands of windows and dialogs that other libraries add to the history view.
using HistoryCommandHooks = CCommandHooks<CHCView>;
