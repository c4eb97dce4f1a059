#pragma once
// The one page-and-retry loop of the recorder link. The link's paged reads and the plug-ins'
// own readers on a lent link differ only in their plan: page size, address step, the longest
// page a reply can state, the pauses, and the single request that reads one page.
#include <cstdint>
#include <functional>

class CModbusMaster;

// The recorders' pace between pages.
inline constexpr uint32_t kFailedRegisterPagePauseMs = 200;  // after a failed register page
inline constexpr uint32_t kGoodBytePagePauseMs = 50;         // after a good byte-addressed page

// Reads one page at the link's request address and length, which the loop sets first; 1 / 0.
using PageRequest = std::function<int32_t(CModbusMaster& link, uint8_t* destination)>;

struct PagePlan {
    PageRequest request;
    uint16_t pageBytes;    // bytes per page; the last page asks the rest
    uint16_t stepPerPage;  // address step: registers or bytes, as the request counts them
    uint16_t longestPage;  // a longer page fails without traffic: its reply cannot state it
    uint32_t failPauseMs;  // after every failed attempt, the last one included
    uint32_t goodPauseMs;  // after every good page
};

// 0 at once, without traffic, on a closed link. Each page is tried up to the link's read
// retry count (one attempt at least); pages read before a failing one stay in the
// destination. 1 when every page was read (a length of 0 reads none), after a 50 ms pause.
int32_t ReadInPages(CModbusMaster& link, const PagePlan& plan, uint16_t start, uint16_t length,
                    uint8_t* destination);

// The link's own plans, in pages of 256 bytes (a full page comes with the count byte 0):
// 128 registers a page with a pause after each failed attempt, or 256 bytes a page with a
// pause after each good one.
PagePlan RegisterPages(PageRequest request);
PagePlan BytePages(PageRequest request);
