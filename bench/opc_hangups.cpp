// Waves of clients that hang up inside their listings, on a fresh server with the largest
// address space (255 meters, 32,280 identifiers): 4 processes each send 25 waves of 16 clients
// that list `flat` with 255 stars and `x` and hang up at once, while a prober connects every
// 100 ms and another client reads an item over and over. Prints the prober's greeting and the
// reader's answer times (median, p99, worst) and the refusals. With --read-through the clients
// read their listings through before they hang up, for comparison (target: the greeting's p99
// after hang-ups no worse than after clients that read through).
//   opc_hangup_bench [--read-through] [--waves N]
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "COpcLineClient.h"
#include "TempFolder.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/MeterTableEdit.h"
#include "opctoolkit/COpcSession.h"
#include "opctoolkit/COpcSocketServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProcesses = 4;
constexpr size_t kWaveClients = COpcSocketServer::kMaxClientsPerProcess;
constexpr auto kProbeEvery = std::chrono::milliseconds(100);
constexpr auto kReadEvery = std::chrono::milliseconds(10);

double Ms(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Three meters of 4 channels and 252 of 64, all with totals: 32,280 identifiers.
void FillAddressSpace(CMeterTable* table) {
    for (int station = 1; station <= 255; ++station) {
        const std::string name =
            station <= 3 ? "FT" + std::to_string(station) : "Meter" + std::to_string(station);
        table->push_back({MakeMeter(station, name, "", station <= 3 ? 4 : 64, true), nullptr});
    }
}

// One client process: its waves, one after another; the exit status is the count of refused
// connections (at most 255).
int SendWaves(const std::string& path, int waves, bool readThrough) {
    const std::string line = "flat " + std::string(COpcSession::kMaxFilter - 1, '*') + "x\n";
    int refused = 0;
    for (int wave = 0; wave < waves; ++wave) {
        std::vector<std::unique_ptr<COpcLineClient>> clients;
        for (size_t i = 0; i < kWaveClients; ++i) {
            auto client = std::make_unique<COpcLineClient>();
            if (!client->Connect(path) || client->Greeting() != "connected; type help") {
                ++refused;
                continue;
            }
            (void)!send(client->Fd(), line.data(), line.size(), MSG_NOSIGNAL);
            clients.push_back(std::move(client));
        }
        for (auto& client : clients) {
            for (std::string got = readThrough ? client->NextLine(60000) : "ok";
                 !got.empty() && got != "ok" && got.rfind("error: ", 0) != 0;
                 got = client->NextLine(60000)) {
            }
        }
    }
    return std::min(refused, 255);
}

struct Spread {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Spread SpreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double share) {
        return samples[std::min(samples.size() - 1,
                                static_cast<size_t>(share * static_cast<double>(samples.size())))];
    };
    return {at(0.5), at(0.99), samples.back()};
}

void Print(const char* what, const std::vector<double>& samples) {
    const Spread spread = SpreadOf(samples);
    printf("  %-20s %5zu samples: median %7.1f ms, p99 %7.1f ms, worst %7.1f ms\n", what,
           samples.size(), spread.median, spread.p99, spread.worst);
}

}  // namespace

int main(int argc, char** argv) {
    bool readThrough = false;
    int waves = 25;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--read-through") == 0)
            readThrough = true;
        else if (std::strcmp(argv[i], "--waves") == 0 && i + 1 < argc)
            waves = std::clamp(std::atoi(argv[++i]), 1, 1000);
    }
    TempFolder folder;
    const std::string path = folder.File("opc");
    // The client processes are forked before any thread exists; they wait for the server.
    int go[2];
    if (pipe(go) != 0)
        return 1;
    std::vector<pid_t> processes;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char byte = 0;
            (void)!read(go[0], &byte, 1);
            _exit(SendWaves(path, waves, readThrough));
        }
        processes.push_back(pid);
    }
    close(go[0]);

    CMeterTable table;
    FillAddressSpace(&table);
    CServerCallback callback(table);
    COpcSocketServer socket(&callback, path);
    if (!socket.Start()) {
        fprintf(stderr, "opc_hangup_bench: no socket\n");
        return 1;
    }
    std::atomic<bool> done{false};
    std::vector<double> greetings;
    std::vector<double> reads;
    int probesRefused = 0;
    std::thread prober([&] {
        for (auto next = Clock::now(); !done; next += kProbeEvery) {
            std::this_thread::sleep_until(next);
            COpcLineClient probe;
            const auto start = Clock::now();
            const bool greeted = probe.Connect(path) && probe.Greeting() == "connected; type help";
            greetings.push_back(Ms(Clock::now() - start));
            probesRefused += greeted ? 0 : 1;
        }
    });
    std::thread reader([&] {
        COpcLineClient client;
        if (!client.Connect(path))
            return;
        while (!done) {
            const auto start = Clock::now();
            if (client.Ask("read Meter200.1通道瞬时流量", 60000).size() != 2)
                return;
            reads.push_back(Ms(Clock::now() - start));
            std::this_thread::sleep_for(kReadEvery);
        }
    });
    const auto start = Clock::now();
    close(go[1]);
    int refused = 0;
    for (pid_t pid : processes) {
        int status = 0;
        waitpid(pid, &status, 0);
        refused += WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    }
    const double seconds = Ms(Clock::now() - start) / 1000;
    done = true;
    prober.join();
    reader.join();
    socket.Stop();

    printf("%d processes x %d waves x %zu clients, %s, 32,280 ids: %.1f s\n", kProcesses, waves,
           kWaveClients, readThrough ? "reading their listings through" : "hanging up at once",
           seconds);
    Print("prober's greeting", greetings);
    Print("reader's answer", reads);
    printf("  refused: %d of the waves' clients, %d of the prober's\n", refused, probesRefused);
    return 0;
}
