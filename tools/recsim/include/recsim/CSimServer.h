#pragma once
// Puts one or several CRecorderSim on a pseudo-terminal: a thread gathers the frames the
// program under test writes to the slave (ASCII up to LF, RTU up to a pause on the line) and
// writes the simulators' answers back, late or split where a fault says so. Several
// simulators share the line as recorders under their own station addresses do: each sees
// every frame and the ones that answer are written one after the other. Whenever a program closes
// the line (or dies holding it), the line is freed for the next one.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "recsim/CPseudoTerminal.h"
#include "recsim/CRecorderSim.h"

class CSimServer {
  public:
    using Observer = std::function<void(const std::vector<uint8_t>& frame, const SimAnswer&)>;

    explicit CSimServer(CRecorderSim& sim);
    explicit CSimServer(std::vector<CRecorderSim*> sims);
    ~CSimServer();
    CSimServer(const CSimServer&) = delete;
    CSimServer& operator=(const CSimServer&) = delete;

    // Opens the pseudo-terminal and starts answering; false when it cannot be opened.
    bool Start();
    void Stop();
    const std::string& SlavePath() const { return m_terminal.SlavePath(); }
    // See CPseudoTerminal::MakePortLink.
    bool MakePortLink(const std::string& folder, const std::string& comName);
    // Called on the server's thread after every frame, once for every simulator that answered
    // (once with an empty answer when none did); set before Start.
    void SetObserver(Observer observer) { m_observer = std::move(observer); }

  private:
    void Run();
    void Serve(const std::vector<uint8_t>& frame);
    void Answer(const SimAnswer& answer);
    void Send(const uint8_t* bytes, size_t count);
    void WatchCloses();
    void ReleaseAfterClose();

    std::vector<CRecorderSim*> m_sims;
    CPseudoTerminal m_terminal;
    Observer m_observer;
    int m_wake[2] = {-1, -1};
    int m_closes = -1;  // inotify: the line's device was closed by somebody
    std::thread m_thread;
};
