// The whole server on a pseudo-terminal: recsim's three standard meters, the real
// station-polling plug-in loaded from the program folder, and clients on the socket.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "COpcLineClient.h"
#include "TempFolder.h"
#include "acquisition/CSystemSleeper.h"
#include "opcserver/CModbusLink.h"
#include "opcserver/CPollService.h"
#include "opcserver/CStationPluginLoader.h"
#include "opcserver/CSystemFileClock.h"
#include "opcserver/MeterTableEdit.h"
#include "opcserver/OpcConfig.h"
#include "opctoolkit/COpcSocketServer.h"
#include "recsim/CMeterLine.h"
#include "recsim/CSimServer.h"

namespace {

using namespace std::chrono_literals;
using ::testing::StartsWith;

// Runs the whole chain for each test: the simulated meters answer on a port linked as COM5, the
// poll service reads them through the plug-in into m_table, and the client sees the result through
// the callback and the socket. The service and the test share the records in m_table, so the
// helpers look at them under the service's record lock.
class OpcEndToEndTest : public ::testing::Test {
  protected:
    // The members are initialised in the order of their declarations, so m_line exists before
    // m_server takes its simulated meters. The table is filled before the callback and the service
    // are built on it.
    OpcEndToEndTest() : m_line(StandardMeters()), m_server(m_line.Sims()) {
        for (const SimMeter& meter : StandardMeters()) {
            const std::string name = "FT" + std::to_string(meter.station);
            AddMeter(Ini(), m_table, MakeMeter(meter.station, name, "", 4, true));
        }
        m_callback = std::make_unique<CServerCallback>(m_table);
        m_service = std::make_unique<CPollService>(
            m_table, *m_callback, CPollService::Parts{m_link, m_loader, m_clock, m_sleeper},
            nullptr);
        m_socket = std::make_unique<COpcSocketServer>(m_callback.get(), m_folder.File("opc"));
    }
    // Stops the poll service first, while the link, the loader and the simulated line it works
    // with still exist. It also runs when SetUp failed halfway, so each stop has to cope with a
    // part that was never started.
    ~OpcEndToEndTest() override {
        m_service->StopService();
        m_socket->Stop();
        m_server.Stop();
    }

    // The ASSERT macros return from the function on failure, which a constructor does not allow,
    // so the steps that can fail are here. A failure skips the test body.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(m_server.MakePortLink(m_folder.Path(), "COM5"));
        ASSERT_TRUE(m_socket->Start());
        ASSERT_TRUE(m_client.Connect(m_folder.File("opc")));
    }

    std::string Ini() const { return m_folder.File("OPCCfg.ini"); }

    // Call it once per test: creating a link that already exists throws.
    void InstallPlugin() {
        std::filesystem::create_directory_symlink(TAVLO_PLUGIN_FOLDER, m_folder.File("IO_Device"));
    }

    StartResult Start() {
        _tagComParam param{};
        LoadComParam(Ini(), &param);  // the server's defaults: COM1, 9600 ...
        // Must match the name linked in SetUp, or the service would look for another port.
        std::strcpy(param.szPort, "COM5");
        return m_service->StartService(param);
    }

    // The lock is held for this one look only, so WaitConnected sleeps without it and the polling
    // can go on.
    bool Connected(size_t meter) {
        std::lock_guard lock(m_service->RecordLock());
        return m_table[meter].info->bConnected != 0;
    }

    // Waits (real time: the meters are polled on the line) until the meter's state is `want`.
    bool WaitConnected(size_t meter, bool want) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (Connected(meter) != want) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    std::string Read(const std::string& id) {
        const std::vector<std::string> answer = m_client.Ask("read " + id);
        // A successful read is exactly two lines, the value and then "ok". Anything else becomes a
        // text that no StartsWith check accepts, and it names the item in the failure message.
        return answer.size() == 2 && answer[1] == "ok" ? answer[0] : "(" + id + " not read)";
    }

    TempProgramFolder m_folder;
    CMeterLine m_line;
    CSimServer m_server;
    CMeterTable m_table;
    CModbusLink m_link;
    CStationPluginLoader m_loader;
    CSystemFileClock m_clock;
    CSystemSleeper m_sleeper;
    std::unique_ptr<CServerCallback> m_callback;
    std::unique_ptr<CPollService> m_service;
    std::unique_ptr<COpcSocketServer> m_socket;
    COpcLineClient m_client;
};

// A loaded library shows up as several lines, one per mapped segment. Only the line with file
// offset 00000000 counts, so segments at 00000000, 00001000 and 00005000 give one copy, not three.
int MappedCopies(const char* library) {
    std::ifstream maps("/proc/self/maps");
    int copies = 0;
    for (std::string line; std::getline(maps, line);) {
        // One copy is one mapping of the file from its start.
        if (line.find(library) != std::string::npos && line.find(" 00000000 ") != std::string::npos)
            ++copies;
    }
    return copies;
}

TEST_F(OpcEndToEndTest, MetersAreReadOverTheSocketAndAMutedOneTurnsBad) {
    struct stat info {};
    ASSERT_EQ(stat(m_folder.File("opc").c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // owner-only

    // Without the plug-in the start fails; once it is in place the next start works.
    EXPECT_EQ(Start(), StartResult::DriverFailed);
    InstallPlugin();
    ASSERT_EQ(Start(), StartResult::Started);
    for (size_t meter = 0; meter < 3; ++meter)
        ASSERT_TRUE(WaitConnected(meter, true)) << meter;

    EXPECT_EQ(m_client.Ask("flat FT2.*").size(), 9u);  // 4 values, 4 totals, ok
    // The id is asked in lower case on purpose: the lookup ignores case, and the answer repeats
    // the id as it was asked.
    EXPECT_THAT(Read("ft1.1通道瞬时流量"),
                StartsWith("ft1.1通道瞬时流量 = 12.5 VT_R4 quality 192 good"));
    EXPECT_THAT(Read("FT2.4通道瞬时流量"),
                StartsWith("FT2.4通道瞬时流量 = 4.5 VT_R4 quality 192 good"));
    EXPECT_THAT(Read("FT3.1通道累积流量"),
                StartsWith("FT3.1通道累积流量 = -250.75 VT_R8 quality 192 good"));
    EXPECT_THAT(m_client.Ask("read FT4.1通道瞬时流量")[0], StartsWith("error: 0xC0040007"));

    ASSERT_EQ(m_client.Ask("watch FT2.1通道瞬时流量 20").back(), "ok");
    EXPECT_NE(m_client.WatchFor("= 1.5 VT_R4 quality 192 good", 2000), "");

    // Mute takes the station number while the table counts from 0, so station 2 is m_table[1].
    m_line.Mute(2, true);
    ASSERT_TRUE(WaitConnected(1, false));
    // Only the quality changes, from 192 (good) to 24 (communication failure); the last value
    // read, 1.5, stays.
    EXPECT_NE(m_client.WatchFor("= 1.5 VT_R4 quality 24 bad", 5000), "");
    EXPECT_THAT(Read("FT2.1通道瞬时流量"),
                StartsWith("FT2.1通道瞬时流量 = 1.5 VT_R4 quality 24 bad"));
    EXPECT_TRUE(Connected(0));
    EXPECT_TRUE(Connected(2));

    m_line.Mute(2, false);
    ASSERT_TRUE(WaitConnected(1, true));
    EXPECT_NE(m_client.WatchFor("quality 192 good", 5000), "");
}

TEST_F(OpcEndToEndTest, EveryStartLoadsTheDriverAgainAsOneModule) {
    InstallPlugin();
    for (int start = 0; start < 3; ++start) {
        ASSERT_EQ(Start(), StartResult::Started);
        ASSERT_TRUE(WaitConnected(0, true));
        m_service->StopService();
        std::lock_guard lock(m_service->RecordLock());
        // Stopping leaves the flag at 1, so without this reset the next round's wait would succeed
        // before the new start had read anything.
        m_table[0].info->bConnected = 0;
    }
    EXPECT_EQ(MappedCopies("/Tallybus.so"), 1);
}

}  // namespace
