// Threads meeting in the address space (run under ThreadSanitizer too): the poll thread
// writing items while socket clients browse, read and watch, and a meter deleted under a
// client's browser and a held item.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "COpcLineClient.h"
#include "FakeService.h"
#include "TempFolder.h"
#include "opcserver/CPollService.h"
#include "opcserver/MeterTableEdit.h"
#include "opctoolkit/COpcSocketServer.h"

namespace {

class OpcConcurrencyTest : public ::testing::Test {
  protected:
    OpcConcurrencyTest() {
        for (uint8_t station = 1; station <= 3; ++station) {
            m_station.SetMeter(station, {{1.0f * station, 2.0f, 3.0f}, {10.0, 20.0, 30.0}});
            const std::string name = "FT" + std::to_string(station);
            AddMeter(m_folder.File("OPCCfg.ini"), m_table, MakeMeter(station, name, "", 3, true));
        }
        m_callback = std::make_unique<CServerCallback>(m_table);
        m_service = std::make_unique<CPollService>(
            m_table, *m_callback, CPollService::Parts{m_link, m_loader, m_time, m_time},
            [this] { ++m_refreshes; });
        m_socket = std::make_unique<COpcSocketServer>(m_callback.get(), m_folder.File("opc"));
    }
    ~OpcConcurrencyTest() override {
        m_service->StopService();
        m_socket->Stop();
    }

    TempFolder m_folder;
    CFakeStation m_station;
    CFakeLink m_link{m_station};
    CFakeLoader m_loader{m_station};
    CVirtualTime m_time;
    std::atomic<int> m_refreshes{0};
    CMeterTable m_table;
    std::unique_ptr<CServerCallback> m_callback;
    std::unique_ptr<CPollService> m_service;
    std::unique_ptr<COpcSocketServer> m_socket;
};

// A person connects, quits, and connects again, many times: every session is served, including
// the one that gets the descriptor number a finished session had.
TEST_F(OpcConcurrencyTest, ClientsOneAfterAnotherAreEachServed) {
    ASSERT_TRUE(m_socket->Start());
    for (int i = 0; i < 20; ++i) {
        COpcLineClient client;
        ASSERT_TRUE(client.Connect(m_folder.File("opc"))) << "session " << i;
        ASSERT_EQ(client.Ask("flat").back(), "ok") << "session " << i;
    }
}

TEST_F(OpcConcurrencyTest, ClientsBrowseAndReadWhileMetersArePolledAndDeleted) {
    ASSERT_TRUE(m_socket->Start());
    COpcLineClient stander;  // stands in FT1 and watches one of its items
    ASSERT_TRUE(stander.Connect(m_folder.File("opc")));
    ASSERT_EQ(stander.Ask("down FT1").back(), "ok");
    ASSERT_EQ(stander.Ask("watch FT1.2通道累积流量 10").back(), "ok");

    ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) {
        clients.emplace_back([&, i] {
            COpcLineClient client;
            if (!client.Connect(m_folder.File("opc"))) {
                ++failures;
                return;
            }
            while (!stop) {
                const std::string meter = "FT" + std::to_string(2 + i % 2);
                const bool ok = client.Ask("flat").back() == "ok" &&
                                client.Ask("read " + meter + ".1通道瞬时流量").back() == "ok" &&
                                client.Ask("down " + meter).back() == "ok" &&
                                client.Ask("items").back() == "ok" &&
                                client.Ask("up").back() == "ok" &&
                                client.Ask("props " + meter + ".3通道累积流量").back() == "ok";
                if (!ok)
                    ++failures;
            }
        });
    }
    while (m_refreshes < 30)
        std::this_thread::yield();

    // Deleting a meter: the service stops first, as the main dialog does.
    m_service->StopService();
    m_callback->RemoveMeter(m_table[0]);
    DeleteMeter(m_folder.File("OPCCfg.ini"), m_table, 0);
    ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
    const int refreshes = m_refreshes;
    while (m_refreshes < refreshes + 30)
        std::this_thread::yield();
    stop = true;
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures, 0);

    // The deleted meter's branch and held item are still there for the client inside them.
    EXPECT_EQ(stander.Ask("items").size(), 7u);
    EXPECT_NE(stander.WatchFor("FT1.2通道累积流量 = 20 VT_R8", 1000), "");
    EXPECT_EQ(stander.Ask("read FT1.2通道累积流量").back().substr(0, 17), "error: 0xC0040007");
    EXPECT_EQ(stander.Ask("up").back(), "ok");
    EXPECT_EQ(stander.Ask("branches"), (std::vector<std::string>{"FT2", "FT3", "ok"}));
    EXPECT_EQ(stander.Ask("unwatch").back(), "ok");
}

}  // namespace
