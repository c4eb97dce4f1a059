#pragma once
// Replaces the link's sleeper for its lifetime: pauses are recorded, not waited.
#include <cstdint>
#include <vector>

class RecordingSleeper {
  public:
    RecordingSleeper();
    ~RecordingSleeper();
    RecordingSleeper(const RecordingSleeper&) = delete;
    RecordingSleeper& operator=(const RecordingSleeper&) = delete;

    // The pauses since the last call, in order.
    std::vector<uint32_t> Take();

  private:
    static void Record(void* context, uint32_t milliseconds);
    std::vector<uint32_t> m_pauses;
};
