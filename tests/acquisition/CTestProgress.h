#pragma once
// Records what the set-up worker reports; a hook may act when a channel's turn comes.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "acquisition/CSetupProgress.h"

class CTestProgress : public CSetupProgress {
  public:
    void SetRange(int upper) override { range = upper; }
    void SetPos(int position) override { pos = position; }
    void SetChannel(int number) override {
        {
            std::lock_guard lock(m_mutex);
            m_channels.push_back(number);
        }
        if (onChannel)
            onChannel(number);
    }
    void Finished() override { finished = true; }

    std::vector<int> Channels() {
        std::lock_guard lock(m_mutex);
        return m_channels;
    }

    std::atomic<int> range{0};
    std::atomic<int> pos{0};
    std::atomic<bool> finished{false};
    std::function<void(int)> onChannel;  // set before the set-up starts

  private:
    std::mutex m_mutex;
    std::vector<int> m_channels;
};
