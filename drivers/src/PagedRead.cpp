#include "PagedRead.h"

#include "link/CModbusMaster.h"

namespace {
constexpr uint16_t kLargePage = 512;
constexpr uint16_t kK6RegisterPage = 112;
// The reply states its data length in one byte; these plans never ask a full 256-byte page.
constexpr uint16_t kLongestCountedPage = 255;
}  // namespace

PagePlan MemoryPages() {
    return {&CModbusMaster::RequestMemory, kLargePage, kLargePage,
            kLongestCountedPage,           0,          kGoodBytePagePauseMs};
}

PagePlan AsciiRegisterPages() {
    return {&CModbusMaster::RequestHoldingRegistersAscii,
            kLargePage,
            kLargePage,
            kLongestCountedPage,
            0,
            kGoodBytePagePauseMs};
}

PagePlan K6RegisterPages() {
    return {&CModbusMaster::RequestHoldingRegisters,
            kK6RegisterPage,
            kK6RegisterPage / 2,
            kLongestCountedPage,
            kFailedRegisterPagePauseMs,
            0};
}

PagePlan HoldingRegisterPages() {
    return {&CModbusMaster::RequestHoldingRegisters,
            kLargePage,
            kLargePage / 2,
            kLongestCountedPage,
            kFailedRegisterPagePauseMs,
            0};
}

PagePlan InputRegisterPages() {
    return {&CModbusMaster::RequestInputRegisters,
            kLargePage,
            kLargePage / 2,
            kLongestCountedPage,
            kFailedRegisterPagePauseMs,
            0};
}
