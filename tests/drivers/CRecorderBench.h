#pragma once
// Recorders on a pseudo-terminal that stands for the port "COM7" of a test program folder,
// and the host's link opened on it, as the host lends it to a plug-in. Several recorders
// answer on one line under their own station addresses.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CProgramFolder.h"
#include "link/CModbusMaster.h"
#include "recsim/CPseudoTerminal.h"
#include "recsim/CRecorderSim.h"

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
    void Run();
    void Serve(const std::vector<uint8_t>& frame);

    CProgramFolder m_folder;
    std::vector<std::unique_ptr<CRecorderSim>> m_sims;
    CPseudoTerminal m_terminal;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_requests{0};
    std::thread m_thread;
    CModbusMaster m_link;
};
