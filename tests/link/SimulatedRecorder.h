#pragma once
// A simulated recorder of a named profile on "COM5" of a test's own program folder.
#include <cstdint>
#include <memory>
#include <string>

#include "LinkTestPort.h"
#include "link/CModbusMaster.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"

class SimulatedRecorder {
  public:
    explicit SimulatedRecorder(const std::string& profileName);

    // Opens the link to the recorder with the given read retry count; false on failure.
    bool Connect(CModbusMaster& link, int32_t retries = 1);
    CRecorderSim& Sim() { return *m_sim; }
    const CRecorderProfile& Profile() const { return m_profile; }

  private:
    LinkTestPort m_port;
    CRecorderProfile m_profile;
    std::unique_ptr<CRecorderSim> m_sim;
    std::unique_ptr<CSimServer> m_server;
};
