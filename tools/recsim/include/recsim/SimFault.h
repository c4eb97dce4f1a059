#pragma once
// A fault the simulator puts into its answer to one request.
#include <cstdint>

enum class SimFaultKind : uint8_t {
    None,
    Silence,       // no answer at all
    ShortReply,    // the last `amount` data bytes left out (default half), check made anew
    WrongStation,  // the answer names the next station
    BadCheck,      // the CRC or LRC does not match
    Exception,     // exception answer: function with bit 7 set, code 2
    WrongCount,    // count byte one higher, check made anew
    LowerCase,     // ASCII answer in lower-case hex digits
    NoLineEnd,     // ASCII answer without CR LF
    SplitReply,    // first `amount` bytes (default half), a gap of `delayMs`, then the rest
    LateReply,     // the whole answer after `delayMs`
};

struct SimFault {
    SimFaultKind kind = SimFaultKind::None;
    int amount = 0;
    int delayMs = 0;
};
