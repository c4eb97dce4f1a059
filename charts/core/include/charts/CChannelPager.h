#pragma once
// The channel visibility commands of the history view over the channels' states (0 hidden,
// 1 shown, 2 switched off). A switched-off channel is never changed by them. The four-channel
// index walks through the channels: "next" shows four channels from it onwards, "previous"
// four ending at it, and each moves it by four.
#include <vector>

class CChannelPager {
  public:
    int Index() const { return m_index; }
    void ResetIndex() { m_index = 0; }

    // Every channel that is not switched off gets the state.
    static void SetAll(std::vector<int>& states, int state);
    void Next(std::vector<int>& states);
    void Previous(std::vector<int>& states);
    // The channel command: 0 becomes 1, 1 and 2 become 0.
    static int Switched(int state) { return state == 0 ? 1 : 0; }

  private:
    static void ShowRange(std::vector<int>& states, int first, int last);

    int m_index = 0;
};
