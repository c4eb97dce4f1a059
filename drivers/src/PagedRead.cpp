#include "PagedRead.h"

#include <algorithm>

#include "link/CLinkSleeper.h"
#include "link/CModbusMaster.h"

namespace {
constexpr uint32_t kAfterPagedRead = 50;
constexpr uint32_t kRetryPause = 200;
constexpr uint32_t kBytePagePause = 50;
constexpr uint16_t kLargePage = 512;
constexpr uint16_t kK6RegisterPage = 112;
// The reply states its data length in one byte.
constexpr uint16_t kLongestCountedPage = 255;

int32_t ReadPage(CModbusMaster& link, const PagePlan& plan, uint8_t* destination) {
    const int32_t attempts = std::max<int32_t>(link.m_ComParam.nReadErrorTimes, 1);
    for (int32_t attempt = 1;; ++attempt) {
        if ((link.*plan.request)(destination) != 0)
            return 1;
        if (plan.failPauseMs != 0)
            CLinkSleeper::Sleep(plan.failPauseMs);
        if (attempt >= attempts)
            return 0;
    }
}
}  // namespace

int32_t ReadInPages(CModbusMaster& link, const PagePlan& plan, uint16_t start, uint16_t length,
                    uint8_t* destination) {
    if (link.m_bOpen == 0)
        return 0;
    for (int32_t done = 0, page = 0; done < length; done += plan.pageBytes, ++page) {
        const int32_t bytes = std::min<int32_t>(plan.pageBytes, length - done);
        if (bytes > kLongestCountedPage)
            return 0;
        link.m_nRequestAddress = static_cast<uint16_t>(start + plan.stepPerPage * page);
        link.m_nRequestLength = static_cast<uint16_t>(bytes);
        if (ReadPage(link, plan, destination + done) == 0)
            return 0;
        if (plan.goodPauseMs != 0)
            CLinkSleeper::Sleep(plan.goodPauseMs);
    }
    CLinkSleeper::Sleep(kAfterPagedRead);
    return 1;
}

PagePlan MemoryPages() {
    return {&CModbusMaster::RequestMemory, kLargePage, kLargePage, 0, kBytePagePause};
}

PagePlan AsciiRegisterPages() {
    return {&CModbusMaster::RequestHoldingRegistersAscii, kLargePage, kLargePage, 0,
            kBytePagePause};
}

PagePlan K6RegisterPages() {
    return {&CModbusMaster::RequestHoldingRegisters, kK6RegisterPage, kK6RegisterPage / 2,
            kRetryPause, 0};
}

PagePlan HoldingRegisterPages() {
    return {&CModbusMaster::RequestHoldingRegisters, kLargePage, kLargePage / 2, kRetryPause, 0};
}

PagePlan InputRegisterPages() {
    return {&CModbusMaster::RequestInputRegisters, kLargePage, kLargePage / 2, kRetryPause, 0};
}
