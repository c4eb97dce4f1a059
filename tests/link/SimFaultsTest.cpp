// Every fault the simulator can inject, each against a request it hits: the request fails
// (one attempt), and the next, clean request succeeds again.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "RecordingSleeper.h"
#include "SimulatedRecorder.h"

namespace {

// Each value stands for one read call of the master, so that a row of the case table can name the
// request its fault is to hit.
enum class Call { Holding, Memory, Block, TimeInfo, History, Ascii, Identity, IdentityAscii };

// Sends the request with fixed arguments and hands back the master's own result, in which the
// tests read 0 as a failed request. The 256 bytes of the block read are the largest size passed
// here, and the caller's buffer has to hold them.
int32_t Ask(CModbusMaster& link, Call call, uint8_t* out) {
    switch (call) {
        case Call::Holding:
            return link.ReadHoldingRegisters(4, 40, out);
        case Call::Memory:
            return link.ReadMemory(0x100, 40, out);
        case Call::Block:
            return link.ReadBlock(0x400, out, 256, 0);
        case Call::TimeInfo:
            return link.ReadTimeInfo(out, 0);
        case Call::History:
            return link.ReadHistory(1211019630, 2, 4, out, 0, 16);
        case Call::Ascii:
            return link.ReadHoldingRegistersAscii(0x10, 40, out);
        case Call::Identity:
            return link.Identify(out);
        case Call::IdentityAscii:
            return link.IdentifyAscii(out);
    }
    // Reached when the value is none of the enumerators. It differs from 0, so the expectation of
    // a failed request would not pass by accident.
    return -1;
}

// The defaults serve the rows that don't care about the station. The lower-case rows need a
// station whose hexadecimal digits hold a letter: 0x0B goes out as "0B", which changes in lower
// case, while station 8 is "08" and looks the same either way.
struct Case {
    const char* why;
    SimFault fault;
    Call call;
    const char* profile = "demo-rtu10";
    uint8_t station = 8;
};

// GoogleTest finds this function by the type of its argument and prints the name of the case
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.why;
}

class SimFaultsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SimFaultsTest, FaultFailsTheRequestAndTheNextOneWorks) {
    const Case& c = GetParam();
    RecordingSleeper sleeper;
    SimulatedRecorder recorder(c.profile);
    // The simulator and the link must agree on the station, so both take it from the case.
    // Otherwise the clean request at the end would be addressed to another station.
    recorder.Sim().EditProfile([&c](CRecorderProfile& p) { p.station = c.station; });
    CModbusMaster link;
    // The last argument is the retry count. It stays at 1 because a further attempt would find the
    // queued fault used up and could turn the expected failure into a success.
    const _tagComParam param = LinkTestPort::Param("COM5", c.station, 1);
    ASSERT_EQ(link.Open(&param), 1);

    recorder.Sim().QueueFault(c.fault);
    // The buffer is longer than the largest request, and its 0xEE filling shows any byte a failed
    // request writes, even one behind the requested length.
    std::vector<uint8_t> out(300, 0xEE);
    EXPECT_EQ(Ask(link, c.call, out.data()), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(300, 0xEE)) << "nothing of a failed reply is stored";
    // Stops the test here on an empty log, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Sim().Log().empty());
    // Ties the failure to the injected fault, so a request that failed for another reason doesn't
    // pass.
    EXPECT_EQ(recorder.Sim().Log().back().fault.kind, c.fault.kind);

    if (c.fault.delayMs > 0) {
        // What comes after the failed read lands in the input queue; the next request
        // discards it before it is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.fault.delayMs + 100));
    }
    EXPECT_NE(Ask(link, c.call, out.data()), 0);
}

// The names become part of the test names and must therefore be unique and free of spaces and
// punctuation.
const Case kCases[] = {
    {"SilenceHolding", {SimFaultKind::Silence}, Call::Holding},
    {"SilenceIdentity", {SimFaultKind::Silence}, Call::Identity},
    {"ShortHolding", {SimFaultKind::ShortReply}, Call::Holding},
    {"ShortMemory", {SimFaultKind::ShortReply, 1}, Call::Memory},
    {"ShortBlock", {SimFaultKind::ShortReply, 1}, Call::Block},
    {"ShortTimeInfo", {SimFaultKind::ShortReply, 1}, Call::TimeInfo},
    {"ShortHistory", {SimFaultKind::ShortReply, 1}, Call::History},
    {"ShortAscii", {SimFaultKind::ShortReply, 1}, Call::Ascii},
    {"WrongStationHolding", {SimFaultKind::WrongStation}, Call::Holding},
    {"WrongStationAscii", {SimFaultKind::WrongStation}, Call::Ascii},
    {"BadCrcHolding", {SimFaultKind::BadCheck}, Call::Holding},
    {"BadCrcBlock", {SimFaultKind::BadCheck}, Call::Block},
    {"BadLrcAscii", {SimFaultKind::BadCheck}, Call::Ascii},
    {"ExceptionHolding", {SimFaultKind::Exception}, Call::Holding},
    {"ExceptionMemory", {SimFaultKind::Exception}, Call::Memory},
    {"ExceptionAscii", {SimFaultKind::Exception}, Call::Ascii},
    {"WrongCountHolding", {SimFaultKind::WrongCount}, Call::Holding},
    {"WrongCountIdentity", {SimFaultKind::WrongCount}, Call::Identity},
    {"WrongCountAscii", {SimFaultKind::WrongCount}, Call::Ascii},
    {"LowerCaseAscii", {SimFaultKind::LowerCase}, Call::Ascii, "demo-ascii", 0x0B},
    {"LowerCaseAsciiIdentity", {SimFaultKind::LowerCase}, Call::IdentityAscii, "demo-ascii", 0xAF},
    {"NoLineEndAscii", {SimFaultKind::NoLineEnd}, Call::Ascii},
    {"SplitLongerThanTheInterval", {SimFaultKind::SplitReply, 10, 150}, Call::Holding},
    {"SplitAsciiLongerThanTheInterval", {SimFaultKind::SplitReply, 0, 150}, Call::Ascii},
    {"LateHolding", {SimFaultKind::LateReply, 0, 900}, Call::Holding},
};

INSTANTIATE_TEST_SUITE_P(Faults, SimFaultsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.why); });

// A reply split by a gap shorter than the interval time-out is one reply.
TEST(SimFaults, SplitWithinTheIntervalIsOneReply) {
    RecordingSleeper sleeper;
    SimulatedRecorder recorder("demo-rtu10");
    CModbusMaster link;
    _tagComParam param = LinkTestPort::Param("COM5", 8, 1);
    // The interval is far longer than the 5 given to the split below, so the pause doesn't end the
    // reply.
    param.nReadIntervalTimeout = 500;
    ASSERT_EQ(link.Open(&param), 1);
    recorder.Sim().QueueFault({SimFaultKind::SplitReply, 10, 5});
    std::vector<uint8_t> out(40);
    EXPECT_EQ(link.ReadHoldingRegisters(4, 40, out.data()), 1);
}

// A standing exception for one function refuses every request of it and no other; queued
// faults still come first.
TEST(SimFaults, AStandingExceptionRefusesItsFunctionOnly) {
    RecordingSleeper sleeper;
    SimulatedRecorder recorder("demo-rtu10");
    CModbusMaster link;
    const _tagComParam param = LinkTestPort::Param("COM5", 8, 1);
    ASSERT_EQ(link.Open(&param), 1);
    // Function 3 is the Modbus read of holding registers, so the memory read further down isn't
    // touched by it.
    recorder.Sim().SetStandingFault({SimFaultKind::Exception}, 3);
    recorder.Sim().QueueFault({SimFaultKind::Silence});
    std::vector<uint8_t> out(300);
    // The first request uses up the queued silence, and the second and third meet the standing
    // exception. All three fail, so the log has to tell them apart.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(link.ReadHoldingRegisters(4, 40, out.data()), 0);
    }
    EXPECT_EQ(link.ReadMemory(0x100, 40, out.data()), 1);
    const std::vector<SimLogEntry> log = recorder.Sim().Log();
    // Four entries for four requests also show that none was repeated, and the size must hold
    // before the entries are indexed.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].fault.kind, SimFaultKind::Silence);
    EXPECT_EQ(log[1].fault.kind, SimFaultKind::Exception);
    EXPECT_EQ(log[2].fault.kind, SimFaultKind::Exception);
    EXPECT_EQ(log[3].fault.kind, SimFaultKind::None);
}

}  // namespace
