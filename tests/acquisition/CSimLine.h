#pragma once
// A test's own program folder (optionally with the build's plug-ins as IO_Device) and a
// recorder simulator on a pseudo-terminal that stands for its port "COM7".
#include <memory>
#include <string>

#include "TempFolder.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "settings/ComParam.h"

class CSimLine {
  public:
    CSimLine(const CRecorderProfile& profile, bool withPlugins);
    ~CSimLine();
    CSimLine(const CSimLine&) = delete;
    CSimLine& operator=(const CSimLine&) = delete;

    bool IsReady() const { return m_ready; }
    const std::string& Folder() const { return m_folder.Path(); }  // with a trailing '/'
    CRecorderSim& Sim() { return m_sim; }
    // Serial parameters for "COM7" and the recorder's station.
    _tagComParam Param(int interval = 1) const;

  private:
    TempFolder m_folder;  // removed after the server lets go of its port link
    uint8_t m_station;
    CRecorderSim m_sim;
    CSimServer m_server;
    bool m_ready = false;
};

// A recorder that answers the ASCII identity query with the code and nothing else; enough
// for a set-up whose driver is a test's own.
CRecorderProfile IdentityOnlyProfile(const std::string& code);
