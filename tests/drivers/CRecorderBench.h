#pragma once
// Recorders on a pseudo-terminal that stands for the port "COM7" of a test program folder,
// and the host's link opened on it, as the host lends it to a plug-in. Several recorders
// answer on one line under their own station addresses.
#include <atomic>
#include <memory>
#include <vector>

#include "CProgramFolder.h"
#include "link/CModbusMaster.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"

class CRecorderBench {
  public:
    // The link talks to the first recorder's station.
    explicit CRecorderBench(std::vector<CRecorderProfile> profiles);
    ~CRecorderBench();
    CRecorderBench(const CRecorderBench&) = delete;
    CRecorderBench& operator=(const CRecorderBench&) = delete;

    bool IsReady() const { return m_link.IsOpen() != 0; }
    CModbusMaster* Link() { return &m_link; }
    CRecorderSim& Sim(size_t index = 0) { return *m_sims[index]; }
    // Requests the recorders answered or refused since the last call, all stations.
    size_t TakeRequestCount();

  private:
    static std::vector<CRecorderSim*> Pointers(
        const std::vector<std::unique_ptr<CRecorderSim>>& sims);

    CProgramFolder m_folder;
    std::vector<std::unique_ptr<CRecorderSim>> m_sims;
    std::atomic<size_t> m_requests{0};
    std::unique_ptr<CSimServer> m_server;
    CModbusMaster m_link;
};
