#pragma once
// The channel selector strip: one row per channel that is not switched off, its number in the
// channel's colour and a check box with its name that shows or hides the curve. A change is
// saved into the data file at once and the chart is told to redraw.
#include <QWidget>
#include <array>

#include "charts/CChartSource.h"
#include "charts/CStripModel.h"

class CCurveCtrl;
class QCheckBox;
class QLabel;
class QScrollBar;

class CSelChnl : public QWidget {
    Q_OBJECT
  public:
    explicit CSelChnl(QWidget* parent = nullptr);

    void SetFile(CChartSource* file);
    void SetCurve(CCurveCtrl* chart) { m_chart = chart; }
    void SetShown(int shown) { m_shown = shown; }
    int HasFile() const { return m_file ? 1 : 0; }
    void FitToParent(int fit);
    void RebuildControls();
    void Layout();
    void Refresh(int fit);
    void OnChannelToggle(int id);
    // A step of the scroll bar, as its arrows, page areas and thumb send them.
    void OnVScroll(CStripModel::ScrollCode code);

    QCheckBox* CheckBox(int channel) const { return m_checks[static_cast<size_t>(channel)]; }
    QLabel* NumberLabel(int channel) const { return m_labels[static_cast<size_t>(channel)]; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    int ScrollPos() const { return m_scrollPos; }

  private:
    void DeleteRows();

    ChartRect m_client;
    int m_shown = 0;
    CChartSource* m_file = nullptr;
    CCurveCtrl* m_chart = nullptr;
    std::array<QLabel*, 64> m_labels{};
    std::array<QCheckBox*, 64> m_checks{};
    QScrollBar* m_scrollBar = nullptr;
    int m_scrollPos = 0;
};
