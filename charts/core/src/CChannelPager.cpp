/*
 * Shows up to four channels at a time by rewriting their states, leaving those in state 2 alone,
 * with one index shared by both directions.
 */
#include "charts/CChannelPager.h"

#include <algorithm>

void CChannelPager::SetAll(std::vector<int>& states, int state) {
    for (int& s : states)
        if (s != 2)
            s = state;
}

void CChannelPager::ShowRange(std::vector<int>& states, int first, int last) {
    SetAll(states, 0);
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(states.size()) - 1);
    for (int i = first; i <= last; ++i)
        if (states[static_cast<size_t>(i)] != 2)
            states[static_cast<size_t>(i)] = 1;
}

// With 10 channels, calls from index 0 show 0 to 3, 4 to 7, 8 to 9, then start over.
void CChannelPager::Next(std::vector<int>& states) {
    const int n = static_cast<int>(states.size());
    if (n == 0)
        return;
    int end = std::min(m_index + 4, n);
    ShowRange(states, m_index, end - 1);
    m_index += 4;
    if (m_index >= n)
        m_index = 0;
}

// Here the index is the last channel shown: with 10 channels, 9 shows 6 to 9, then come 2 to 5, 0
// to 1, and 9 again.
void CChannelPager::Previous(std::vector<int>& states) {
    const int n = static_cast<int>(states.size());
    if (n == 0)
        return;
    ShowRange(states, m_index - 3, m_index);
    m_index -= 4;
    if (m_index < 0)
        m_index = n - 1;
}
