#pragma once
// The data list view: the list control filling a child frame, over the data file of the
// history trend view or of the real-time view that opened it (the view borrows the file and
// never frees it). It carries the list's commands, the context menus, printing and preview,
// and follows the real-time view's new records.
//
// Commands: one table in the source maps each id to its handler and its enabling.
#include <QPointer>
#include <QWidget>

#include "CFrameView.h"
#include "acquisition/CRCView.h"
#include "charts/CHCView.h"
#include "charts/PageLoop.h"
#include "reports/CQList.h"

class CQFile;
class QMenu;
class QPrinter;

class CQListView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    explicit CQListView(QWidget* parent = nullptr);
    ~CQListView() override;

    void SetFile(const CChartSource* file);
    // History mode: the trend view whose file is listed.
    void SetHistoryOwner(CHCView* owner);
    // Real-time mode: the list follows the acquisition's new records.
    void SetRealtimeOwner(CRCView* owner);
    CHCView* HistoryOwner() const { return m_historyOwner; }
    CRCView* RealtimeOwner() const { return m_realtimeOwner; }
    const CChartSource* File() const { return m_file; }
    // The owner's data file object: the trend view's (null for a file of another kind) or the
    // acquisition's.
    CQFile* DataFile() const;
    CQList& List() { return m_list; }

    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;
    bool IsCommandEnabled(uint32_t id) const;
    // Runs the command when it is enabled; false otherwise.
    bool RunCommand(uint32_t id);

    // The owner shows its file in the status bar again.
    void OnActivateView();
    // The context menu of the mode ("HL" or "RL"), greyed as the commands are.
    QMenu* BuildContextMenu();

    // Print mode 0 one page from the top row, 1 every page (continuous).
    int PrintMode() const { return m_printMode; }
    int PortraitFlag() const { return m_portrait; }
    // Orientation and fit mode for the next print; the number of pages it has.
    int PreparePrinting(QPrinter& printer);
    // Prints the pages of the current print mode (within the printer's page range when one is
    // set); false when the printer cannot be opened or not every page was printed.
    bool PrintTo(QPrinter& printer);

    // Handlers of the table, public for the table alone.
    void OnFileInfo();
    void OnStartScroll();
    void OnStopScroll();
    void OnEditCopy();
    void OnSelectAll();
    void OnExcelExport();
    void OnListPrint();
    void OnListPrintPreview();
    void OnContinuousPrint();
    void OnCumulativeReport();
    void OnStatistics();
    void OnGoto();
    void OnFind();
    void OnFindNext();
    void OnDataFilter();
    void OnStdPrint();
    void OnStdPrintPreview();
    bool Always() const { return true; }
    bool CanStartScroll() const;
    bool CanStopScroll() const;
    bool CanCopy() const;
    bool HasHistoryOwner() const;
    bool HasDataFile() const;
    bool HasHistoryFile() const;
    // A history list whose owner's search has found something to go on from.
    bool IsSearching() const;

  signals:
    // The owner's status pane texts, shown while the list is the active window.
    void StatusText(int pane, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Paints a page of the current print mode.
    PagePainter ListPage();
    void OnRecordAdded();
    void OnRButtonUp();

    CQList m_list;
    QPointer<CRCView> m_realtimeOwner;
    const CChartSource* m_file = nullptr;
    QPointer<CHCView> m_historyOwner;
    int m_printMode = 0;
    int m_portrait = 0;
    QMenu* m_contextMenu = nullptr;
};
