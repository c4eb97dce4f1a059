// The link at the serial settings' defaults (9600 baud: 145 ms for the first five bytes,
// 20.85 s for the rest of a reply that stops after them): an exception reply ends the read at
// once, and Interrupt ends any wait of the link from another thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LinkTestPort.h"
#include "ScriptedPeer.h"
#include "link/CModbusMaster.h"
#include "link/ModbusFrames.h"
#include "settings/ComSettings.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The defaults of "QCom.ini" on the scripted peer's port, one attempt per page.
_tagComParam ProductionParam() {
    _tagComParam param = DefaultComParam();
    std::strcpy(param.szPort, "COM4");
    param.nReadErrorTimes = 1;
    return param;
}

Bytes RtuException(uint8_t station, uint8_t function) {
    Bytes frame{station, static_cast<uint8_t>(function | 0x80), 2};
    const uint16_t crc = ModbusCrc16(frame.data(), 3);
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

Bytes AsciiException(uint8_t station, uint8_t function) {
    Bytes frame{station, static_cast<uint8_t>(function | 0x80), 2};
    frame.push_back(ModbusLrc(frame.data(), 3));
    std::string text(8, '0');
    EncodeHex(frame.data(), 4, text.data());
    text = ":" + text + "\r\n";
    return {text.begin(), text.end()};
}

struct ExceptionCase {
    const char* why;
    Bytes reply;
    bool ascii;
};

void PrintTo(const ExceptionCase& c, std::ostream* out) {
    *out << c.why;
}

class ExceptionReplyTest : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionReplyTest, EndsTheReadAtOnceAndFailsTheAttempt) {
    LinkTestPort port;
    ScriptedPeer peer(port.Folder());
    CModbusMaster link;
    const _tagComParam param = ProductionParam();
    ASSERT_EQ(link.Open(&param), 1);
    peer.AnswerNext(GetParam().reply);
    Bytes out(40, 0xEE);
    const Clock::time_point start = Clock::now();
    const int32_t result = GetParam().ascii ? link.ReadHoldingRegistersAscii(0x10, 40, out.data())
                                            : link.ReadHoldingRegisters(4, 40, out.data());
    EXPECT_EQ(result, 0);
    // Request pause and one failed attempt's pause, far from the 20.85 s of the second step.
    EXPECT_LT(ElapsedMs(start), 1500);
    EXPECT_EQ(out, Bytes(40, 0xEE));
}

const ExceptionCase kExceptionCases[] = {
    {"Rtu", RtuException(8, 3), false},
    {"Ascii", AsciiException(8, 3), true},
};

INSTANTIATE_TEST_SUITE_P(Replies, ExceptionReplyTest, ::testing::ValuesIn(kExceptionCases),
                         [](const auto& info) { return std::string(info.param.why); });

// A five-byte reply that is no exception keeps the two-step read: only Interrupt ends it.
// The interrupt also cuts every pause after it short, until it is taken back or the link is
// opened again.
TEST(LinkInterrupt, EndsAWaitingReadAndThePausesUntilTakenBack) {
    LinkTestPort port;
    ScriptedPeer peer(port.Folder());
    CModbusMaster link;
    const _tagComParam param = ProductionParam();
    ASSERT_EQ(link.Open(&param), 1);
    peer.AnswerNext({8, 3, 4, 0, 0});
    std::thread stopper([&link] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        link.Interrupt();
    });
    Bytes out(4);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(link.ReadHoldingRegisters(4, 4, out.data()), 0);
    EXPECT_LT(ElapsedMs(start), 1500);
    stopper.join();

    start = Clock::now();
    link.Pause(5000);
    EXPECT_LT(ElapsedMs(start), 100) << "still interrupted";
    link.ClearInterrupt();
    start = Clock::now();
    link.Pause(200);
    EXPECT_GE(ElapsedMs(start), 200) << "the interrupt was taken back";

    link.Interrupt();
    link.Close();
    ASSERT_EQ(link.Open(&param), 1);
    start = Clock::now();
    link.Pause(200);
    EXPECT_GE(ElapsedMs(start), 200) << "the open took the interrupt back";
}

}  // namespace
