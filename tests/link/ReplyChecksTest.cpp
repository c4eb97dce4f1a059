// The reply checks of the single requests, against prepared replies on a pseudo-terminal:
// every rejected reply returns 0 and leaves the caller's buffer as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "LinkTestPort.h"
#include "RecordingSleeper.h"
#include "ScriptedPeer.h"
#include "link/CModbusMaster.h"
#include "link/ModbusFrames.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The CRC covers station, function and body and follows them low byte first. The body is taken as
// given, count byte included, so a reply can be wrong inside and still carry a valid checksum.
Bytes Rtu(uint8_t station, uint8_t function, Bytes body) {
    Bytes frame{station, function};
    frame.insert(frame.end(), body.begin(), body.end());
    const uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// The LRC is computed over the binary bytes, before they become hex digits. Four data bytes make 8
// binary bytes with station, function, count and LRC, so 16 digits and 19 characters with the
// colon and CR LF.
Bytes Ascii(uint8_t station, uint8_t function, Bytes body) {
    Bytes bytes{station, function};
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(ModbusLrc(bytes.data(), static_cast<int>(bytes.size())));
    std::string text(2 * bytes.size(), '0');
    EncodeHex(bytes.data(), static_cast<int>(bytes.size()), text.data());
    text = ":" + text + "\r\n";
    return {text.begin(), text.end()};
}

// The count byte and the real number of data bytes are independent, which lets a case announce 4
// and deliver 2. Data starts at 0x40, so a stored first byte differs from the 0xEE fill of the
// caller's buffer.
Bytes Counted(uint8_t count, size_t size) {
    Bytes body{count};
    for (size_t i = 0; i < size; ++i) {
        body.push_back(static_cast<uint8_t>(0x40 + i));
    }
    return body;
}

// Only the hex letters change; digits, the colon and CR LF pass through tolower as they are.
Bytes Lower(Bytes text) {
    for (uint8_t& c : text) {
        c = static_cast<uint8_t>(std::tolower(c));
    }
    return text;
}

// Needs at least two characters, which Ascii provides with its closing CR LF.
Bytes WithoutLineEnd(Bytes text) {
    text.resize(text.size() - 2);
    return text;
}

// Flips one bit in the high CRC byte and leaves the content intact, so the checksum is the only
// thing that can cause the rejection.
Bytes Damaged(Bytes frame) {
    frame.back() ^= 0x01;
    return frame;
}

Bytes BadLrc(Bytes text) {
    // The third character from the end is the last LRC digit, just before CR LF. Its replacement
    // is another valid hex digit, so the text still decodes and only the checksum disagrees.
    text[text.size() - 3] = text[text.size() - 3] == '0' ? '1' : '0';
    return text;
}

enum class Call {
    Holding4,
    Holding256,
    Memory4,
    Block,
    TimeInfo0,
    TimeInfo1,
    Identity,
    IdentityShort,
    History,
    Ascii4
};

// The station here is the one the link is opened with; the reply carries its own, so the two can
// differ. The result is 0 for a rejection, otherwise 1 or, for the identity requests, the byte
// count.
struct Case {
    const char* why;
    Call call;
    uint8_t station;
    Bytes reply;
    int32_t result;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.why;
}

class ReplyChecksTest : public ::testing::TestWithParam<Case> {
  protected:
    // Uses a new link for each case, so no state carries over. The answer is prepared before the
    // request goes out, and Finish joins the peer's thread before the case ends. A failed open
    // returns -1, which no case expects.
    int32_t Run(const Case& c, uint8_t* out) {
        CModbusMaster link;
        const _tagComParam param = LinkTestPort::Param("COM4", c.station, 1);
        if (link.Open(&param) != 1) {
            ADD_FAILURE() << "COM4 did not open";
            return -1;
        }
        m_peer.AnswerNext(c.reply);
        const int32_t result = Request(link, c.call, out);
        m_peer.Finish();
        return result;
    }

    static int32_t Request(CModbusMaster& link, Call call, uint8_t* out) {
        // The single requests take no address or length arguments, so both are set on the link
        // beforehand. ReadHistory is the exception and gets its range in the call.
        link.m_nRequestAddress = 0x10;
        // 256 is the length that a one-byte count cannot hold: it wraps to 0, which the full-page
        // cases rely on.
        link.m_nRequestLength = call == Call::Holding256 ? 256 : 4;
        switch (call) {
            case Call::Holding4:
            case Call::Holding256:
                return link.RequestHoldingRegisters(out);
            case Call::Memory4:
                return link.RequestMemory(out);
            case Call::Block:
                return link.RequestBlock(0x1000, out);
            case Call::TimeInfo0:
                return link.RequestTimeInfo(out, 0);
            case Call::TimeInfo1:
                return link.RequestTimeInfo(out, 1);
            case Call::Identity:
                return link.RequestIdentity(out);
            case Call::IdentityShort:
                return link.RequestIdentityShort(out);
            case Call::History:
                return link.ReadHistory(1210000000, 30, 4, out, 1, 240);
            case Call::Ascii4:
                return link.RequestHoldingRegistersAscii(out);
        }
        return -1;
    }

    // The order of these members matters: the peer needs the port's folder when it is constructed,
    // and it is destroyed before the port.
    LinkTestPort m_port;
    ScriptedPeer m_peer{m_port.Folder()};
    RecordingSleeper m_sleeper;
};

TEST_P(ReplyChecksTest, ResultAndBuffer) {
    const Case& c = GetParam();
    // 300 bytes leave room beyond the 256 of the longest register page. The fill value shows any
    // store, even a partial one made before a check failed.
    std::vector<uint8_t> out(300, 0xEE);
    EXPECT_EQ(Run(c, out.data()), c.result);
    if (c.result == 0) {
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xEE; }))
            << "a rejected reply must leave the buffer as it was";
    } else {
        EXPECT_NE(out[0], 0xEE);
    }
}

// Cases come in pairs around each limit. For a 256-byte page, count 0 passes with exactly 256 data
// bytes and fails with 200 or 257. The lower-case pair shows that data digits may be lower case
// (0xA1) while the echoed station may not: station 0x0B has a letter in its text, whereas station
// 8 and function 3 are digits only.
const Case kCases[] = {
    // Accepted, so the rejections below are the checks' doing.
    {"GoodHolding", Call::Holding4, 8, Rtu(8, 3, Counted(4, 4)), 1},
    {"FullPageWithCountZeroAndExactLength", Call::Holding256, 8, Rtu(8, 3, Counted(0, 256)), 1},
    {"BlockOfAnyGreaterLength", Call::Block, 8, Rtu(8, 0x13, Counted(0, 300)), 1},
    {"ShortIdentityAcceptsCount8", Call::IdentityShort, 8, Rtu(8, 0x41, Counted(8, 8)), 8},
    {"IdentityAcceptsCount10", Call::Identity, 8, Rtu(8, 0x41, Counted(10, 10)), 10},
    {"TimeInfoForm1", Call::TimeInfo1, 8, Rtu(8, 0x14, Counted(9, 9)), 1},
    {"GoodAscii", Call::Ascii4, 8, Ascii(8, 3, Counted(4, 4)), 1},
    {"LowerCaseDataWithDigitOnlyEcho", Call::Ascii4, 8, Lower(Ascii(8, 3, {4, 0xA1, 0, 0, 0})), 1},
    // Rejected.
    {"Empty", Call::Holding4, 8, {}, 0},
    {"WrongStation", Call::Holding4, 8, Rtu(9, 3, Counted(4, 4)), 0},
    {"WrongFunction", Call::Holding4, 8, Rtu(8, 4, Counted(4, 4)), 0},
    {"Exception", Call::Holding4, 8, Rtu(8, 0x83, {2}), 0},
    {"BadCrc", Call::Holding4, 8, Damaged(Rtu(8, 3, Counted(4, 4))), 0},
    {"WrongCount", Call::Holding4, 8, Rtu(8, 3, Counted(6, 6)), 0},
    {"WrongCountMemory", Call::Memory4, 8, Rtu(8, 0x16, Counted(5, 4)), 0},
    {"ShortRegisterData", Call::Holding4, 8, Rtu(8, 3, Counted(4, 2)), 0},
    {"MoreRegisterDataThanItsCount", Call::Holding4, 8, Rtu(8, 3, Counted(4, 6)), 0},
    {"CountZeroForASmallPage", Call::Holding4, 8, Rtu(8, 3, Counted(0, 4)), 0},
    {"CountZeroButShortOfAFullPage", Call::Holding256, 8, Rtu(8, 3, Counted(0, 200)), 0},
    {"CountZeroButLongerThanAFullPage", Call::Holding256, 8, Rtu(8, 3, Counted(0, 257)), 0},
    {"ShortBlock", Call::Block, 8, Rtu(8, 0x13, Counted(0, 100)), 0},
    {"ShortTimeInfo", Call::TimeInfo0, 8, Rtu(8, 0x14, Counted(6, 3)), 0},
    {"ShortTimeInfoForm1", Call::TimeInfo1, 8, Rtu(8, 0x14, Counted(9, 6)), 0},
    {"ShortHistory", Call::History, 8, Rtu(8, 0x13, {0, 240, 1, 2, 3, 4}), 0},
    {"HistoryCountBelowTheRecordsAsked", Call::History, 8, Rtu(8, 0x13, Counted(0, 250)), 0},
    {"IdentityRefusesCount8", Call::Identity, 8, Rtu(8, 0x41, Counted(8, 8)), 0},
    {"ShortIdentityRefusesCount10", Call::IdentityShort, 8, Rtu(8, 0x41, Counted(10, 10)), 0},
    {"AsciiLowerCaseEcho", Call::Ascii4, 0x0B, Lower(Ascii(0x0B, 3, Counted(4, 4))), 0},
    {"AsciiMissingCrLf", Call::Ascii4, 8, WithoutLineEnd(Ascii(8, 3, Counted(4, 4))), 0},
    {"AsciiBadLrc", Call::Ascii4, 8, BadLrc(Ascii(8, 3, Counted(4, 4))), 0},
    {"AsciiWrongStation", Call::Ascii4, 8, Ascii(9, 3, Counted(4, 4)), 0},
    {"AsciiWrongFunction", Call::Ascii4, 8, Ascii(8, 4, Counted(4, 4)), 0},
    {"AsciiException", Call::Ascii4, 8, Ascii(8, 0x83, {2}), 0},
    {"AsciiFewerBytesThanItsCount", Call::Ascii4, 8, Ascii(8, 3, Counted(4, 2)), 0},
    {"AsciiFewerBytesThanAsked", Call::Ascii4, 8, Ascii(8, 3, Counted(2, 2)), 0},
};

// The reason doubles as the test name, so each must be unique and made of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyChecksTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.why); });

}  // namespace
