#pragma once
// The plug-ins' own page plans for the link's page loop: the link's single requests with
// page sizes and pauses of their own.
#include "link/PageLoop.h"

// Function 0x16 in 512-byte pages, 50 ms after each page (K6 configuration, channel states).
PagePlan MemoryPages();
// Function 3 in ASCII framing in 512-byte pages (K6 signal types).
PagePlan AsciiRegisterPages();
// Function 3 in RTU framing, 112-byte pages, 200 ms after a failed try (K6 values, totals).
PagePlan K6RegisterPages();
// Function 3 or 4 in RTU framing, 512-byte pages, 200 ms after a failed try.
PagePlan HoldingRegisterPages();
PagePlan InputRegisterPages();
