// Paged reads, block, time-information and history reads against the simulated recorder:
// the pages asked, the data delivered and the exact pauses, recorded without waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "RecordingSleeper.h"
#include "SimulatedRecorder.h"
#include "ZoneScope.h"

namespace {

using Pauses = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

// Address and length words of the data of every request the recorder received.
std::vector<std::pair<uint32_t, uint32_t>> Pages(const CRecorderSim& sim) {
    std::vector<std::pair<uint32_t, uint32_t>> pages;
    for (const SimLogEntry& entry : sim.Log()) {
        const Bytes& d = entry.request.data;
        // Both words are sent high byte first and stay in the request's own unit: the second
        // counts registers for register reads and bytes for memory reads. The request must carry
        // at least four data bytes.
        pages.emplace_back(d[0] << 8 | d[1], d[2] << 8 | d[3]);
    }
    return pages;
}

Bytes Slice(const Bytes& image, size_t offset, size_t size) {
    // Offset and size are in bytes and must lie inside the image; nothing is clipped here.
    // Register n therefore starts at offset 2 * n.
    return Bytes(image.begin() + offset, image.begin() + offset + size);
}

class PagedReadTest : public ::testing::Test {
  protected:
    explicit PagedReadTest(const char* profile = "demo-rtu10") : m_recorder(profile) {}

    void Connect(int32_t retries) {
        ASSERT_TRUE(m_recorder.Connect(m_link, retries));
        // Taking the pauses empties the record, so those made while connecting do not show up in a
        // test's expectations.
        m_sleeper.Take();
    }

    RecordingSleeper m_sleeper;
    SimulatedRecorder m_recorder;
    CModbusMaster m_link;
};

TEST_F(PagedReadTest, HoldingRegistersOf300BytesAre256And44AtTheRightRegisters) {
    Connect(1);
    Bytes out(300);
    ASSERT_EQ(m_link.ReadHoldingRegisters(10, 300, out.data()), 1);
    using Page = std::pair<uint32_t, uint32_t>;
    // The length 300 is in bytes and the address in registers. The first page holds 256 bytes, or
    // 128 registers, so the second starts at 10 + 128 = 138 and asks for the remaining 44 bytes as
    // 22 registers.
    EXPECT_EQ(Pages(m_recorder.Sim()), (std::vector<Page>{{10, 128}, {138, 22}}));
    EXPECT_EQ(out, Slice(m_recorder.Profile().holding, 20, 300));
    // 150 ms belong to each register request, and a single 50 ms pause closes a read that
    // succeeded.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 150, 50}));
    EXPECT_EQ(m_link.m_nRequestAddress, 138) << "the last page stays in the object";
    // Kept in bytes, although the frame itself asked for 22 registers.
    EXPECT_EQ(m_link.m_nRequestLength, 44);
}

TEST_F(PagedReadTest, InputRegistersAndHoldingBytes) {
    Connect(1);
    Bytes out(260);
    ASSERT_EQ(m_link.ReadInputRegisters(0, 260, out.data()), 1);
    EXPECT_EQ(out, Slice(m_recorder.Profile().input, 0, 260));
    Bytes bytes(6);
    ASSERT_EQ(m_link.ReadHoldingBytes(100, 6, bytes.data()), 1);
    // The address 100 is again a register number, hence byte offset 200, while the length 6 is in
    // bytes.
    EXPECT_EQ(bytes, Slice(m_recorder.Profile().holding, 200, 6));
    EXPECT_EQ(m_recorder.Sim().Log().back().request.function, 3);
}

TEST_F(PagedReadTest, MemoryOf300BytesAre256And44AtTheRightAddresses) {
    Connect(1);
    Bytes out(300);
    ASSERT_EQ(m_link.ReadMemory(0x1000, 300, out.data()), 1);
    using Page = std::pair<uint32_t, uint32_t>;
    // Memory is addressed by byte, so the second page lies 256 further on, not 128 as with
    // registers.
    EXPECT_EQ(Pages(m_recorder.Sim()), (std::vector<Page>{{0x1000, 256}, {0x1100, 44}}));
    EXPECT_EQ(out, Slice(m_recorder.Profile().memory, 0x1000, 300));
    // A good memory page costs 150 and 50 ms, and the closing 50 ms follow once at the end.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 50, 150, 50, 50}));
}

// Registers are 2 bytes: an odd length asks one byte less, whose count never matches.
TEST_F(PagedReadTest, OddRegisterLengthAsksRoundedDownAndFails) {
    Connect(1);
    Bytes out(255, 0xEE);
    EXPECT_EQ(m_link.ReadHoldingRegisters(0, 255, out.data()), 0);
    using Page = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(Pages(m_recorder.Sim()), (std::vector<Page>{{0, 127}}));
    EXPECT_EQ(out, Bytes(255, 0xEE));
}

TEST_F(PagedReadTest, ZeroLengthAsksNothing) {
    Connect(1);
    // Nothing is copied, so a null buffer will do. The read still counts as a success and makes
    // its closing pause.
    EXPECT_EQ(m_link.ReadMemory(0, 0, nullptr), 1);
    EXPECT_TRUE(m_recorder.Sim().Log().empty());
    EXPECT_EQ(m_sleeper.Take(), (Pauses{50}));
}

TEST_F(PagedReadTest, RegisterPagesPauseAfterEveryFailedAttempt) {
    Connect(3);
    m_recorder.Sim().QueueFault({SimFaultKind::Silence}, 3);
    Bytes out(10, 0xEE);
    EXPECT_EQ(m_link.ReadHoldingRegisters(0, 10, out.data()), 0);
    EXPECT_EQ(m_recorder.Sim().Log().size(), 3u);
    // Each attempt waits 150 ms and each failure 200 ms more, even the last one; the closing 50 ms
    // are missing because the read failed.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 200, 150, 200, 150, 200}));
    EXPECT_EQ(out, Bytes(10, 0xEE));
}

TEST_F(PagedReadTest, RetryCountZeroStillMakesOneAttempt) {
    Connect(0);
    // More silent answers are queued than one attempt can use, so an unwanted retry would appear
    // as a second request in the log.
    m_recorder.Sim().QueueFault({SimFaultKind::Silence}, 3);
    Bytes out(10);
    EXPECT_EQ(m_link.ReadInputRegisters(0, 10, out.data()), 0);
    EXPECT_EQ(m_recorder.Sim().Log().size(), 1u);
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 200}));
}

TEST_F(PagedReadTest, BytePagesRetryBackToBack) {
    Connect(3);
    m_recorder.Sim().QueueFault({SimFaultKind::Silence}, 3);
    Bytes out(10);
    EXPECT_EQ(m_link.ReadMemory(0, 10, out.data()), 0);
    EXPECT_EQ(m_recorder.Sim().Log().size(), 3u);
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 150, 150}));
}

TEST_F(PagedReadTest, ARetriedPageSucceedsAndAFailedPageKeepsTheOnesBefore) {
    Connect(2);
    m_recorder.Sim().QueueFault({SimFaultKind::Silence});
    Bytes out(300, 0xEE);
    ASSERT_EQ(m_link.ReadHoldingRegisters(0, 300, out.data()), 1);
    // The first page fails (150, 200) and succeeds on its retry (150); the second page (150) and
    // the closing 50 follow.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 200, 150, 150, 50}));

    m_recorder.Sim().ClearLog();
    std::fill(out.begin(), out.end(), 0xEE);
    // The empty fault stands for a normal answer to the first page. The two bad checks then use up
    // both attempts of the second page, which makes three requests in all.
    m_recorder.Sim().QueueFault({});
    m_recorder.Sim().QueueFault({SimFaultKind::BadCheck}, 2);
    EXPECT_EQ(m_link.ReadHoldingRegisters(0, 600, out.data()), 0);
    EXPECT_EQ(m_recorder.Sim().Log().size(), 3u) << "no page after the failing one is asked";
    EXPECT_EQ(Slice(out, 0, 256), Slice(m_recorder.Profile().holding, 0, 256));
    EXPECT_EQ(Slice(out, 256, 44), Bytes(44, 0xEE));
}

TEST_F(PagedReadTest, ClosedLinkReturnsAtOnce) {
    Connect(3);
    m_link.Close();
    Bytes out(10, 0xEE);
    EXPECT_EQ(m_link.ReadHoldingRegisters(0, 10, out.data()), 0);
    EXPECT_EQ(m_link.ReadInputRegisters(0, 10, out.data()), 0);
    EXPECT_EQ(m_link.ReadHoldingBytes(0, 10, out.data()), 0);
    EXPECT_EQ(m_link.ReadMemory(0, 10, out.data()), 0);
    EXPECT_EQ(m_link.ReadHoldingRegistersAscii(0, 10, out.data()), 0);
    EXPECT_EQ(m_link.ReadHistory(0, 1, 1, out.data(), 1, 8), 0);
    EXPECT_EQ(out, Bytes(10, 0xEE));
    // Not even the closing pause is made, in contrast to a read of zero length on an open link.
    EXPECT_TRUE(m_sleeper.Take().empty());
    EXPECT_TRUE(m_recorder.Sim().Log().empty());
}

TEST_F(PagedReadTest, RtuBlockDelivers256BytesWhateverTheLength) {
    Connect(1);
    Bytes out(256);
    // The last argument picks the framing, 0 for RTU and 1 for ASCII. In RTU form the requested 40
    // has no effect: the request carries only a four-byte address, and the buffer must have room
    // for 256 bytes.
    ASSERT_EQ(m_link.ReadBlock(0x2345, out.data(), 40, 0), 1);
    EXPECT_EQ(out, Slice(m_recorder.Profile().memory, 0x2345, 256));
    EXPECT_EQ(m_link.m_nRequestLength, 256);
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.data, (Bytes{0x00, 0x00, 0x23, 0x45}));
    EXPECT_EQ(m_sleeper.Take(), (Pauses{50, 10}));

    m_recorder.Sim().QueueFault({SimFaultKind::Silence});
    EXPECT_EQ(m_link.ReadBlock(0, out.data(), 256, 0), 0);
    EXPECT_EQ(m_sleeper.Take(), (Pauses{50, 100})) << "no retry here; a longer pause";
    EXPECT_EQ(m_link.ReadBlock(0, out.data(), 256, 2), 0) << "no third framing";
    // The good block and the silent one; the call with framing 2 sent nothing.
    EXPECT_EQ(m_recorder.Sim().Log().size(), 2u);
}

TEST_F(PagedReadTest, AsciiBlockAndAsciiPages) {
    Connect(1);
    Bytes out(300);
    ASSERT_EQ(m_link.ReadBlock(0x002345, out.data(), 100, 1), 1);
    EXPECT_EQ(Slice(out, 0, 100), Slice(m_recorder.Profile().memory, 0x2345, 100));
    // Here the address takes three bytes and the length one, unlike the RTU block request, so the
    // 100 is honoured.
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.data, (Bytes{0x00, 0x23, 0x45, 100}));
    EXPECT_EQ(m_sleeper.Take(), (Pauses{200, 30}));

    m_recorder.Sim().ClearLog();
    ASSERT_EQ(m_link.ReadHoldingRegistersAscii(0x20, 300, out.data()), 1);
    using Page = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(Pages(m_recorder.Sim()), (std::vector<Page>{{0x20, 256}, {0x120, 44}}));
    // Despite the name, these bytes come from the memory image at byte 0x20, not from the holding
    // registers.
    EXPECT_EQ(out, Slice(m_recorder.Profile().memory, 0x20, 300));
    // Each ASCII page takes 200, 30 and 50 ms, and the last 50 closes the whole read.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{200, 30, 50, 200, 30, 50, 50}));
}

TEST_F(PagedReadTest, TimeInfoRetriesWithoutPause) {
    Connect(3);
    m_recorder.Sim().QueueFault({SimFaultKind::Silence}, 2);
    uint8_t record[6] = {};
    ASSERT_EQ(m_link.ReadTimeInfo(record, 0), 1);
    EXPECT_EQ(Bytes(record, record + 6), (Bytes{8, 5, 17, 10, 20, 30}));
    // Three attempts at 150 ms follow each other directly; the two pauses of 50 ms come only after
    // the answer, and the failing call below has none.
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 150, 150, 50, 50}));

    m_recorder.Sim().QueueFault({SimFaultKind::Silence}, 3);
    EXPECT_EQ(m_link.ReadTimeInfo(record, 0), 0);
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150, 150, 150}));
}

// 2008-05-17 10:20:30 UTC.
constexpr int64_t kHistoryTime = 1211019630;

TEST_F(PagedReadTest, HistoryByCalendarTime) {
    // The calendar form depends on the local time zone, so the zone is fixed for the expected
    // bytes to hold on any machine.
    CZoneScope utc("UTC");
    Connect(1);
    Bytes out(2 * 4 * 3);
    ASSERT_EQ(m_link.ReadHistory(kHistoryTime, 3, 4, out.data(), 0, 24), 1);
    // Six calendar bytes, then the 3 and the 4 of the call. Station, function and two CRC bytes
    // bring these eight to the 12 raw bytes checked next.
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.data, (Bytes{8, 5, 17, 10, 20, 30, 3, 4}));
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.raw.size(), 12u);
    EXPECT_EQ(out, Slice(m_recorder.Profile().memory, 0, 24));
    EXPECT_EQ(m_sleeper.Take(), (Pauses{150}));
}

// The calendar form carries the recorder clock's reading: on the clock-change days the skipped
// hour never appears, both times of the repeated hour read the same, and a half-hour zone keeps
// its half hour.
TEST_F(PagedReadTest, HistoryByCalendarTimeOnTheClockChangeDays) {
    // The first two rows are one second apart, yet the reading jumps from 1:59:59 to 3:00:00. The
    // next two are 3600 seconds apart and both read 2:30.
    const struct {
        const char* zone;
        int64_t t;
        Bytes data;
    } rows[] = {
        {zones::kBerlin, 1711846799, {24, 3, 31, 1, 59, 59, 3, 4}},
        {zones::kBerlin, 1711846800, {24, 3, 31, 3, 0, 0, 3, 4}},
        {zones::kBerlin, 1729989000, {24, 10, 27, 2, 30, 0, 3, 4}},
        {zones::kBerlin, 1729992600, {24, 10, 27, 2, 30, 0, 3, 4}},
        {zones::kAdelaide, 1712422800, {24, 4, 7, 2, 30, 0, 3, 4}},
        {zones::kAdelaide, 1728145800, {24, 10, 6, 3, 0, 0, 3, 4}},
    };
    Connect(1);
    Bytes out(2 * 4 * 3);
    size_t request = 0;
    for (const auto& r : rows) {
        CZoneScope zone(r.zone);
        ASSERT_EQ(m_link.ReadHistory(r.t, 3, 4, out.data(), 0, 24), 1);
        // The log is not cleared between rows, so each row looks at its own entry; this check
        // comes first to keep the index in range.
        ASSERT_GT(m_recorder.Sim().Log().size(), request);
        EXPECT_EQ(m_recorder.Sim().Log()[request++].request.data, r.data) << r.zone << " " << r.t;
    }
}

TEST_F(PagedReadTest, HistoryByRecordTime) {
    Connect(1);
    Bytes out(240);
    ASSERT_EQ(m_link.ReadHistory(kHistoryTime, 30, 4, out.data(), 1, 240), 1);
    // Record time runs eight hours (28800 s) ahead of the given time and ignores the local zone.
    // The sum 1211048430 is 0x482F21EE and is sent low byte first as EE 21 2F 48, between a
    // leading 0 and the count 30. The 4 of the call is not sent.
    const uint32_t stamp = kHistoryTime + 28800;
    const Bytes expected{0,
                         static_cast<uint8_t>(stamp),
                         static_cast<uint8_t>(stamp >> 8),
                         static_cast<uint8_t>(stamp >> 16),
                         static_cast<uint8_t>(stamp >> 24),
                         30};
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.data, expected);
    EXPECT_EQ(m_recorder.Sim().Log()[0].request.raw.size(), 10u);
    EXPECT_EQ(out, Slice(m_recorder.Profile().memory, 0, 240));
}

}  // namespace
