#pragma once
// The recorder side of the protocol: takes one received frame, answers it as the profile's
// recorder does, with the next queued fault applied, and logs it. No input or output of its
// own (CSimServer puts it on a pseudo-terminal). Thread-safe.
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "recsim/CRecorderProfile.h"
#include "recsim/SimFault.h"

struct SimLogEntry {
    SimRequest request;
    SimFault fault;         // the fault applied to the answer
    bool answered = false;  // false: frame not understood, not for this station, or silence
};

struct SimAnswer {
    std::vector<uint8_t> bytes;  // empty: no answer
    SimFault fault;              // SplitReply and LateReply tell the line how to send it
};

class CRecorderSim {
  public:
    explicit CRecorderSim(CRecorderProfile profile);

    SimAnswer Handle(const std::vector<uint8_t>& frame);

    // The next `times` requests for this station get the fault, after those queued before.
    void QueueFault(const SimFault& fault, int times = 1);
    // Once the queued faults are used up, every request of the function (of any function
    // when it is negative) gets the fault.
    void SetStandingFault(const SimFault& fault, int function);
    std::vector<SimLogEntry> Log() const;
    void ClearLog();
    // Changes the recorder's data while it runs.
    void EditProfile(const std::function<void(CRecorderProfile&)>& edit);

  private:
    // The answer between function and check; empty with an exception code for a refusal.
    std::vector<uint8_t> AnswerBody(const SimRequest& request, uint8_t* exception) const;
    std::vector<uint8_t> RegisterBody(const std::vector<uint8_t>& image, uint32_t offset,
                                      uint32_t size) const;
    std::vector<uint8_t> IdentityBody(bool ascii) const;
    SimFault NextFault(uint8_t function);

    mutable std::mutex m_mutex;
    CRecorderProfile m_profile;
    std::deque<SimFault> m_faults;
    SimFault m_standingFault;
    int m_standingFunction = -1;
    std::vector<SimLogEntry> m_log;
};
