// Clients that list the largest address space (255 meters, 32,280 identifiers of about 80
// bytes, named as in a real "OPCCfg.ini") on a fresh server whose poll thread runs, while a
// prober connects every 100 ms and a reader reads one item every 20 ms. Three loads:
//   (default)       4 processes each send waves of 16 clients that list `flat` with 255 stars
//                   and `x` and hang up at once;
//   --read-through  the same waves of 15 clients a process reading their listings through,
//                   the control: with the reader and the prober the server has room for all;
//   --listers       60 clients (4 processes of 15) that list `flat` without end, for --seconds.
// Prints the greeting times of the greeted probes and the reader's answer times (median, p99,
// worst), the refusals apart, and the poll cycles meanwhile. Targets: the greeting's p99 with
// hang-ups at most twice the control's and at most 0.2 s with the server on two idle cores; the
// reader's p99 at most 50 ms with hang-ups and with 60 listers.
//   opc_hangup_bench [--read-through | --listers] [--waves N] [--seconds S] [--server-cpus 2,3]
#include <sched.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "COpcLineClient.h"
#include "FakeService.h"
#include "LargestAddressSpace.h"
#include "TempFolder.h"
#include "acquisition/CSystemSleeper.h"
#include "opcserver/CPollService.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/CSystemFileClock.h"
#include "opctoolkit/COpcSession.h"
#include "opctoolkit/COpcSocketServer.h"
#include "platform/CodePage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProcesses = 4;
constexpr auto kProbeEvery = std::chrono::milliseconds(100);
constexpr auto kReadEvery = std::chrono::milliseconds(20);

enum class Load { HangUps, ReadThrough, Listers };

struct Options {
    Load load = Load::HangUps;
    int waves = 25;
    int seconds = 20;
    cpu_set_t serverCpus{};
    bool pinned = false;
};

double Ms(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// 16 clients a process hang up (the share of one process); 15 read through, so that the four
// processes, the reader and the prober fit the server's 64 clients.
size_t ClientsAProcess(Load load) {
    return load == Load::HangUps ? COpcSocketServer::kMaxClientsPerProcess
                                 : COpcSocketServer::kMaxClientsPerProcess - 1;
}

bool Greeted(COpcLineClient& client, const std::string& path) {
    return client.Connect(path) && client.Greeting() == "connected; type help";
}

// The whole answer, up to its "ok" or error line; false when the server closed first.
bool ReadThrough(COpcLineClient& client) {
    for (std::string got = client.NextLine(60000); !got.empty(); got = client.NextLine(60000)) {
        if (got == "ok" || got.rfind("error: ", 0) == 0)
            return true;
    }
    return false;
}

// One client process: its waves, one after another; the exit status is the count of refused
// connections (at most 255).
int SendWaves(const std::string& path, int waves, Load load) {
    const std::string line = "flat " + std::string(COpcSession::kMaxFilter - 1, '*') + "x\n";
    int refused = 0;
    for (int wave = 0; wave < waves; ++wave) {
        std::vector<std::unique_ptr<COpcLineClient>> clients;
        for (size_t i = 0; i < ClientsAProcess(load); ++i) {
            auto client = std::make_unique<COpcLineClient>();
            if (!Greeted(*client, path)) {
                ++refused;
                continue;
            }
            (void)!send(client->Fd(), line.data(), line.size(), MSG_NOSIGNAL);
            clients.push_back(std::move(client));
        }
        for (auto& client : clients) {
            if (load == Load::ReadThrough)
                ReadThrough(*client);
        }
    }
    return std::min(refused, 255);
}

// One client process of 15 clients listing `flat` over and over for the seconds given; the
// exit status is the count of refused connections and cut listings (at most 255).
int ListWithoutEnd(const std::string& path, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ClientsAProcess(Load::Listers); ++i) {
        threads.emplace_back([&] {
            COpcLineClient client;
            if (!Greeted(client, path)) {
                ++failures;
                return;
            }
            while (Clock::now() < end) {
                if (send(client.Fd(), "flat\n", 5, MSG_NOSIGNAL) != 5 || !ReadThrough(client)) {
                    ++failures;
                    return;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return std::min(failures.load(), 255);
}

int RunClientProcess(const std::string& path, const Options& options) {
    return options.load == Load::Listers ? ListWithoutEnd(path, options.seconds)
                                         : SendWaves(path, options.waves, options.load);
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

bool ParseCpus(const char* list, cpu_set_t* cpus) {
    CPU_ZERO(cpus);
    std::istringstream in(list);
    bool any = false;
    for (std::string cpu; std::getline(in, cpu, ',');) {
        const int number = std::atoi(cpu.c_str());
        if (number < 0 || number >= CPU_SETSIZE)
            return false;
        CPU_SET(number, cpus);
        any = true;
    }
    return any;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--read-through") == 0)
            options->load = Load::ReadThrough;
        else if (std::strcmp(argv[i], "--listers") == 0)
            options->load = Load::Listers;
        else if (std::strcmp(argv[i], "--waves") == 0 && hasValue)
            options->waves = std::clamp(std::atoi(argv[++i]), 1, 1000);
        else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue)
            options->seconds = std::clamp(std::atoi(argv[++i]), 1, 3600);
        else if (std::strcmp(argv[i], "--server-cpus") == 0 && hasValue)
            options->pinned = ParseCpus(argv[++i], &options->serverCpus);
        else
            return false;
    }
    return true;
}

// What the prober and the reader saw.
struct Observed {
    std::vector<double> greetings;
    int probesRefused = 0;
    std::vector<double> reads;
    int readsFailed = 0;
};

class Observer {
  public:
    Observer(const std::string& path, const std::string& id)
        : m_prober([this, path] { Probe(path); }), m_reader([this, path, id] { Read(path, id); }) {}
    void Start() { m_started = true; }
    Observed Stop() {
        m_done = true;
        m_prober.join();
        m_reader.join();
        return m_seen;
    }

  private:
    void WaitForStart() {
        while (!m_started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Probe(const std::string& path) {
        WaitForStart();
        for (auto next = Clock::now(); !m_done; next += kProbeEvery) {
            std::this_thread::sleep_until(next);
            COpcLineClient probe;
            const auto start = Clock::now();
            if (Greeted(probe, path))
                m_seen.greetings.push_back(Ms(Clock::now() - start));
            else
                ++m_seen.probesRefused;
        }
    }
    void Read(const std::string& path, const std::string& id) {
        WaitForStart();
        COpcLineClient client;
        if (!Greeted(client, path)) {
            ++m_seen.readsFailed;
            return;
        }
        while (!m_done) {
            const auto start = Clock::now();
            if (client.Ask("read " + id, 60000).size() != 2)
                ++m_seen.readsFailed;
            else
                m_seen.reads.push_back(Ms(Clock::now() - start));
            std::this_thread::sleep_for(kReadEvery);
        }
    }

    std::atomic<bool> m_started{false};
    std::atomic<bool> m_done{false};
    Observed m_seen;
    std::thread m_prober;
    std::thread m_reader;
};

const char* Describe(Load load) {
    switch (load) {
        case Load::HangUps:
            return "waves hanging up at once";
        case Load::ReadThrough:
            return "waves reading their listings through";
        default:
            return "clients listing flat without end";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr,
                "usage: opc_hangup_bench [--read-through | --listers] [--waves N] [--seconds S] "
                "[--server-cpus 2,3]\n");
        return 2;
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
            _exit(RunClientProcess(path, options));
        }
        processes.push_back(pid);
    }
    close(go[0]);

    CMeterTable table;
    FillLargestAddressSpace(&table);
    CFakeStation station;
    for (const CMeter& meter : table) {
        const size_t channels = meter.info->nChnl;
        station.SetMeter(meter.info->nAddr, {std::vector<float>(channels, 1.5f),
                                             std::vector<double>(channels, 250.0)});
    }
    // The prober and the reader are clients: they stay off the server's processors.
    Observer observer(path, GbkToUtf8(IniShapedMeterName(1)) + ".1通道瞬时流量");
    // The threads made from here on (the poll thread, the accepting thread and every client's)
    // run where this one does.
    if (options.pinned && sched_setaffinity(0, sizeof options.serverCpus, &options.serverCpus) != 0)
        perror("opc_hangup_bench: sched_setaffinity");
    CServerCallback callback(table);
    CFakeLink link(station);
    CFakeLoader loader(station);
    CSystemFileClock clock;
    CSystemSleeper sleeper;
    std::atomic<int> refreshes{0};
    CPollService service(table, callback, CPollService::Parts{link, loader, clock, sleeper},
                         [&refreshes] { ++refreshes; });
    COpcSocketServer socket(&callback, path);
    if (!socket.Start() || service.StartService(_tagComParam{}) != StartResult::Started) {
        fprintf(stderr, "opc_hangup_bench: no socket or no service\n");
        return 1;
    }
    observer.Start();
    const auto start = Clock::now();
    const int refreshesBefore = refreshes;
    close(go[1]);
    int refused = 0;
    for (pid_t pid : processes) {
        int status = 0;
        waitpid(pid, &status, 0);
        refused += WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    }
    const double seconds = Ms(Clock::now() - start) / 1000;
    const double cycles = static_cast<double>(refreshes - refreshesBefore) / 255.0;
    const Observed seen = observer.Stop();
    service.StopService();
    socket.Stop();

    printf("%d processes x %zu clients, %s, 32,280 ids: %.1f s%s\n", kProcesses,
           ClientsAProcess(options.load), Describe(options.load), seconds,
           options.pinned ? ", server pinned" : "");
    if (options.load != Load::Listers)
        printf("  %d waves a process\n", options.waves);
    Print("prober's greeting", seen.greetings);
    Print("reader's read", seen.reads);
    printf(
        "  refused: %d of the probes, %d of the clients' connections or listings; reads "
        "failed: %d\n",
        seen.probesRefused, refused, seen.readsFailed);
    printf("  poll cycles: %.1f a second\n", cycles / seconds);
    return 0;
}
