#pragma once
// The plug-ins' own paged reads on the lent link: the link's single requests with page sizes
// and pauses of their own, retried up to the link's read retry count.
#include <cstdint>

class CModbusMaster;

struct PagePlan {
    int32_t (CModbusMaster::*request)(uint8_t* destination);
    uint16_t pageBytes;
    uint16_t stepPerPage;  // address step: registers or bytes, as the request counts them
    uint32_t failPauseMs;  // after every failed attempt
    uint32_t goodPauseMs;  // after every good page
};

// 0 at once on a closed link. A page longer than its one-byte reply count can state fails
// without traffic. 1 when every page was read; pages before a failing one stay.
int32_t ReadInPages(CModbusMaster& link, const PagePlan& plan, uint16_t start, uint16_t length,
                    uint8_t* destination);

// Function 0x16 in 512-byte pages, 50 ms after each page (K6 configuration, channel states).
PagePlan MemoryPages();
// Function 3 in ASCII framing in 512-byte pages (K6 signal types).
PagePlan AsciiRegisterPages();
// Function 3 in RTU framing, 112-byte pages, 200 ms after a failed try (K6 values, totals).
PagePlan K6RegisterPages();
// Function 3 or 4 in RTU framing, 512-byte pages, 200 ms after a failed try.
PagePlan HoldingRegisterPages();
PagePlan InputRegisterPages();
