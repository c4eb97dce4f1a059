// The poll service on virtual time, with a fake driver: what the records and the items hold
// after cycles with answering, silent and half-answering meters, and how it starts and stops.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "FakeService.h"
#include "opcserver/CPollService.h"
#include "opcserver/MeterTableEdit.h"
#include "platform/CodePage.h"

namespace {

// Drives the service against one fake station that the fake link and the fake loader share, with
// m_time serving as both clock and sleeper. A test calls Build once, sets how the station answers,
// lets RunCycles start and stop the service, and then compares the records in m_table with the
// items the callback publishes.
class PollServiceTest : public ::testing::Test {
  protected:
    PollServiceTest() {
        // Values come first, then totals. Records count channels from 0 and item ids from 1, so
        // -2.25 is fValue[1] in the record and channel 2 in the id.
        m_station.SetMeter(1, {{1.5f, -2.25f}, {100.5, 200.25}});
        m_station.SetMeter(2, {{7.0f}, {}});
    }

    void Build(std::initializer_list<CMeter> meters) {
        for (const CMeter& meter : meters)
            m_table.push_back({std::make_unique<_tagStationInfo>(*meter.info), nullptr});
        m_callback = std::make_unique<CServerCallback>(m_table);
        m_service = std::make_unique<CPollService>(
            m_table, *m_callback, CPollService::Parts{m_link, m_loader, m_time, m_time},
            [this] { ++m_refreshes; });
    }

    // Runs the service for at least `cycles` whole poll cycles.
    void RunCycles(int cycles) {
        // The pause count keeps growing over several runs in one test, so the wait is relative:
        // with 5 pauses so far and 2 cycles wanted, it ends at 7. More cycles may slip in before
        // the stop, which is why tests compare counts with "at least". The tests read m_table
        // without a lock afterwards, which relies on polling having ended when StopService
        // returns.
        const int start = m_time.Pauses();
        ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
        while (m_time.Pauses() < start + cycles)
            std::this_thread::yield();
        m_service->StopService();
    }

    TagSnapshot Item(const char* id) {
        // The ids in this file are UTF-8, while the callback looks tags up in GBK. The found tag
        // carries a reference that must be released; the snapshot stays usable after that.
        CTag* tag = m_callback->FindTag(Utf8ToGbk(id));
        EXPECT_NE(tag, nullptr) << id;
        if (tag == nullptr)
            return {};
        const TagSnapshot snapshot = m_callback->Read(tag);
        tag->Release();
        return snapshot;
    }

    static CMeter Meter(int address, const char* name, int channels, bool totals) {
        return {MakeMeter(address, name, "", channels, totals), nullptr};
    }

    // Declared before the link and the loader because their initialisers take it.
    CFakeStation m_station;
    CFakeLink m_link{m_station};
    CFakeLoader m_loader{m_station};
    CVirtualTime m_time;
    std::atomic<int> m_refreshes{0};
    CMeterTable m_table;
    std::unique_ptr<CServerCallback> m_callback;
    std::unique_ptr<CPollService> m_service;
};

TEST_F(PollServiceTest, QualitiesFollowTheMetersAnswers) {
    Build({Meter(1, "FT1", 2, true), Meter(2, "FT2", 1, false)});
    m_station.SetAnswers(2, false);
    RunCycles(1);
    EXPECT_EQ(m_table[0].info->bConnected, 1);
    EXPECT_EQ(m_table[0].info->fValue[1], -2.25f);
    EXPECT_EQ(m_table[0].info->dTotal[0], 100.5);
    const TagSnapshot good = Item("FT1.2通道瞬时流量");
    EXPECT_EQ(good.quality, OPC_QUALITY_GOOD);
    EXPECT_EQ(good.value.fltVal, -2.25f);
    EXPECT_EQ(Item("FT1.1通道累积流量").value.dblVal, 100.5);
    // Never read: no value is published as good, the record still says -1.
    EXPECT_EQ(m_table[1].info->bConnected, 0);
    EXPECT_EQ(m_table[1].info->fValue[0], -1.0f);
    const TagSnapshot never = Item("FT2.1通道瞬时流量");
    // The top two bits of the low byte hold the main quality: 192 & 0xC0 is 192 (good), while 24 &
    // 0xC0 is 0 (bad). The test therefore accepts any kind of bad here.
    EXPECT_NE(never.quality & 0xC0, OPC_QUALITY_GOOD);
    EXPECT_EQ(never.value.vt, VT_EMPTY);

    // Meter 1 falls silent: bad, with the value and the time of its last good read.
    m_station.SetAnswers(1, false);
    m_station.SetAnswers(2, true);
    RunCycles(2);
    EXPECT_EQ(m_table[0].info->bConnected, 0);
    const TagSnapshot silent = Item("FT1.2通道瞬时流量");
    EXPECT_EQ(silent.quality, OPC_QUALITY_COMM_FAILURE);
    EXPECT_EQ(silent.value.fltVal, -2.25f);
    EXPECT_EQ(silent.timestamp, good.timestamp);
    EXPECT_EQ(Item("FT1.1通道累积流量").quality, OPC_QUALITY_COMM_FAILURE);
    EXPECT_EQ(Item("FT2.1通道瞬时流量").quality, OPC_QUALITY_GOOD);

    m_station.SetAnswers(1, true);
    RunCycles(1);
    const TagSnapshot back = Item("FT1.2通道瞬时流量");
    EXPECT_EQ(back.quality, OPC_QUALITY_GOOD);
    // Holds because virtual time moves on with the pauses between cycles, so a new good read gets
    // a later stamp.
    EXPECT_GT(back.timestamp, good.timestamp);
    EXPECT_EQ(m_table[0].info->bConnected, 1);
}

TEST_F(PollServiceTest, FailedTotalsTurnOnlyTheTotalsBad) {
    Build({Meter(1, "FT1", 2, true)});
    RunCycles(1);
    const TagSnapshot before = Item("FT1.2通道累积流量");
    // The two flags let the values read succeed and the totals read fail. The new totals 1.0 and
    // 2.0 must therefore show up nowhere, and 200.25 from the first run stays.
    m_station.SetMeter(1, {{3.0f, 4.0f}, {1.0, 2.0}, true, false});
    RunCycles(1);
    EXPECT_EQ(Item("FT1.1通道瞬时流量").value.fltVal, 3.0f);
    EXPECT_EQ(Item("FT1.1通道瞬时流量").quality, OPC_QUALITY_GOOD);
    const TagSnapshot after = Item("FT1.2通道累积流量");
    EXPECT_EQ(after.quality, OPC_QUALITY_COMM_FAILURE);
    EXPECT_EQ(after.value.dblVal, 200.25);
    EXPECT_EQ(after.timestamp, before.timestamp);
    EXPECT_EQ(m_table[0].info->dTotal[1], 200.25);  // the record keeps them too
    // The values read alone decides whether the meter counts as connected.
    EXPECT_EQ(m_table[0].info->bConnected, 1);
}

TEST_F(PollServiceTest, MeterWithoutChannelsIsStillRead) {
    Build({Meter(2, "Empty", 0, true)});
    RunCycles(1);
    // Stops the test here if nothing was read, since the next line takes the first element.
    ASSERT_FALSE(m_station.ValueReads().empty());
    EXPECT_EQ(m_station.ValueReads()[0], (std::pair<uint8_t, int16_t>{2, 0}));
    EXPECT_GE(m_station.ReadModeCalls(), 1);
    EXPECT_GE(m_refreshes, 1);
    EXPECT_EQ(m_table[0].info->bConnected, 1);
}

TEST_F(PollServiceTest, EmptyTableCyclesWithoutNotices) {
    Build({});
    RunCycles(3);
    EXPECT_TRUE(m_station.ValueReads().empty());
    EXPECT_EQ(m_refreshes, 0);
    // Three pauses of 100 ms make 300; an extra cycle before the stop can only add to it.
    EXPECT_GE(m_time.Ms() - 1'765'000'000'000, 300);  // 100 ms between cycles
}

TEST_F(PollServiceTest, StopBetweenMetersKeepsTheCutRead) {
    Build({Meter(1, "FT1", 2, true), Meter(2, "FT2", 1, false)});
    // Set before the start, so that the very first read of meter 1 is the one that blocks.
    // WaitUntilHeld then makes sure the stop arrives in the middle of that read.
    m_station.HoldNextRead(1);
    ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
    m_station.WaitUntilHeld();
    m_service->StopService();                      // interrupts the held read
    EXPECT_EQ(m_station.ValueReads().size(), 1u);  // meter 2 is not read any more
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_EQ(m_table[0].info->bConnected, 0);
    // Plain bad is the state before any read. A communication failure here would mean that the
    // interrupted read had been taken for a silent meter.
    EXPECT_EQ(Item("FT1.1通道瞬时流量").quality, OPC_QUALITY_BAD);  // as it was
    EXPECT_EQ(m_link.m_closes, 1);
}

TEST_F(PollServiceTest, StopThenStartNeverRunsTwoThreads) {
    Build({Meter(1, "FT1", 2, true), Meter(2, "FT2", 1, false)});
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
        // Starting a running service reports success but does nothing more: the counts below stay
        // at 20, one per round, not 40.
        EXPECT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);  // no second
        const size_t reads = m_station.ValueReads().size();
        // Waits for one more read, so each round stops a thread that is really polling.
        while (m_station.ValueReads().size() == reads)
            std::this_thread::yield();
        m_service->StopService();
        // A second stop is harmless and does not close the port again.
        m_service->StopService();
        EXPECT_FALSE(m_service->IsRunning());
    }
    EXPECT_EQ(m_station.MostAtOnce(), 1);
    EXPECT_EQ(m_station.Attaches(), 20);
    EXPECT_EQ(m_loader.m_loads, 20);
    EXPECT_EQ(m_link.m_closes, 20);
}

TEST_F(PollServiceTest, FailedStarts) {
    Build({Meter(1, "FT1", 2, true)});
    m_link.m_opens = false;
    EXPECT_EQ(m_service->StartService(_tagComParam{}), StartResult::PortFailed);
    // The port is opened before the driver is loaded, so a port failure never reaches the loader.
    EXPECT_EQ(m_loader.m_loads, 0);
    m_link.m_opens = true;
    m_loader.m_present = false;
    EXPECT_EQ(m_service->StartService(_tagComParam{}), StartResult::DriverFailed);
    // The one close belongs to the second attempt, which gives back the port it had opened; the
    // first never had one open.
    EXPECT_EQ(m_link.m_closes, 1);
    EXPECT_FALSE(m_service->IsRunning());
    m_loader.m_present = true;
    // The same service object must still start normally after both failures.
    RunCycles(1);
    EXPECT_EQ(m_table[0].info->bConnected, 1);
}

}  // namespace
