#pragma once
// The far end of a pseudo-terminal that answers the next request with prepared bytes, for
// replies the simulator would never send. Linked as "COM4" in the given program folder.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "recsim/CPseudoTerminal.h"

class ScriptedPeer {
  public:
    explicit ScriptedPeer(const std::string& folder);
    ~ScriptedPeer();

    // Waits (on a thread of its own) for the next request and answers it with the bytes;
    // empty bytes: no answer.
    void AnswerNext(std::vector<uint8_t> reply);
    // Waits for the answer to have gone out; returns the request it answered.
    std::vector<uint8_t> Finish();
    // Writes bytes towards the port now.
    void Send(const std::vector<uint8_t>& bytes);
    int MasterFd() const { return m_terminal.MasterFd(); }

  private:
    CPseudoTerminal m_terminal;
    std::thread m_thread;
    std::vector<uint8_t> m_request;
};
