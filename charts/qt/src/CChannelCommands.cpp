/*
 * Runs the commands that show, hide and page through a trend view's channels, and those for the
 * chart's mode, selection and selector strip. A channel command takes a copy of the states,
 * changes the copy and lets SaveStates write it to the source and its header. Such a command
 * returns false without a source or when the header cannot be written, and it does not refresh the
 * chart itself.
 */
#include "charts/CChannelCommands.h"

#include <QMessageBox>
#include <algorithm>

#include "app/CommandIds.h"
#include "charts/CBarScrl.h"
#include "charts/CChartSource.h"
#include "charts/CCurveCtrl.h"
#include "charts/CSelChnl.h"
#include "lang/LangText.h"

namespace {

constexpr uint32_t kCaptionNotice = 61236;
constexpr uint32_t kHeaderSaveFailed = 61260;

using namespace cmd;

}  // namespace

CChannelCommands::CChannelCommands(QWidget* owner, CSelChnl& strip, CCurveCtrl& chart,
                                   CBarScrl& scrollBar)
    : m_owner(owner), m_strip(strip), m_chart(chart), m_scrollBar(scrollBar) {
    ApplyStripShown();
    m_strip.hide();
}

bool CChannelCommands::ShowAll(int state) {
    if (!m_source)
        return false;
    std::vector<int> states = States();
    CChannelPager::SetAll(states, state);
    if (!SaveStates(states))
        return false;
    // Paging starts over only after the states are saved; a failed save leaves the index where it
    // was.
    m_pager.ResetIndex();
    return true;
}

bool CChannelCommands::FourCurves(bool next) {
    if (!m_source)
        return false;
    std::vector<int> states = States();
    if (next)
        m_pager.Next(states);
    else
        m_pager.Previous(states);
    return SaveStates(states);
}

bool CChannelCommands::SwitchChannel(int ch, SwitchRule rule) {
    if (!m_source || ch < 0 || ch >= m_source->GetChannelCount())
        return false;
    std::vector<int> states = States();
    states[static_cast<size_t>(ch)] = rule(states[static_cast<size_t>(ch)]);
    return SaveStates(states);
}

void CChannelCommands::ToggleStrip() {
    m_stripShown = m_stripShown ? 0 : 1;
    ApplyStripShown();
    if (m_source) {
        m_strip.SetCurve(&m_chart);
        if (!m_strip.HasFile())
            m_strip.SetFile(m_source);
    }
    // ApplyStripShown has set the flag in all three, but they move only when refreshed; the bar
    // and the chart place themselves by that flag.
    m_strip.Refresh(1);
    m_scrollBar.UpdateLayout(1);
    m_chart.Refresh();
}

bool CChannelCommands::RunChartCommand(int id) {
    switch (id) {
        case kLabelMode:
        case kSelectMode:
            // Mode 1 selects a stretch of time, mode 0 shows the cursor with its readout.
            m_chart.SetMode(id == kSelectMode ? 1 : 0);
            return true;
        case kChannelStrip:
            ToggleStrip();
            return true;
        case kCopy:
            m_chart.CopySelection();
            return true;
        case kSelectAll:
            m_chart.SelectAll();
            return true;
        default:
            return false;
    }
}

// Reads through m_source without a test, so the callers check it first.
std::vector<int> CChannelCommands::States() const {
    std::vector<int> states;
    for (int i = 0; i < std::min(m_source->GetChannelCount(), 64); ++i)
        states.push_back(m_source->GetChannelState(i));
    return states;
}

// Only the states that change are set; a source may do more than store them.
bool CChannelCommands::SaveStates(const std::vector<int>& states) {
    for (size_t i = 0; i < states.size(); ++i)
        if (m_source->GetChannelState(static_cast<int>(i)) != states[i])
            m_source->SetChannelState(static_cast<int>(i), states[i]);
    // The header is written even when no state differed, so true means a write that succeeded.
    if (m_source->WriteHeader())
        return true;
    QMessageBox::critical(m_owner, ResString(kCaptionNotice), ResString(kHeaderSaveFailed));
    return false;
}

void CChannelCommands::ApplyStripShown() {
    m_scrollBar.SetStripShown(m_stripShown);
    m_chart.SetStripShown(m_stripShown);
    m_strip.SetShown(m_stripShown);
}
