/*
 * Builds the plans that tell the page loop which link request to send, how many bytes a page
 * holds, how far the address moves and how long to pause. The step is in the request's own address
 * unit: bytes for memory and ASCII reads, registers of two bytes for the others.
 */
#include "PagedRead.h"

#include <utility>

#include "link/CModbusMaster.h"

namespace {
constexpr uint16_t kLargePage = 512;
constexpr uint16_t kK6RegisterPage = 112;
// The reply states its data length in one byte; these plans never ask a full 256-byte page.
constexpr uint16_t kLongestCountedPage = 255;

PagePlan CountedPages(PageRequest request, uint16_t pageBytes, uint16_t stepPerPage,
                      uint32_t failPauseMs, uint32_t goodPauseMs) {
    return {std::move(request),  pageBytes,   stepPerPage,
            kLongestCountedPage, failPauseMs, goodPauseMs};
}
}  // namespace

PagePlan MemoryPages() {
    return CountedPages(&CModbusMaster::RequestMemory, kLargePage, kLargePage, 0,
                        kGoodBytePagePauseMs);
}

PagePlan AsciiRegisterPages() {
    return CountedPages(&CModbusMaster::RequestHoldingRegistersAscii, kLargePage, kLargePage, 0,
                        kGoodBytePagePauseMs);
}

// A 112-byte page advances the address by 56 registers; a step in bytes would skip half the data.
PagePlan K6RegisterPages() {
    return CountedPages(&CModbusMaster::RequestHoldingRegisters, kK6RegisterPage,
                        kK6RegisterPage / 2, kFailedRegisterPagePauseMs, 0);
}

PagePlan HoldingRegisterPages() {
    return CountedPages(&CModbusMaster::RequestHoldingRegisters, kLargePage, kLargePage / 2,
                        kFailedRegisterPagePauseMs, 0);
}

PagePlan InputRegisterPages() {
    return CountedPages(&CModbusMaster::RequestInputRegisters, kLargePage, kLargePage / 2,
                        kFailedRegisterPagePauseMs, 0);
}
