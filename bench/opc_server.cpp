// The OPC server under load, against recsim's three standard meters on a pseudo-terminal
// with the real station-polling plug-in:
//  1. reads a second of 1, 8 and 32 socket clients with the service stopped and while the
//     three meters are polled (target: polling keeps at least 0.8 of the rate);
//  2. the time from a meter's value change to the line of a watching client, against the
//     length of a poll cycle (target: at most 1.5 cycles).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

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

using Clock = std::chrono::steady_clock;
// Each client count is loaded for this long twice, once with the service stopped and once while
// polling, so three client counts take about 12 s.
constexpr auto kReadWindow = std::chrono::seconds(2);
constexpr int kLatencySamples = 8;

double Seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

// Owns both ends of the setup: the simulated meters on a pseudo-terminal, and the service and
// socket that share one meter table through the callback.
class Rig {
  public:
    Rig() : m_line(StandardMeters()), m_server(m_line.Sims()) {
        // The plug-in folder is linked rather than copied. This overload throws if the link cannot
        // be made.
        std::filesystem::create_directory_symlink(TAVLO_PLUGIN_FOLDER, m_folder.File("IO_Device"));
        for (const SimMeter& meter : StandardMeters())
            AddMeter(m_folder.File("OPCCfg.ini"), m_table,
                     MakeMeter(meter.station, "FT" + std::to_string(meter.station), "", 4, true));
        m_callback = std::make_unique<CServerCallback>(m_table);
        m_service = std::make_unique<CPollService>(
            m_table, *m_callback, CPollService::Parts{m_link, m_loader, m_clock, m_sleeper},
            [this] { OnRefresh(); });
        m_socket = std::make_unique<COpcSocketServer>(m_callback.get(), m_folder.File("opc"));
    }
    // Stops everything while all members still exist. The refresh lambda holds this and writes the
    // atomics, which are declared last and so are destroyed before the service.
    ~Rig() {
        m_service->StopService();
        m_socket->Stop();
        m_server.Stop();
    }

    bool Start() {
        // Short-circuits at the first failure, so the port link is made only once the simulator
        // has started.
        if (!m_server.Start() || !m_server.MakePortLink(m_folder.Path(), "COM5") ||
            !m_socket->Start())
            return false;
        return true;
    }

    bool StartService() {
        _tagComParam param{};
        LoadComParam(m_folder.File("OPCCfg.ini"), &param);
        // Replaces whatever port the ini gave with the name Start() linked to the simulator.
        std::strcpy(param.szPort, "COM5");
        m_refreshes = 0;  // cycles are timed from this start on
        return m_service->StartService(param) == StartResult::Started;
    }
    void StopService() { m_service->StopService(); }
    std::string SocketPath() const { return m_folder.File("opc"); }
    CMeterLine& Line() { return m_line; }

    // Mean time between two refreshes of the first meter so far.
    double MeanCycleSeconds() const {
        const int cycles = m_refreshes / 3;
        // Below two complete cycles there is no interval to average. The 0 returned then makes
        // main report a missed target.
        return cycles < 2 ? 0 : Seconds(m_lastCycle.load() - m_firstCycle.load()) / (cycles - 1);
    }

  private:
    void OnRefresh() {
        // The old count is tested, so with three meters refreshes 1, 4 and 7 are stamped and the
        // others return here.
        if (m_refreshes++ % 3 != 0)
            return;
        const auto now = Clock::now();
        if (m_refreshes == 1)
            m_firstCycle = now;
        m_lastCycle = now;
    }

    TempProgramFolder m_folder;
    // Declared before m_server, which is built from its Sims().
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
    // These three are atomic so that a refresh can update them while another thread asks for the
    // mean.
    std::atomic<int> m_refreshes{0};
    std::atomic<Clock::time_point> m_firstCycle{};
    std::atomic<Clock::time_point> m_lastCycle{};
};

double ReadsPerSecond(const std::string& socket, int clients) {
    std::atomic<long> reads{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // i is captured by value because the loop changes it. The rest may go by reference, since
        // every thread is joined before those locals end.
        threads.emplace_back([&, i] {
            COpcLineClient client;
            if (!client.Connect(socket))
                return;
            // Spreads the clients over the meters: clients 0, 1, 2 and 3 read FT1, FT2, FT3 and
            // FT1.
            const std::string line = "read FT" + std::to_string(1 + i % 3) + ".2通道瞬时流量";
            while (!stop) {
                // Only a two-line answer counts as a read, so any other reply lowers the rate.
                if (client.Ask(line).size() == 2)
                    ++reads;
            }
        });
    }
    std::this_thread::sleep_for(kReadWindow);
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    return static_cast<double>(reads) / Seconds(kReadWindow);
}

// Seconds from a value change on the line to the watching client's report of it.
std::vector<double> WatchLatencies(Rig& rig) {
    COpcLineClient client;
    std::vector<double> latencies;
    if (!client.Connect(rig.SocketPath()) || client.Ask("watch FT2.1通道瞬时流量 10").empty())
        return latencies;
    // Waits for a first good report, so that the service's start-up does not enter the first
    // sample.
    client.WatchFor("quality 192 good", 10000);
    for (int i = 0; i < kLatencySamples; ++i) {
        // Empties the lines already queued; an old good report would otherwise end the wait below
        // at once.
        while (!client.NextWatch(0).empty()) {
        }
        // Taken before Step(), so the latency includes the change itself.
        const auto changed = Clock::now();
        rig.Line().Step();
        if (client.WatchFor("quality 192 good", 10000).empty())
            break;
        latencies.push_back(Seconds(Clock::now() - changed));
        // Start the next change somewhere else in the cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(137 * (i + 1) % 700));
    }
    return latencies;
}

}  // namespace

int main() {
    Rig rig;
    if (!rig.Start()) {
        fprintf(stderr, "opc_bench: no pseudo-terminal or socket\n");
        return 1;
    }
    printf("reads/s of socket clients: service stopped | three meters polled | ratio (>= 0.8)\n");
    bool met = true;
    for (int clients : {1, 8, 32}) {
        const double stopped = ReadsPerSecond(rig.SocketPath(), clients);
        if (!rig.StartService()) {
            fprintf(stderr, "opc_bench: the service does not start\n");
            return 1;
        }
        const double polled = ReadsPerSecond(rig.SocketPath(), clients);
        // Stopped again so that the next client count gets its own idle baseline.
        rig.StopService();
        const double ratio = polled / stopped;
        // A miss sticks, but the remaining client counts are still measured and printed.
        met = met && ratio >= 0.8;
        printf("  %2d clients: %9.0f | %9.0f | %.2f\n", clients, stopped, polled, ratio);
    }

    rig.StartService();
    const std::vector<double> latencies = WatchLatencies(rig);
    const double cycle = rig.MeanCycleSeconds();
    double sum = 0;
    double worst = 0;
    for (double latency : latencies) {
        sum += latency;
        worst = std::max(worst, latency);
    }
    const double mean = latencies.empty() ? 0 : sum / static_cast<double>(latencies.size());
    printf(
        "poll cycle %.3f s; value change to a watcher's line: mean %.3f s, worst %.3f s "
        "(%zu changes); worst / cycle %.2f (<= 1.5)\n",
        cycle, mean, worst, latencies.size(), cycle > 0 ? worst / cycle : 0.0);
    // The worst sample is judged, not the mean: a 0.6 s cycle allows 0.9 s. Without samples worst
    // stays 0 and would pass, hence the check for an empty list.
    met = met && !latencies.empty() && cycle > 0 && worst <= 1.5 * cycle;
    printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    return met ? 0 : 1;
}
