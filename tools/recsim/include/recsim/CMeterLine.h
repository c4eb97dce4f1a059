#pragma once
// Flow meters of the station-polling plug-in sharing one line: every Step moves their values
// along slow waves and counts their totals up; a muted meter answers nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recsim/CRecorderSim.h"
#include "recsim/DriverProfiles.h"

class CMeterLine {
  public:
    explicit CMeterLine(std::vector<SimMeter> meters);

    // "station:mode:channels" (mode 0 to 4, 1 to 64 channels): a meter whose values and
    // totals start from its channel numbers. False for anything else.
    static bool ParseMeter(const std::string& text, SimMeter* meter);

    std::vector<CRecorderSim*> Sims() const;
    const std::vector<SimMeter>& Meters() const { return m_meters; }
    // The meter at step n of its waves (step 0 is the meter as given).
    static SimMeter AtStep(const SimMeter& meter, int step);
    // Also clears the simulators' request logs.
    void Step();
    // False when no meter has that station.
    bool Mute(uint8_t station, bool mute);

  private:
    std::vector<SimMeter> m_meters;
    std::vector<std::unique_ptr<CRecorderSim>> m_sims;
    int m_step = 0;
};
