/*
 * Blocks a listing in WaitForCancel at one of two points, then hands over to CServerBrowser, whose
 * results pass through unchanged.
 */
#include "CEndlessBrowser.h"

#include <mutex>
#include <thread>

#include "opctoolkit/COPCCallback.h"

int CEndlessBrowser::BeginBrowse(int type, const std::string& nameFilter, uint16_t dataTypeFilter,
                                 uint32_t accessFilter) {
    if (m_where == Waits::HoldingTheLock && type == BrowseFlat) {
        // The guard's scope ends before the base call, so the base class runs without this hold on
        // the lock.
        std::lock_guard lock(m_pCallback->Lock());
        WaitForCancel();
    }
    return CServerBrowser::BeginBrowse(type, nameFilter, dataTypeFilter, accessFilter);
}

const char* CEndlessBrowser::Next() {
    if (m_where == Waits::InEachEntry)
        WaitForCancel();
    return CServerBrowser::Next();
}

void CEndlessBrowser::WaitForCancel() {
    ++m_inside;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (!Cancelled() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The linger still counts as inside: m_inside falls only after it.
    std::this_thread::sleep_for(m_linger);
    --m_inside;
}
