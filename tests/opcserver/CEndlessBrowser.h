#pragma once
// A browser whose listing cannot end by itself: it waits until the listing is cancelled (the
// client has gone, or the server stops), in every entry of the walk, or at the start of a flat
// listing while it holds the address-space lock (as a long change of the tree would hold it). A
// listing may also go on for a while after its cancel, as one busy between two looks at the flag
// does: it gives up `linger` after it. Past kGiveUp it goes on all the same, so that a test whose
// cancel never comes fails instead of hanging.
#include <atomic>
#include <chrono>

#include "opcserver/CServerBrowser.h"

class CEndlessBrowser : public CServerBrowser {
  public:
    static constexpr std::chrono::seconds kGiveUp{10};
    enum class Waits { InEachEntry, HoldingTheLock };

    // `inside` counts the listings waiting.
    CEndlessBrowser(CServerCallback* callback, Waits where, std::atomic<int>& inside,
                    std::chrono::milliseconds linger = {})
        : CServerBrowser(callback), m_where(where), m_inside(inside), m_linger(linger) {}

    int BeginBrowse(int type, const std::string& nameFilter, uint16_t dataTypeFilter,
                    uint32_t accessFilter) override;
    const char* Next() override;

  private:
    void WaitForCancel();

    Waits m_where;
    std::atomic<int>& m_inside;
    std::chrono::milliseconds m_linger;
};
