#pragma once
// The view of the pasteurisation process chart: the chart over the test window of a history
// file that it borrows from the trend view, its context menu ("TC") with the F-value list,
// and printing on one landscape page (print 32836, preview 32837).
#include <QWidget>
#include <functional>

#include "CFrameView.h"
#include "charts/CProcess.h"

class QMenu;

class CHPView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    // Shows the record list of the view's run (hooked in at start-up, so the charts need not
    // know the list dialog).
    using ListDialog = std::function<void(CHPView& view)>;
    static void SetListDialog(ListDialog dialog);

    explicit CHPView(QWidget* parent = nullptr);

    void SetChannel(int channel) { m_params.channel = channel; }
    void SetTimeRange(int64_t start, int64_t end);
    void SetParams(float td, float z, float trip);
    void SetFRange(float low, float high);
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // For a non-null file: stores it and hands window, channel, parameters and file to the
    // chart.
    void SetData(const CChartSource* file);

    const CChartSource* File() const { return m_file; }
    const SterParams& Params() const { return m_params; }
    int64_t Start() const { return m_start; }
    int64_t End() const { return m_end; }
    QWidget* Owner() const { return m_owner; }
    CProcess& Chart() { return m_chart; }
    QMenu* ContextMenu() const { return m_contextMenu; }

    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnRButtonUp();
    void OnList();
    void OnPrint(bool preview);

    CProcess m_chart;
    const CChartSource* m_file = nullptr;
    SterParams m_params;
    int64_t m_start = 0;
    int64_t m_end = 0;
    QWidget* m_owner = nullptr;
    QMenu* m_contextMenu = nullptr;
};
