/*
 * Reads a long range page by page into one buffer, with the page size, address step and pauses
 * taken from a PagePlan. Each page is retried on its own; once its attempts run out the whole read
 * returns 0, leaving earlier pages in the destination.
 */
#include "link/PageLoop.h"

#include <algorithm>
#include <utility>

#include "link/CModbusMaster.h"

namespace {

constexpr uint32_t kAfterPagedRead = 50;

int32_t ReadPage(CModbusMaster& link, const PagePlan& plan, uint8_t* destination) {
    // At least one attempt is made, even with a setting of 0 or less.
    const int32_t attempts = std::max<int32_t>(link.m_ComParam.nReadErrorTimes, 1);
    for (int32_t attempt = 1;; ++attempt) {
        if (plan.request(link, destination) != 0) {
            return 1;
        }
        if (plan.failPauseMs != 0) {
            link.Pause(plan.failPauseMs);
        }
        if (attempt >= attempts) {
            return 0;
        }
    }
}

}  // namespace

int32_t ReadInPages(CModbusMaster& link, const PagePlan& plan, uint16_t start, uint16_t length,
                    uint8_t* destination) {
    if (link.m_bOpen == 0) {
        return 0;
    }
    for (int32_t done = 0, page = 0; done < length; done += plan.pageBytes, ++page) {
        // The last page takes the rest: 250 bytes in pages of 100 go as 100, 100 and 50.
        const int32_t bytes = std::min<int32_t>(plan.pageBytes, length - done);
        if (bytes > plan.longestPage) {
            return 0;
        }
        link.m_nRequestAddress = static_cast<uint16_t>(start + plan.stepPerPage * page);
        link.m_nRequestLength = static_cast<uint16_t>(bytes);
        if (ReadPage(link, plan, destination + done) == 0) {
            return 0;
        }
        if (plan.goodPauseMs != 0) {
            link.Pause(plan.goodPauseMs);
        }
    }
    link.Pause(kAfterPagedRead);
    return 1;
}

PagePlan RegisterPages(PageRequest request) {
    // A register holds two bytes, so the address advances by half the page's byte count.
    return {std::move(request),       CModbusMaster::kPageSize,   CModbusMaster::kPageSize / 2,
            CModbusMaster::kPageSize, kFailedRegisterPagePauseMs, 0};
}

PagePlan BytePages(PageRequest request) {
    return {std::move(request),
            CModbusMaster::kPageSize,
            CModbusMaster::kPageSize,
            CModbusMaster::kPageSize,
            0,
            kGoodBytePagePauseMs};
}
