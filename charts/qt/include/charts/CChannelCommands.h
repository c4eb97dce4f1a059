#pragma once
// The channel commands both trend views share, over the channels' states of a chart source:
// show or hide all, the next or previous four channels, one channel's switch and the channel
// strip on or off, and the chart's own commands. A command that changes states writes the
// source's header (a failure is shown to the user) and reports whether the new states were
// saved; the view redraws.
#include <vector>

#include "charts/CChannelPager.h"

class CBarScrl;
class CChartSource;
class CCurveCtrl;
class CSelChnl;
class QWidget;

class CChannelCommands {
  public:
    // The new state of a channel from its old one, as the channel command turns it.
    using SwitchRule = int (*)(int state);

    // The strip starts hidden; the owner is the parent of the failure message.
    CChannelCommands(QWidget* owner, CSelChnl& strip, CCurveCtrl& chart, CBarScrl& scrollBar);

    void SetSource(CChartSource* source) { m_source = source; }
    int StripShown() const { return m_stripShown; }
    int FourChannelIndex() const { return m_pager.Index(); }

    // Every channel that is not switched off gets the state; the four-channel index restarts.
    bool ShowAll(int state);
    bool FourCurves(bool next);
    // Channels outside the source are left alone.
    bool SwitchChannel(int ch, SwitchRule rule);
    void ToggleStrip();
    // The chart's own commands of both views: label or select mode, the channel strip,
    // copying and selecting all. False for any other command.
    bool RunChartCommand(int id);

  private:
    std::vector<int> States() const;
    bool SaveStates(const std::vector<int>& states);
    void ApplyStripShown();

    QWidget* m_owner;
    CSelChnl& m_strip;
    CCurveCtrl& m_chart;
    CBarScrl& m_scrollBar;
    CChartSource* m_source = nullptr;
    CChannelPager m_pager;
    int m_stripShown = 0;
};
