/*
 * Turns a list of meter descriptions into simulators, one for each at the same index, and moves
 * their readings step by step. Each step is computed afresh from the starting meters, which stay
 * unchanged, so rounding does not add up. Only the register image of a running simulator is
 * replaced, so faults set on it stay in force.
 */
#include "recsim/CMeterLine.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kPi = 3.14159265358979;
constexpr int kMaxChannels = 64;
}  // namespace

CMeterLine::CMeterLine(std::vector<SimMeter> meters) : m_meters(std::move(meters)) {
    for (const SimMeter& meter : m_meters)
        m_sims.push_back(std::make_unique<CRecorderSim>(MakeMeterProfile(meter)));
}

bool CMeterLine::ParseMeter(const std::string& text, SimMeter* meter) {
    int station = 0;
    int mode = 0;
    int channels = 0;
    char end = 0;
    // The trailing %c catches text after the third number: "3:1:4" converts three fields and
    // passes, "3:1:4x" converts four and fails. The meter is written only after this test.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &station, &mode, &channels, &end) != 3 ||
        station < 1 || station > 255 || mode < 0 || mode > 4 || channels < 1 ||
        channels > kMaxChannels)
        return false;
    meter->station = static_cast<uint8_t>(station);
    meter->mode = mode;
    meter->values.clear();
    meter->totals.clear();
    for (int c = 1; c <= channels; ++c) {
        meter->values.push_back(10.0f * static_cast<float>(c) + 0.5f);
        meter->totals.push_back(1000.0 * c);
    }
    return true;
}

// The simulators stay owned by this object, so the pointers must not outlive it.
std::vector<CRecorderSim*> CMeterLine::Sims() const {
    std::vector<CRecorderSim*> sims;
    for (const auto& sim : m_sims)
        sims.push_back(sim.get());
    return sims;
}

SimMeter CMeterLine::AtStep(const SimMeter& meter, int step) {
    SimMeter moved = meter;
    for (size_t c = 0; c < moved.values.size(); ++c) {
        // Channel c swings by a tenth of its own size (at least 1) with a period of 40 + 13c
        // steps; its total grows by c + 1 a step.
        const double swing = std::max(1.0, std::fabs(meter.values[c]) * 0.1);
        // Channel 0 starting at 10.5 has a swing of 1.05 and a period of 40 steps: step 10 is a
        // quarter period and gives 11.55.
        const double phase = 2.0 * kPi * step / (40.0 + 13.0 * static_cast<double>(c));
        moved.values[c] = static_cast<float>(meter.values[c] + swing * std::sin(phase));
    }
    for (size_t c = 0; c < moved.totals.size(); ++c)
        moved.totals[c] = meter.totals[c] + static_cast<double>(step) * static_cast<double>(c + 1);
    return moved;
}

void CMeterLine::Step() {
    ++m_step;
    for (size_t i = 0; i < m_meters.size(); ++i) {
        const CRecorderProfile moved = MakeMeterProfile(AtStep(m_meters[i], m_step));
        m_sims[i]->EditProfile([&](CRecorderProfile& profile) { profile.holding = moved.holding; });
        m_sims[i]->ClearLog();  // a line that plays for hours keeps no history of requests
    }
}

bool CMeterLine::Mute(uint8_t station, bool mute) {
    for (size_t i = 0; i < m_meters.size(); ++i) {
        if (m_meters[i].station != station)
            continue;
        // Unmuting sets the standing fault None; queued faults are still used up first either way.
        m_sims[i]->SetStandingFault({mute ? SimFaultKind::Silence : SimFaultKind::None}, -1);
        return true;
    }
    return false;
}
