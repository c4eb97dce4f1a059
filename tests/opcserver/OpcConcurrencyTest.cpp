// Threads meeting in the address space (run under ThreadSanitizer too): the poll thread
// writing items while socket clients browse, read and watch, and a meter deleted under a
// client's browser and a held item. Then the socket among careless and hostile clients: costly
// filters, clients that hang up inside listings, listings that cannot end by themselves or go on
// after their cancel, a gone client busy in a callback, an exit while a listing holds the lock,
// running out of descriptors, too many clients or too many of one process, long lines, a second
// server and a socket folder that is not the user's alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "CEndlessBrowser.h"
#include "COpcLineClient.h"
#include "FakeService.h"
#include "LargestAddressSpace.h"
#include "TempFolder.h"
#include "WaitFor.h"
#include "opcserver/CPollService.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/MeterTableEdit.h"
#include "opctoolkit/COpcSession.h"
#include "opctoolkit/COpcSocketServer.h"
#include "opctoolkit/OpcToolkit.h"
#include "opctoolkit/PrivateFolder.h"
#include "platform/CodePage.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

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

    // The largest address space: meters at every station left, 64 channels each, with totals.
    void FillAddressSpace() {
        for (int station = 4; station <= 255; ++station) {
            m_table.push_back(
                {MakeMeter(station, "Meter" + std::to_string(station), "", 64, true), nullptr});
            m_callback->AddMeter(m_table.back());
        }
    }

    // Each character of a name meets the long set once more after the star: about a second
    // for the largest address space.
    static std::string CostlyFilter() {
        return "*[" + std::string(COpcSession::kMaxFilter - 3, 'b') + "]";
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

// A filter that sends a backtracking matcher into every way of sharing a name among its stars,
// while another client reads: the listing answers, and the reads keep their pace (the filter
// is matched outside the address-space lock).
TEST_F(OpcConcurrencyTest, ManyStarsHoldUpNeitherTheListingNorOtherClients) {
    ASSERT_TRUE(m_socket->Start());
    ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
    COpcLineClient lister;
    COpcLineClient reader;
    ASSERT_TRUE(lister.Connect(m_folder.File("opc")));
    ASSERT_TRUE(reader.Connect(m_folder.File("opc")));
    const std::string filter = std::string(40, '*') + "x";
    std::atomic<bool> listed{true};
    std::thread listing([&] {
        for (int i = 0; i < 20; ++i)
            listed = listed && lister.Ask("flat " + filter, 5000) == std::vector<std::string>{"ok"};
    });
    // Well within one poll cycle of three meters on a real line.
    constexpr auto kSlowestRead = 500ms;
    auto slowest = 0ms;
    for (int i = 0; i < 40; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(reader.Ask("read FT2.1通道瞬时流量", 5000).size(), 2u) << i;
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start));
    }
    listing.join();
    EXPECT_TRUE(listed);
    EXPECT_LT(slowest, kSlowestRead);
}

// Stopping (the exit button, SIGTERM) while a client lists the largest address space with the
// costliest filter a line may carry: the service and the socket stop within seconds.
TEST_F(OpcConcurrencyTest, StopReturnsWhileAClientIsInsideAListing) {
    FillAddressSpace();
    ASSERT_TRUE(m_socket->Start());
    ASSERT_EQ(m_service->StartService(_tagComParam{}), StartResult::Started);
    const std::string costly = CostlyFilter();
    COpcLineClient lister;
    ASSERT_TRUE(lister.Connect(m_folder.File("opc")));
    std::string lines;
    for (int i = 0; i < 6; ++i)
        lines += "flat " + costly + "\n";
    ASSERT_EQ(send(lister.Fd(), lines.data(), lines.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(lines.size()));
    std::this_thread::sleep_for(100ms);  // inside the first listing
    const auto start = std::chrono::steady_clock::now();
    m_service->StopService();
    m_socket->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    const std::string last = lister.NextLine(5000);
    EXPECT_TRUE(last.empty() || last == "error: the server is stopping") << last;
}

// A descriptor limit for the test's own process, put back afterwards.
class DescriptorLimit {
  public:
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = soft;
        m_set = setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool IsSet() const { return m_set; }

  private:
    rlimit m_saved{};
    bool m_set = false;
};

int OpenDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 4096; ++fd)
        count += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    return count;
}

// The descriptor limit that leaves `count` numbers free (descriptors above it stay open).
rlim_t LimitLeavingFree(int count) {
    int fd = 0;
    for (int free = 0; free < count; ++fd)
        free += fcntl(fd, F_GETFD) == -1 ? 1 : 0;
    return static_cast<rlim_t>(fd);
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Clients until the process has no descriptor left: the server waits instead of spinning on
// the failing accept, and once they have all gone their sessions are reaped without any new
// connection (every descriptor comes back), so the next client is served.
TEST_F(OpcConcurrencyTest, SessionsAreReapedWhenDescriptorsRunOut) {
    ASSERT_TRUE(m_socket->Start());
    const int baseline = OpenDescriptors();
    DescriptorLimit limit(LimitLeavingFree(40));
    ASSERT_TRUE(limit.IsSet());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_folder.File("opc").c_str(), sizeof address.sun_path - 1);
    // Made now, connected once no descriptor is left: the server cannot accept it.
    const int waiting = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(waiting, 0);
    std::vector<int> flood;
    for (int attempt = 0; attempt < 400 && flood.size() < 200; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;  // no descriptor left
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            flood.push_back(fd);
            continue;
        }
        close(fd);  // the backlog is full for the moment
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_GT(flood.size(), 5u);
    flood.push_back(waiting);
    // Refused only when the backlog is full already: then others wait there.
    const bool queued =
        connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ASSERT_TRUE(queued || errno == EAGAIN) << strerror(errno);
    std::this_thread::sleep_for(200ms);  // the server meets the limit
    const double cpu = CpuSeconds();
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(CpuSeconds() - cpu, 0.25) << "the accepting thread spins";

    for (int fd : flood)
        close(fd);
    // The connections still queued at the listener are accepted and end one after another:
    // the count may touch the baseline between two of them, so it has to stay there a while.
    int settled = 0;
    for (int wait = 0; wait < 100 && settled < 5; ++wait) {
        settled = OpenDescriptors() > baseline ? 0 : settled + 1;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(OpenDescriptors(), baseline);
    COpcLineClient next;
    ASSERT_TRUE(next.Connect(m_folder.File("opc")));
    EXPECT_EQ(next.Ask("branches", 5000), (std::vector<std::string>{"FT1", "FT2", "FT3", "ok"}));
}

// Past the cap a client gets a refusal line and the connection ends; once one has gone, the
// next is served.
TEST_F(OpcConcurrencyTest, ClientsPastTheCapAreRefusedWithALine) {
    COpcSocketServer socket(m_callback.get(), m_folder.File("capped"), 2);
    ASSERT_TRUE(socket.Start());
    auto first = std::make_unique<COpcLineClient>();
    COpcLineClient second;
    COpcLineClient third;
    ASSERT_TRUE(first->Connect(m_folder.File("capped")));
    ASSERT_TRUE(second.Connect(m_folder.File("capped")));
    ASSERT_TRUE(third.Connect(m_folder.File("capped")));
    EXPECT_EQ(first->Greeting(), "connected; type help");
    EXPECT_EQ(third.Greeting(), "error: too many clients (at most 2); try again later");
    EXPECT_EQ(third.NextLine(5000), "");  // closed
    EXPECT_EQ(second.Ask("branches", 5000).back(), "ok");
    first.reset();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        COpcLineClient fourth;
        served =
            fourth.Connect(m_folder.File("capped")) && fourth.Greeting() == "connected; type help";
        if (!served)
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served);
}

// What another process is told when it sends one line and ends (socat, as a person would use
// it): the greeting and the answer.
std::string AnswerToAnotherProcess(const std::string& socket, const TempFolder& folder,
                                   const std::string& line) {
    WriteText(folder.File("line"), line + "\n");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, folder.File("line").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, folder.File("answer").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string target = "UNIX-CONNECT:" + socket;
    const char* argv[] = {"socat", "-t", "5", "-", target.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "socat", &files, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return "<socat not started>";
    waitpid(pid, nullptr, 0);
    return ReadText(folder.File("answer"));
}

// One process that opens every slot and sends a byte on each holds no more than its share:
// the connections past it are refused with a line, and another process is still served.
TEST_F(OpcConcurrencyTest, OneProcessHoldsAtMostItsShareOfTheClients) {
    ASSERT_TRUE(m_socket->Start());
    std::vector<std::unique_ptr<COpcLineClient>> greedy;
    size_t served = 0;
    for (size_t i = 0; i < COpcSocketServer::kMaxClients; ++i) {
        auto& client = greedy.emplace_back(std::make_unique<COpcLineClient>());
        ASSERT_TRUE(client->Connect(m_folder.File("opc"))) << i;
        if (client->Greeting() != "connected; type help") {
            EXPECT_EQ(client->Greeting(),
                      "error: too many clients of one process (at most 16); try again later")
                << i;
            continue;
        }
        ++served;
        ASSERT_EQ(send(client->Fd(), "b", 1, MSG_NOSIGNAL), 1) << i;  // a line begun
    }
    EXPECT_EQ(served, COpcSocketServer::kMaxClientsPerProcess);
    EXPECT_EQ(AnswerToAnotherProcess(m_folder.File("opc"), m_folder, "branches"),
              "connected; type help\nFT1\nFT2\nFT3\nok\n");
    // The greedy process's own clients are still served: their line goes on.
    EXPECT_EQ(greedy.front()->Ask("ranches", 5000),
              (std::vector<std::string>{"FT1", "FT2", "FT3", "ok"}));
}

// A pool of connections at a limit (one process's share, or every client the server takes)
// closes one connection and at once opens another, a hundred times: the closed one frees its
// slot before the new one is judged, whether it closed right after the greeting, right after
// an answer or with a line sent and its answer not awaited. The limit still holds for live
// connections: one more is refused.
TEST_F(OpcConcurrencyTest, AConnectionClosedAndOpenedAgainAtOnceIsServed) {
    constexpr size_t kAll = COpcSocketServer::kMaxClients;
    enum class Before { Nothing, Answer, UnansweredLine };
    struct Case {
        const char* why;
        size_t maxPerProcess;
        size_t held;
        Before before;
        const char* refusal;
    };
    const char* ofOneProcess =
        "error: too many clients of one process (at most 16); try again later";
    const char* ofAll = "error: too many clients (at most 64); try again later";
    const Case cases[] = {
        {"at the share of one process, closed after the greeting",
         COpcSocketServer::kMaxClientsPerProcess, COpcSocketServer::kMaxClientsPerProcess,
         Before::Nothing, ofOneProcess},
        {"at the share of one process, closed after an answer",
         COpcSocketServer::kMaxClientsPerProcess, COpcSocketServer::kMaxClientsPerProcess,
         Before::Answer, ofOneProcess},
        {"at the share of one process, closed with a line unanswered",
         COpcSocketServer::kMaxClientsPerProcess, COpcSocketServer::kMaxClientsPerProcess,
         Before::UnansweredLine, ofOneProcess},
        {"at the limit of all clients, closed after the greeting", kAll, kAll, Before::Nothing,
         ofAll},
        {"at the limit of all clients, closed after an answer", kAll, kAll, Before::Answer, ofAll},
        {"at the limit of all clients, closed with a line unanswered", kAll, kAll,
         Before::UnansweredLine, ofAll},
    };
    const std::vector<std::string> branches = {"FT1", "FT2", "FT3", "ok"};
    int round = 0;
    for (const Case& c : cases) {
        const std::string path = m_folder.File("pool" + std::to_string(++round));
        COpcSocketServer socket(m_callback.get(), path, kAll, c.maxPerProcess);
        ASSERT_TRUE(socket.Start()) << c.why;
        std::vector<std::unique_ptr<COpcLineClient>> pool;
        for (size_t i = 0; i < c.held; ++i) {
            pool.push_back(std::make_unique<COpcLineClient>());
            ASSERT_TRUE(pool.back()->Connect(path)) << c.why;
            ASSERT_EQ(pool.back()->Greeting(), "connected; type help") << c.why << " " << i;
        }
        int refused = 0;
        for (size_t i = 0; i < 100; ++i) {
            std::unique_ptr<COpcLineClient>& slot = pool[i % c.held];
            const bool served = slot->Greeting() == "connected; type help";
            if (c.before == Before::Answer && served) {
                ASSERT_EQ(slot->Ask("branches", 5000), branches) << c.why << " " << i;
            }
            if (c.before == Before::UnansweredLine && served) {
                ASSERT_EQ(send(slot->Fd(), "branches\n", 9, MSG_NOSIGNAL), 9) << c.why << " " << i;
            }
            slot = std::make_unique<COpcLineClient>();  // the old connection is closed here
            ASSERT_TRUE(slot->Connect(path)) << c.why << " " << i;
            refused += slot->Greeting() == "connected; type help" ? 0 : 1;
        }
        EXPECT_EQ(refused, 0) << c.why;
        COpcLineClient oneMore;
        ASSERT_TRUE(oneMore.Connect(path)) << c.why;
        EXPECT_EQ(oneMore.Greeting(), c.refusal) << c.why;
        for (const auto& client : pool)
            EXPECT_EQ(client->Ask("branches", 5000), branches) << c.why;
    }
}

// A client that hangs up while the server lists the largest address space for it with the
// costliest filter: nobody can read the listing any more, so it is given up and the slot is
// free for the process's next connection at once.
TEST_F(OpcConcurrencyTest, AClientGoneInsideAListingFreesItsSlot) {
    FillAddressSpace();
    const std::string path = m_folder.File("one");
    COpcSocketServer socket(m_callback.get(), path, COpcSocketServer::kMaxClients, 1);
    ASSERT_TRUE(socket.Start());
    auto client = std::make_unique<COpcLineClient>();
    ASSERT_TRUE(client->Connect(path));
    const std::string line = "flat " + CostlyFilter() + "\n";
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(client->Greeting(), "connected; type help") << round;
        ASSERT_EQ(send(client->Fd(), line.data(), line.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(line.size()))
            << round;
        std::this_thread::sleep_for(100ms);           // inside the listing
        client = std::make_unique<COpcLineClient>();  // the old connection is closed here
        ASSERT_TRUE(client->Connect(path)) << round;
    }
    EXPECT_EQ(client->Greeting(), "connected; type help");
}

// A client that stops sending once its line is out (as socat does at the end of its input)
// still reads: it gets its whole answer while other connections come and are judged.
TEST_F(OpcConcurrencyTest, AClientThatOnlyStoppedSendingGetsItsAnswer) {
    ASSERT_TRUE(m_socket->Start());
    std::vector<std::unique_ptr<COpcLineClient>> held;
    for (size_t i = 0; i < COpcSocketServer::kMaxClientsPerProcess; ++i) {
        held.push_back(std::make_unique<COpcLineClient>());
        ASSERT_TRUE(held.back()->Connect(m_folder.File("opc"))) << i;
    }
    COpcLineClient& asking = *held.front();
    ASSERT_EQ(send(asking.Fd(), "branches\n", 9, MSG_NOSIGNAL), 9);
    ASSERT_EQ(shutdown(asking.Fd(), SHUT_WR), 0);
    COpcLineClient next;
    ASSERT_TRUE(next.Connect(m_folder.File("opc")));
    std::vector<std::string> answer;
    for (std::string line = asking.NextLine(5000); !line.empty(); line = asking.NextLine(5000))
        answer.push_back(line);
    EXPECT_EQ(answer, (std::vector<std::string>{"FT1", "FT2", "FT3", "ok"}));
}

int RunningThreads() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The fields of a thread's /proc stat line after its name (the state is the first).
std::vector<std::string> TaskStat(const std::string& tid) {
    std::ifstream file("/proc/self/task/" + tid + "/stat");
    std::string line;
    std::getline(file, line);
    const size_t name = line.rfind(')');
    std::istringstream after(name == std::string::npos ? "" : line.substr(name + 1));
    std::vector<std::string> fields;
    for (std::string field; after >> field;)
        fields.push_back(field);
    return fields;
}

// The process's threads that have not begun to exit: a joined thread may still be listed for a
// moment, but it is marked as exiting (PF_EXITING in its flags) before its join returns.
int LiveThreads() {
    constexpr unsigned long kExiting = 0x4;
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::vector<std::string> fields = TaskStat(task.path().filename().string());
        count += fields.size() > 6 && (std::stoul(fields[6]) & kExiting) == 0 ? 1 : 0;
    }
    return count;
}

std::set<std::string> ThreadIds() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

// The processor time a thread of the process has used (user and system).
double ThreadCpuSeconds(const std::string& tid) {
    const std::vector<std::string> fields = TaskStat(tid);
    if (fields.size() <= 12)
        return 0;
    return static_cast<double>(std::stoul(fields[11]) + std::stoul(fields[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The most threads of the process that were alive at once while it ran, looked at every
// millisecond or two.
class ThreadPeak {
  public:
    ThreadPeak()
        : m_thread([this] {
              while (!m_stop) {
                  m_peak = std::max(m_peak.load(), LiveThreads());
                  std::this_thread::sleep_for(1ms);
              }
          }) {}
    ~ThreadPeak() { Stop(); }
    int Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

  private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_peak{0};
    std::thread m_thread;
};

// The process's threads before a server starts. A sanitizer's runtime starts a thread of its
// own along with the process's first one: a thread is started and ended first, so that the
// runtime's is counted here too. A joined thread may still be listed for a moment after the
// join returns: the count is taken once it is gone.
int ThreadsBeforeAServer() {
    pid_t tid = 0;
    std::thread([&tid] { tid = gettid(); }).join();
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(task); }));
    return RunningThreads();
}

// Whether the process's descriptors and threads come back to these counts within the bound.
bool BackWithin(int descriptors, int threads, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (OpenDescriptors() != descriptors || RunningThreads() != threads) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A connection that waits for its greeting (nothing read); -1 when it cannot connect.
int ConnectOnly(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The first line sent on a connection of ConnectOnly, without its '\n'; empty when none came
// within timeoutMs.
std::string FirstLine(int fd, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready = {fd, POLLIN, 0};
        char buffer[256];
        if (fd < 0 || left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return "";
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return "";
        text.append(buffer, static_cast<size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// The next client's greeting takes a few milliseconds while nobody lists; the bound leaves room
// for the sanitizer builds and a busy machine. The server stops within kStop whatever it does.
constexpr auto kGreeting = 500ms;
constexpr auto kStop = 2s;

// How long a flat listing that hands out nothing takes when nobody else lists: one walk of the
// flat list with the filter matched against every identifier, as slow as this build and machine
// are.
std::chrono::milliseconds OneFlatListing(const std::string& path) {
    COpcLineClient client;
    EXPECT_TRUE(client.Connect(path));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Ask("flat x"), std::vector<std::string>{"ok"});
    return Since(start);
}

// After clients hang up inside their listings, the next client's listing waits for none of
// them: at most it shares the processors with the flat listing of a client that stays. A few
// flat listings' time at most, where gone clients that each had to take the address-space lock
// to see their cancel would take dozens.
constexpr auto kTurns = 200ms;
constexpr int kListings = 8;

// Every client the server takes (64 from one process here, as from four processes of 16)
// lists the largest address space with the costliest filter a line may carry and hangs up
// inside its listing. That costs nobody else: the next client is greeted as quickly as when
// nobody lists and its first listing waits for no gone client (at most it runs beside the flat
// listing of the client that stays), the server stops within 2 s whether a client waits for its
// greeting or not, and the descriptors and threads come back. A client that only stopped
// sending keeps its slot and gets its whole answer.
TEST_F(OpcConcurrencyTest, ClientsThatHangUpInsideListingsCostNobodyElse) {
    FillAddressSpace();
    constexpr size_t kAll = COpcSocketServer::kMaxClients;
    enum class Then { NextClient, StopWhileNextWaits, Stop };
    struct Case {
        const char* why;
        bool oneStays;  // the last client stops sending and awaits its answer
        Then then;
    };
    const Case cases[] = {
        {"the next client comes, one client only stopped sending", true, Then::NextClient},
        {"the server stops while the next client waits for its greeting", false,
         Then::StopWhileNextWaits},
        {"the server stops", false, Then::Stop},
    };
    const std::string line = "flat " + CostlyFilter() + "\n";
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int descriptors = OpenDescriptors();
        const int threads = ThreadsBeforeAServer();
        const std::string path = m_folder.File("all" + std::to_string(++round));
        COpcSocketServer socket(m_callback.get(), path, kAll, kAll);
        ASSERT_TRUE(socket.Start());
        const int servingDescriptors = OpenDescriptors();
        const int servingThreads = RunningThreads();
        const auto listing = c.then == Then::NextClient ? OneFlatListing(path) : 0ms;
        std::vector<std::unique_ptr<COpcLineClient>> clients;
        for (size_t i = 0; i < kAll; ++i) {
            clients.push_back(std::make_unique<COpcLineClient>());
            ASSERT_TRUE(clients.back()->Connect(path)) << i;
            ASSERT_EQ(clients.back()->Greeting(), "connected; type help") << i;
            ASSERT_EQ(send(clients.back()->Fd(), line.data(), line.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(line.size()))
                << i;
        }
        std::unique_ptr<COpcLineClient> stays;
        if (c.oneStays) {
            stays = std::move(clients.back());
            clients.pop_back();
            ASSERT_EQ(shutdown(stays->Fd(), SHUT_WR), 0);
        }
        std::this_thread::sleep_for(100ms);  // inside the listings
        clients.clear();                     // they hang up together
        if (c.then == Then::NextClient) {
            COpcLineClient next;
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(next.Connect(path));
            EXPECT_LT(Since(start), kGreeting);
            EXPECT_EQ(next.Greeting(), "connected; type help");
            // Its first listing waits for no gone client either; at most it runs beside the
            // flat listing of the client that stays, which may have begun only now.
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_EQ(next.Ask("branches").size(), 256u);  // 255 meters and "ok"
            EXPECT_LT(Since(asked), kTurns + kListings * listing)
                << listing.count() << " ms a flat listing";
        }
        if (stays) {
            EXPECT_EQ(stays->NextLine(60000), "ok");  // no name matches: the whole answer
            stays.reset();
            EXPECT_TRUE(BackWithin(servingDescriptors, servingThreads, 1s));
        }
        const int waiting = c.then == Then::StopWhileNextWaits ? ConnectOnly(path) : -1;
        if (c.then == Then::StopWhileNextWaits) {
            ASSERT_GE(waiting, 0);
            std::this_thread::sleep_for(50ms);  // the server takes the connection in hand
        }
        const auto start = std::chrono::steady_clock::now();
        socket.Stop();
        EXPECT_LT(Since(start), kStop);
        if (waiting >= 0)
            close(waiting);
        EXPECT_TRUE(BackWithin(descriptors, threads, 1s));
    }
}

// Clients of one process that list `flat` over and over, each reading its answers through,
// until they are stopped.
class CListers {
  public:
    CListers(const std::string& path, size_t count, const std::string& line) {
        for (size_t i = 0; i < count; ++i) {
            m_clients.push_back(std::make_unique<COpcLineClient>());
            if (!m_clients.back()->Connect(path) ||
                m_clients.back()->Greeting() != "connected; type help")
                ++m_failures;
        }
        for (auto& client : m_clients) {
            m_threads.emplace_back([this, &client, line] {
                ++m_listing;
                while (!m_stop) {
                    const std::vector<std::string> answer = client->Ask(line);
                    if (!m_stop && (answer.empty() || answer.back() != "ok"))
                        ++m_failures;
                }
            });
        }
    }
    ~CListers() { Stop(); }

    // Whether every client has sent its first listing.
    bool AllListing() const { return m_listing == static_cast<int>(m_clients.size()); }
    // Ends the listings under way (their connections are shut) and waits for the clients.
    void Stop() {
        m_stop = true;
        for (auto& client : m_clients)
            shutdown(client->Fd(), SHUT_RDWR);
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }
    // Connections refused and listings not ended by "ok".
    int Failures() const { return m_failures; }

  private:
    std::vector<std::unique_ptr<COpcLineClient>> m_clients;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_listing{0};
    std::atomic<int> m_failures{0};
};

// The time of one read of the item over the client's connection.
std::chrono::microseconds TimedRead(COpcLineClient& client, const std::string& id) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Ask("read " + id, 60000).size(), 2u);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// The largest address space as plant engineers name it, on a server that takes `slots`
// clients, all of one process if need be.
struct LargestServer {
    explicit LargestServer(const std::string& socketPath, size_t slots)
        : path(socketPath), socket(&callback, path, slots, slots) {}
    CMeterTable table = [] {
        CMeterTable meters;
        FillLargestAddressSpace(&meters);
        return meters;
    }();
    CServerCallback callback{table};
    std::string path;
    COpcSocketServer socket;
};

#ifndef TAVLO_SANITIZED_BUILD
// A listing takes the address-space lock for moments that do not grow with the address space:
// while 60 clients list `flat` over the largest one without end, reading every listing through,
// a reader's `read` never waits long. The control is a reader of a second server, as large and
// without listers, reading in turn with the first under the same load: both share the busy
// machine, only the first shares an address space with the listers. The bound is a few turns of
// a busy machine and ten of the control's slowest reads; listings that built their flat lists
// under the lock held a read up for a second or more while the control's stayed under 35 ms
// (on two busy cores: the new code's slowest stayed within twice the control's). Timed in
// the plain build only: under a sanitizer the odd read of either server waits far longer.
TEST_F(OpcConcurrencyTest, AReaderIsAnsweredWhileSixtyClientsListFlat) {
    constexpr size_t kListers = 60;
    constexpr auto kTurns = 300ms;
    constexpr int kControlsAtMost = 10;
    LargestServer server(m_folder.File("sixty"), COpcSocketServer::kMaxClients);
    LargestServer control(m_folder.File("control"), 1);
    ASSERT_TRUE(server.socket.Start());
    ASSERT_TRUE(control.socket.Start());
    const std::string id = GbkToUtf8(IniShapedMeterName(1)) + ".1通道瞬时流量";
    COpcLineClient reader;
    COpcLineClient controlReader;
    ASSERT_TRUE(reader.Connect(server.path));
    ASSERT_TRUE(controlReader.Connect(control.path));

    CListers listers(server.path, kListers, "flat");
    ASSERT_TRUE(WaitFor([&] { return listers.AllListing(); }));
    std::this_thread::sleep_for(200ms);  // the listings under way
    auto slowest = 0us;
    auto slowestControl = 0us;
    for (int i = 0; i < 50; ++i) {
        // In turn first, so neither pays alone for waking up after the pause.
        if (i % 2 == 0)
            slowest = std::max(slowest, TimedRead(reader, id));
        slowestControl = std::max(slowestControl, TimedRead(controlReader, id));
        if (i % 2 == 1)
            slowest = std::max(slowest, TimedRead(reader, id));
        std::this_thread::sleep_for(20ms);
    }
    listers.Stop();
    EXPECT_EQ(listers.Failures(), 0);
    EXPECT_LT(slowest, kTurns + kControlsAtMost * slowestControl)
        << slowestControl.count() << " us the control's slowest read";
}
#endif

// A client that hangs up inside its listing frees its slot for the next connection while 40
// others list the largest address space over and over (a filter that nothing passes), even
// while another holds the address-space lock (as a change of the tree does): the walk of the
// flat list and the client's end need no lock. The control is a greeting from a second server
// with room, right after, under the same load.
TEST_F(OpcConcurrencyTest, AClientGoneInsideAListingFreesItsSlotWhileOthersList) {
    constexpr size_t kOthers = 40;
    struct Case {
        const char* why;
        bool lockHeld;
    };
    const Case cases[] = {
        {"the others list", false},
        {"the others list and another holds the lock", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LargestServer server(m_folder.File("gone" + std::to_string(++round)), kOthers + 1);
        LargestServer control(m_folder.File("room" + std::to_string(round)), 1);
        ASSERT_TRUE(server.socket.Start());
        ASSERT_TRUE(control.socket.Start());
        CListers others(server.path, kOthers, "flat x");
        ASSERT_TRUE(WaitFor([&] { return others.AllListing(); }));
        auto gone = std::make_unique<COpcLineClient>();
        ASSERT_TRUE(gone->Connect(server.path));
        ASSERT_EQ(gone->Greeting(), "connected; type help");
        std::unique_lock lock(server.callback.Lock(), std::defer_lock);
        if (c.lockHeld)
            lock.lock();
        const std::string line = "flat " + CostlyFilter() + "\n";
        ASSERT_EQ(send(gone->Fd(), line.data(), line.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(line.size()));
        std::this_thread::sleep_for(100ms);  // inside the listing
        const auto hungUp = std::chrono::steady_clock::now();
        gone.reset();
        const int next = ConnectOnly(server.path);
        EXPECT_EQ(FirstLine(next, 5000), "connected; type help");
        const auto greeted = Since(hungUp);
        const auto asked = std::chrono::steady_clock::now();
        const int room = ConnectOnly(control.path);
        EXPECT_EQ(FirstLine(room, 5000), "connected; type help");
        EXPECT_LT(greeted, kGreeting + 3 * Since(asked));
        if (lock.owns_lock())
            lock.unlock();
        close(room);
        close(next);
        others.Stop();
        EXPECT_EQ(others.Failures(), 0);
    }
}

// Every client the server takes asks for the whole flat list of the largest address space
// (megabytes each) and reads none of it: a stop waits for no client's whole listing to be
// converted, only for a piece of each. The bound is a few turns of a busy machine and a couple
// of listings' time, measured alone on the same server; whole listings converted after the walk
// kept a stop waiting for the conversions of dozens of them.
TEST_F(OpcConcurrencyTest, AStopWaitsForNoClientsWholeListing) {
    constexpr auto kTurns = 200ms;
    constexpr int kListingsAtMost = 2;
    constexpr size_t kAll = COpcSocketServer::kMaxClients;
    LargestServer server(m_folder.File("convert"), kAll);
    ASSERT_TRUE(server.socket.Start());
    auto alone = 0ms;
    {
        COpcLineClient client;
        ASSERT_TRUE(client.Connect(server.path));
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(client.Ask("flat", 60000).size(), 32281u);  // every id and "ok"
            alone = std::max(alone, Since(start));
        }
    }
    std::vector<std::unique_ptr<COpcLineClient>> clients;
    for (size_t i = 0; i < kAll; ++i) {
        clients.push_back(std::make_unique<COpcLineClient>());
        ASSERT_TRUE(clients.back()->Connect(server.path)) << i;
        ASSERT_EQ(clients.back()->Greeting(), "connected; type help") << i;
        ASSERT_EQ(send(clients.back()->Fd(), "flat\n", 5, MSG_NOSIGNAL), 5) << i;
    }
    std::this_thread::sleep_for(20ms);  // the last listings under way
    const auto start = std::chrono::steady_clock::now();
    server.socket.Stop();
    EXPECT_LT(Since(start), kTurns + kListingsAtMost * alone) << alone.count() << " ms a listing";
}

// A callback whose listings cannot end by themselves (CEndlessBrowser).
class CEndlessListingCallback : public CServerCallback {
  public:
    CEndlessListingCallback(CMeterTable& table, CEndlessBrowser::Waits where,
                            std::chrono::milliseconds linger = {})
        : CServerCallback(table), m_where(where), m_linger(linger) {}
    COPCBrowser* CreateBrowser() override {
        return new CEndlessBrowser(this, m_where, m_inside, m_linger);
    }

    std::atomic<int> m_inside{0};  // listings waiting for their cancel

  private:
    CEndlessBrowser::Waits m_where;
    std::chrono::milliseconds m_linger;
};

// A listing that cannot end by itself ends as soon as nobody waits for it: once its client
// has hung up (no other connection is needed to notice it: its thread and descriptor come
// back), or when the server stops, even while the next client waits for the slot of a client
// that has gone and waits for the address-space lock behind that listing.
TEST_F(OpcConcurrencyTest, AListingThatCannotEndByItselfEndsWhenNobodyWaitsForIt) {
    using Waits = CEndlessBrowser::Waits;
    enum class End { HangUp, HangUpAndNextClient, Stop, StopBehindAGoneClient };
    struct Case {
        const char* why;
        Waits where;
        End end;
        size_t slots = COpcSocketServer::kMaxClients;
    };
    const Case cases[] = {
        {"its client hangs up inside the walk", Waits::InEachEntry, End::HangUp},
        {"its client hangs up while its listing holds the lock", Waits::HoldingTheLock,
         End::HangUp},
        {"its client hangs up, and another connects", Waits::InEachEntry, End::HangUpAndNextClient},
        {"the server stops", Waits::InEachEntry, End::Stop},
        {"the server stops while the next client waits for the slot of a gone one that waits "
         "for the lock",
         Waits::HoldingTheLock, End::StopBehindAGoneClient, 2},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int descriptors = OpenDescriptors();
        const int threads = ThreadsBeforeAServer();
        CMeterTable table;
        CEndlessListingCallback callback(table, c.where);
        const std::string path = m_folder.File("endless" + std::to_string(++round));
        COpcSocketServer socket(&callback, path, c.slots);
        ASSERT_TRUE(socket.Start());
        const int servingDescriptors = OpenDescriptors();
        const int servingThreads = RunningThreads();
        auto client = std::make_unique<COpcLineClient>();
        ASSERT_TRUE(client->Connect(path));
        ASSERT_EQ(send(client->Fd(), "flat\n", 5, MSG_NOSIGNAL), 5);
        ASSERT_TRUE(WaitFor([&] { return callback.m_inside == 1; }));
        int waiting = -1;
        if (c.end == End::HangUp) {
            client.reset();
            EXPECT_TRUE(BackWithin(servingDescriptors, servingThreads, 1s));
            EXPECT_EQ(callback.m_inside, 0);
        }
        if (c.end == End::HangUpAndNextClient) {
            client.reset();
            COpcLineClient next;
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(next.Connect(path));
            EXPECT_LT(Since(start), kGreeting);
            EXPECT_EQ(next.Greeting(), "connected; type help");
        }
        if (c.end == End::StopBehindAGoneClient) {
            auto gone = std::make_unique<COpcLineClient>();
            ASSERT_TRUE(gone->Connect(path));
            ASSERT_EQ(send(gone->Fd(), "flat\n", 5, MSG_NOSIGNAL), 5);
            std::this_thread::sleep_for(50ms);  // it waits for the lock
            gone.reset();
            waiting = ConnectOnly(path);
            ASSERT_GE(waiting, 0);
            std::this_thread::sleep_for(50ms);  // the server takes the connection in hand
        }
        const auto start = std::chrono::steady_clock::now();
        socket.Stop();
        EXPECT_LT(Since(start), kStop);
        EXPECT_EQ(callback.m_inside, 0);
        if (c.end == End::Stop) {
            const std::string last = client->NextLine(1000);
            EXPECT_TRUE(last.empty() || last == "error: the server is stopping") << last;
        }
        client.reset();
        if (waiting >= 0)
            close(waiting);
        EXPECT_TRUE(BackWithin(descriptors, threads, 1s));
    }
}

// Every slot is held by a listing that goes on a while after its cancel (as one busy between
// two looks at the flag does); the clients all hang up and as many connect again at once. Their
// slots are counted until their threads have ended, so the server's threads never exceed the
// clients it may serve, of all processes or of one.
TEST_F(OpcConcurrencyTest, ClientsGoneInsideListingsHoldTheirSlotsUntilTheirThreadsEnd) {
    struct Case {
        const char* why;
        size_t maxClients;
        size_t maxPerProcess;
    };
    const Case cases[] = {
        {"every client the server takes", COpcSocketServer::kMaxClients,
         COpcSocketServer::kMaxClients},
        {"the share of one process", COpcSocketServer::kMaxClients,
         COpcSocketServer::kMaxClientsPerProcess},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const size_t fill = c.maxPerProcess;
        const int descriptors = OpenDescriptors();
        const int threads = ThreadsBeforeAServer();
        CMeterTable table;
        CEndlessListingCallback callback(table, CEndlessBrowser::Waits::InEachEntry, 300ms);
        const std::string path = m_folder.File("late" + std::to_string(++round));
        COpcSocketServer socket(&callback, path, c.maxClients, c.maxPerProcess);
        ASSERT_TRUE(socket.Start());
        const int serving = LiveThreads() + 1;  // and the thread that counts them
        std::vector<std::unique_ptr<COpcLineClient>> clients;
        for (size_t i = 0; i < fill; ++i) {
            clients.push_back(std::make_unique<COpcLineClient>());
            ASSERT_TRUE(clients.back()->Connect(path)) << i;
            ASSERT_EQ(send(clients.back()->Fd(), "flat\n", 5, MSG_NOSIGNAL), 5) << i;
        }
        ASSERT_TRUE(WaitFor([&] { return callback.m_inside == static_cast<int>(fill); }));
        ThreadPeak peak;
        clients.clear();  // they hang up together
        std::vector<int> again;
        for (size_t i = 0; i < fill; ++i)
            again.push_back(ConnectOnly(path));
        for (int fd : again)
            EXPECT_EQ(FirstLine(fd, 5000), "connected; type help");
        EXPECT_LE(peak.Stop(), serving + static_cast<int>(fill));
        for (int fd : again)
            close(fd);
        socket.Stop();
        EXPECT_TRUE(BackWithin(descriptors, threads, 1s));
    }
}

// A callback whose vendor text takes kBusy and looks at no cancel meanwhile; its listings
// cannot end by themselves (in each entry).
class CBusyVendorCallback : public CEndlessListingCallback {
  public:
    static constexpr auto kBusy = 2s;
    explicit CBusyVendorCallback(CMeterTable& table)
        : CEndlessListingCallback(table, CEndlessBrowser::Waits::InEachEntry) {}
    std::string GetVendorString() override {
        ++m_busy;
        std::this_thread::sleep_for(kBusy);
        --m_busy;
        return CServerCallback::GetVendorString();
    }

    std::atomic<int> m_busy{0};  // vendor texts under way
};

// A gone client whose thread stays busy for 2 s in a callback that does not look at its cancel
// holds up nobody: the accepting thread waits without spinning, for new clients or for the busy
// client's slot; a client that can take the slot of another gone client (in a listing) is
// greeted at once, without waiting for the busy one; a client that hangs up while the next
// waits for a slot is cancelled at once, so the next takes its slot; a connection that hangs up
// while it waits for a slot leaves it to the one behind it; and while a client waits for its
// process's share, another process is served, even when its process opens more connections than
// the server takes (those past its share are refused at once).
TEST_F(OpcConcurrencyTest, AGoneClientBusyInACallbackHoldsUpNobody) {
    enum class Next {
        None,
        WaitsForTheBusySlot,
        TakesTheListingsSlot,
        TakesTheSlotOfALaterHangUp,
        HangsUpWhileItWaits,
        WaitsWhileAnotherProcessComes
    };
    struct Case {
        const char* why;
        size_t slots;
        Next next;
        size_t share = COpcSocketServer::kMaxClientsPerProcess;
        size_t crowd = 0;  // more connections of the waiting client's process
    };
    const Case cases[] = {
        {"the accepting thread waits for new clients", COpcSocketServer::kMaxClients, Next::None},
        {"the next client waits for the busy client's slot", 1, Next::WaitsForTheBusySlot},
        {"the next client takes the slot of a gone client's listing", 2,
         Next::TakesTheListingsSlot},
        {"a client hangs up inside its listing while the next waits for a slot", 2,
         Next::TakesTheSlotOfALaterHangUp},
        {"a connection hangs up while it waits for a slot, the next waits behind it", 2,
         Next::HangsUpWhileItWaits},
        {"another process is served while the next client waits for its process's share",
         COpcSocketServer::kMaxClients, Next::WaitsWhileAnotherProcessComes, 1},
        {"another process is served while the waiting client's process opens 64 more",
         COpcSocketServer::kMaxClients, Next::WaitsWhileAnotherProcessComes, 1,
         COpcSocketServer::kMaxClients}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int descriptors = OpenDescriptors();
        const int threads = ThreadsBeforeAServer();
        CMeterTable table;
        CBusyVendorCallback callback(table);
        const std::string path = m_folder.File("busy" + std::to_string(++round));
        COpcSocketServer socket(&callback, path, c.slots, c.share);
        const std::set<std::string> before = ThreadIds();
        ASSERT_TRUE(socket.Start());
        std::vector<std::string> started;
        std::ranges::set_difference(ThreadIds(), before, std::back_inserter(started));
        ASSERT_EQ(started.size(), 1u);  // the accepting thread
        auto busy = std::make_unique<COpcLineClient>();
        ASSERT_TRUE(busy->Connect(path));
        ASSERT_EQ(send(busy->Fd(), "vendor\n", 7, MSG_NOSIGNAL), 7);
        ASSERT_TRUE(WaitFor([&] { return callback.m_busy == 1; }));
        auto lister = std::make_unique<COpcLineClient>();
        // A client in a listing; where it is kept, it holds the second slot while the next waits.
        const bool keepsLister =
            c.next == Next::TakesTheSlotOfALaterHangUp || c.next == Next::HangsUpWhileItWaits;
        if (c.next == Next::TakesTheListingsSlot || keepsLister) {
            ASSERT_TRUE(lister->Connect(path));
            ASSERT_EQ(send(lister->Fd(), "flat\n", 5, MSG_NOSIGNAL), 5);
            ASSERT_TRUE(WaitFor([&] { return callback.m_inside == 1; }));
        }
        const double cpu = ThreadCpuSeconds(started.front());
        const auto gone = std::chrono::steady_clock::now();
        busy.reset();
        if (!keepsLister)
            lister.reset();
        const bool waits = c.next == Next::WaitsForTheBusySlot || keepsLister ||
                           c.next == Next::WaitsWhileAnotherProcessComes;
        int waiting = waits ? ConnectOnly(path) : -1;
        std::vector<int> crowd;
        for (size_t i = 0; i < c.crowd; ++i)
            crowd.push_back(ConnectOnly(path));
        if (c.next == Next::TakesTheListingsSlot) {
            COpcLineClient next;
            ASSERT_TRUE(next.Connect(path));
            EXPECT_LT(Since(gone), kGreeting);
            EXPECT_EQ(next.Greeting(), "connected; type help");
        }
        if (c.next == Next::TakesTheSlotOfALaterHangUp) {
            std::this_thread::sleep_for(100ms);  // the server waits for a slot
            const auto hungUp = std::chrono::steady_clock::now();
            lister.reset();
            EXPECT_EQ(FirstLine(waiting, 5000), "connected; type help");
            EXPECT_LT(Since(hungUp), kGreeting);
            EXPECT_EQ(callback.m_inside, 0);
        }
        if (c.next == Next::HangsUpWhileItWaits) {
            std::this_thread::sleep_for(100ms);  // the server takes the connection in hand
            close(waiting);
            waiting = ConnectOnly(path);
        }
        if (c.next == Next::WaitsWhileAnotherProcessComes) {
            std::this_thread::sleep_for(100ms);  // the server takes the connection in hand
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_EQ(AnswerToAnotherProcess(path, m_folder, ""), "connected; type help\nok\n");
            EXPECT_LT(Since(asked), kGreeting);
        }
        std::this_thread::sleep_until(gone + 1s);  // well within the busy client's 2 s
        EXPECT_LT(ThreadCpuSeconds(started.front()) - cpu, 0.1) << "the accepting thread spins";
        if (c.next == Next::WaitsForTheBusySlot || c.next == Next::HangsUpWhileItWaits ||
            c.next == Next::WaitsWhileAnotherProcessComes) {
            EXPECT_EQ(FirstLine(waiting, 5000), "connected; type help");
        }
        for (int fd : crowd) {
            EXPECT_EQ(FirstLine(fd, 5000),
                      "error: too many clients of one process (at most 1); try again later");
            close(fd);
        }
        if (waiting >= 0)
            close(waiting);
        lister.reset();
        socket.Stop();
        EXPECT_TRUE(BackWithin(descriptors, threads, 1s));
    }
}

// Hands a descriptor (or, for -1, none) over a Unix socket.
void SendDescriptor(int channel, int fd) {
    char mark = fd >= 0 ? 1 : 0;
    iovec part = {&mark, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    }
    (void)!sendmsg(channel, &message, MSG_NOSIGNAL);
}

// The descriptor SendDescriptor handed over; -1 for none.
int ReceiveDescriptor(int channel) {
    char mark = 0;
    iovec part = {&mark, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(channel, &message, MSG_CMSG_CLOEXEC) != 1)
        return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS)
        return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

// Another process that connects to a server when asked: a child that connects and hands the
// connection over, keeping no copy, so the server counts the connection as that process's and
// sees its hang-up when the test closes it. Made before the server starts, the child holds none
// of the server's descriptors.
class CPeerProcess {
  public:
    explicit CPeerProcess(const std::string& path) {
        int channel[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(channel[0]);
            char asked = 0;
            while (read(channel[1], &asked, 1) == 1) {
                const int fd = ConnectOnly(path);
                SendDescriptor(channel[1], fd);
                if (fd >= 0)
                    close(fd);
            }
            _exit(0);
        }
        close(channel[1]);
        m_channel = channel[0];
    }
    ~CPeerProcess() {
        if (m_channel >= 0) {
            shutdown(m_channel, SHUT_RDWR);  // the child ends, though later ones hold a copy
            close(m_channel);
        }
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
    }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // A connection as ConnectOnly's, made by the child.
    int Connect() {
        const char ask = 1;
        return m_child > 0 && write(m_channel, &ask, 1) == 1 ? ReceiveDescriptor(m_channel) : -1;
    }

  private:
    int m_channel = -1;
    pid_t m_child = -1;
};

// A connection that comes to a full server, and what it reads.
struct Coming {
    int fd;
    std::chrono::steady_clock::time_point made;  // just before it connected
    std::string text;
    std::chrono::steady_clock::time_point firstLine{};  // when its first line had come
};

// Reads the connections until each has its first line, or until the deadline.
void ReadFirstLines(std::vector<Coming>& connections,
                    std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Coming*> unread;
        for (Coming& connection : connections) {
            if (connection.fd >= 0 && connection.text.find('\n') == std::string::npos) {
                fds.push_back({connection.fd, POLLIN, 0});
                unread.push_back(&connection);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (fds.empty() || left.count() <= 0 ||
            poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < fds.size(); ++i) {
            char buffer[256];
            const ssize_t got =
                fds[i].revents != 0 ? recv(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) : -1;
            if (got == 0)
                unread[i]->text += "<closed>\n";
            if (got > 0)
                unread[i]->text.append(buffer, static_cast<size_t>(got));
            if (unread[i]->text.find('\n') != std::string::npos)
                unread[i]->firstLine = now;
        }
    }
}

// The text a connection has read, read on until the server closes it or the text ends with
// `end`.
std::string ReadOn(int fd, std::string text, const std::string& end, int timeoutMs) {
    while (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end)) {
        pollfd ready = {fd, POLLIN, 0};
        char buffer[256];
        if (poll(&ready, 1, timeoutMs) <= 0)
            return text + "<no more within " + std::to_string(timeoutMs) + " ms>";
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return text + "<closed>";
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// Connections come while every slot they could take is held: by live clients, or by gone clients
// whose listings end only some time after their cancel. Only as many wait as those cancelled
// slots can serve, counted over all processes and for their own (its live clients included):
// they are greeted in the order they came once the slots are free, as far apart as the listings
// end, and a line a waiting connection sends is answered after its greeting. The rest are refused
// at once, each with its own line, whichever limit they meet.
TEST_F(OpcConcurrencyTest, OnlyConnectionsThatCancelledSlotsCanServeWait) {
    // How long a gone client's listing goes on after its cancel: well past the greeting bound.
    constexpr auto kLinger = 2s;
    // Clients of one process that hold slots before the connections come.
    struct Holding {
        size_t live = 0;
        size_t gone = 0;
    };
    struct Case {
        const char* why;
        size_t slots;
        Holding own;                        // of the test's own process
        std::vector<Holding> others;        // of other processes, one each
        size_t ownComing;                   // then come connections of the test's own process
        std::vector<size_t> othersComing;   // and of other processes, one each
        size_t waits;                       // the first of the coming that are greeted
        const char* refusal;                // for the rest
        std::chrono::milliseconds apart{};  // between the gone clients' hang-ups
        bool asksFirst = false;  // each coming connection sends "help" before its greeting
    };
    const char* ofAll = "error: too many clients (at most 64); try again later";
    const char* ofAllTwo = "error: too many clients (at most 2); try again later";
    const char* ofOneProcess =
        "error: too many clients of one process (at most 16); try again later";
    const Case cases[] = {
        {"49 live clients and 15 cancelled slots, 80 connections of 5 processes",
         64,
         {1, 15},
         {{16, 0}, {16, 0}, {16, 0}},
         0,
         {16, 16, 16, 16, 16},
         15,
         ofAll},
        {"a process with 8 live clients and 8 cancelled slots opens 16 more",
         64,
         {8, 8},
         {},
         16,
         {},
         8,
         ofOneProcess},
        {"63 cancelled slots of other processes and 1 live client, one process opens 64",
         64,
         {},
         {{0, 16}, {0, 16}, {0, 16}, {1, 15}},
         64,
         {},
         16,
         ofOneProcess},
        {"2 cancelled slots, three processes connect", 2, {0, 2}, {}, 0, {1, 1, 1}, 2, ofAllTwo},
        {"2 cancelled slots freed a second apart, two connections wait",
         2,
         {0, 2},
         {},
         2,
         {},
         2,
         "",
         1s},
        {"a waiting connection asks before its greeting", 1, {0, 1}, {}, 1, {}, 1, "", {}, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int descriptors = OpenDescriptors();
        const int threads = ThreadsBeforeAServer();
        CMeterTable table;
        CEndlessListingCallback callback(table, CEndlessBrowser::Waits::InEachEntry, kLinger);
        const std::string path = m_folder.File("queue" + std::to_string(++round));
        std::vector<std::unique_ptr<CPeerProcess>> holders;
        for (size_t i = 0; i < c.others.size(); ++i)
            holders.push_back(std::make_unique<CPeerProcess>(path));
        std::vector<std::unique_ptr<CPeerProcess>> comers;
        for (size_t i = 0; i < c.othersComing.size(); ++i)
            comers.push_back(std::make_unique<CPeerProcess>(path));
        COpcSocketServer socket(&callback, path, c.slots);
        ASSERT_TRUE(socket.Start());
        std::vector<int> live;
        std::vector<int> gone;
        for (size_t p = 0; p <= c.others.size(); ++p) {
            const Holding& process = p == 0 ? c.own : c.others[p - 1];
            for (size_t i = 0; i < process.live + process.gone; ++i) {
                const int fd = p == 0 ? ConnectOnly(path) : holders[p - 1]->Connect();
                (i < process.live ? live : gone).push_back(fd);
            }
        }
        for (int fd : live)
            ASSERT_EQ(FirstLine(fd, 5000), "connected; type help");
        for (int fd : gone) {
            ASSERT_EQ(FirstLine(fd, 5000), "connected; type help");
            ASSERT_EQ(send(fd, "flat\n", 5, MSG_NOSIGNAL), 5);
        }
        ASSERT_TRUE(WaitFor([&] { return callback.m_inside == static_cast<int>(gone.size()); }));
        for (size_t i = 0; i < gone.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(c.apart);
            close(gone[i]);
        }

        std::vector<Coming> coming;
        for (size_t i = 0; i < c.ownComing; ++i) {
            const auto made = std::chrono::steady_clock::now();
            coming.push_back({ConnectOnly(path), made, ""});
            if (c.asksFirst) {
                ASSERT_EQ(send(coming.back().fd, "help\n", 5, MSG_NOSIGNAL), 5);
            }
        }
        for (size_t p = 0; p < comers.size(); ++p) {
            for (size_t i = 0; i < c.othersComing[p]; ++i) {
                const auto made = std::chrono::steady_clock::now();
                coming.push_back({comers[p]->Connect(), made, ""});
            }
        }
        ReadFirstLines(coming, std::chrono::steady_clock::now() + kLinger + c.apart * 2 + 5s);
        for (size_t i = 0; i < coming.size(); ++i) {
            const Coming& connection = coming[i];
            const std::string first = connection.text.substr(0, connection.text.find('\n'));
            if (i >= c.waits) {
                EXPECT_EQ(first, c.refusal) << i;
                EXPECT_LT(connection.firstLine - connection.made, kGreeting) << i;
                if (first == c.refusal) {
                    EXPECT_EQ(ReadOn(connection.fd, connection.text, "\n\n", 1000),
                              first + "\n<closed>")
                        << i;  // its own line, and no other
                }
                continue;
            }
            EXPECT_EQ(first, "connected; type help") << i;
            if (i > 0 && c.apart > 0ms) {
                EXPECT_GT(connection.firstLine - coming[i - 1].firstLine, c.apart / 2) << i;
            }
            if (c.asksFirst) {
                EXPECT_EQ(ReadOn(connection.fd, connection.text, "quit\nok\n", 5000),
                          "connected; type help\n"
                          "branches|items|flat [filter], up, down <branch>, id <name>, read <id>,\n"
                          "write <id> <value>, props <id>, watch <id> [ms], unwatch, vendor, quit\n"
                          "ok\n");
            }
        }
        for (int fd : live)
            close(fd);
        for (const Coming& connection : coming)
            close(connection.fd);
        socket.Stop();
        holders.clear();
        comers.clear();
        EXPECT_TRUE(BackWithin(descriptors, threads, 1s));
    }
}

// An exit while a client's listing holds the address-space lock and the poll thread waits for
// it: the exit ends the clients (the listing gives up) before it stops the poll thread, so it
// returns within the stop's bound.
TEST_F(OpcConcurrencyTest, AnExitWaitsForNoListing) {
    setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    ASSERT_EQ(OpcInitialize({"{exit-test}", "", "", "", "", ""}), 1);
    CMeterTable table;
    table.push_back({MakeMeter(1, "FT1", "", 3, true), nullptr});
    struct Shutdown {
        ~Shutdown() {
            OpcShutdown();
            unsetenv("XDG_RUNTIME_DIR");
        }
    } shutdown;
    auto* callback = new CEndlessListingCallback(table, CEndlessBrowser::Waits::HoldingTheLock);
    OpcSetCallback(callback);  // the toolkit's from now on
    CPollService service(table, *callback, CPollService::Parts{m_link, m_loader, m_time, m_time},
                         [this] { ++m_refreshes; });
    ASSERT_EQ(service.StartService(_tagComParam{}), StartResult::Started);
    COpcLineClient lister;
    ASSERT_TRUE(lister.Connect(OpcGetSocketPath()));
    ASSERT_EQ(send(lister.Fd(), "flat\n", 5, MSG_NOSIGNAL), 5);
    ASSERT_TRUE(WaitFor([&] { return callback->m_inside == 1; }));
    // The poll thread comes to the lock and waits there: its refreshes stop.
    int refreshes = -1;
    for (int look = 0; look < 50 && m_refreshes != refreshes; ++look) {
        refreshes = m_refreshes;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(m_refreshes, refreshes);

    const auto start = std::chrono::steady_clock::now();
    OpcStopServing();
    service.StopService();
    EXPECT_LT(Since(start), kStop);
    EXPECT_EQ(callback->m_inside, 0);
    EXPECT_EQ(OpcGetSocketState(), OpcSocketState::Stopped);
}

// A line may hold kMaxLine bytes before its '\n', however the pieces of it arrive: one byte
// more ends the client with a line; the lines before it are answered. A blank line is
// answered as every line is.
TEST_F(OpcConcurrencyTest, ALineIsCappedAtOneLengthHoweverItArrives) {
    ASSERT_TRUE(m_socket->Start());
    const std::string tooLongFilter = "error: filter longer than 256 bytes";
    const std::string tooLongLine = "error: line longer than 4096 bytes";
    constexpr size_t kNewlineApart = SIZE_MAX;  // all but the closing '\n', then the '\n'
    struct Case {
        const char* why;
        size_t length;
        size_t piece;  // sent in pieces of this many bytes, a moment apart (0: at once)
        const std::string& answer;
    };
    const Case cases[] = {
        {"the longest line, at once", COpcSocketServer::kMaxLine, 0, tooLongFilter},
        {"the longest line, in pieces", COpcSocketServer::kMaxLine, 1000, tooLongFilter},
        {"the longest line, its newline apart", COpcSocketServer::kMaxLine, kNewlineApart,
         tooLongFilter},
        {"one byte more, at once", COpcSocketServer::kMaxLine + 1, 0, tooLongLine},
        {"one byte more, in pieces", COpcSocketServer::kMaxLine + 1, 1000, tooLongLine},
        {"one byte more, its newline apart", COpcSocketServer::kMaxLine + 1, kNewlineApart,
         tooLongLine},
        {"a thousand bytes more, at once", COpcSocketServer::kMaxLine + 1000, 0, tooLongLine},
    };
    for (const Case& c : cases) {
        COpcLineClient client;
        ASSERT_TRUE(client.Connect(m_folder.File("opc"))) << c.why;
        EXPECT_EQ(client.Ask("", 5000), std::vector<std::string>{"ok"}) << c.why;
        const std::string text = "vendor\nflat " + std::string(c.length - 5, '*') + "\n";
        const size_t piece = c.piece == 0               ? text.size()
                             : c.piece == kNewlineApart ? text.size() - 1
                                                        : c.piece;
        for (size_t sent = 0; sent < text.size(); sent += piece) {
            // Refused before its end, the line's last piece finds the connection closed.
            (void)!send(client.Fd(), text.data() + sent, std::min(piece, text.size() - sent),
                        MSG_NOSIGNAL);
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(client.NextLine(5000), "Valmoreth-inc") << c.why;
        EXPECT_EQ(client.NextLine(5000), "ok") << c.why;
        EXPECT_EQ(client.NextLine(5000), c.answer) << c.why;
        const bool open = c.answer == tooLongFilter;
        EXPECT_EQ(client.Ask("branches", 5000).empty(), !open) << c.why;
    }
}

// A second server of the same socket (a second Pellaton) leaves the running one alone; a socket
// left by a server that ended is taken over.
TEST_F(OpcConcurrencyTest, ASecondServerLeavesTheFirstsSocketWorking) {
    setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    ASSERT_EQ(OpcInitialize({"{second-test}", "", "", "", "", ""}), 1);
    const std::string path = OpcGetSocketPath();
    EXPECT_EQ(path, m_folder.Path() + "{second-test}-" + std::to_string(geteuid()));
    EXPECT_FALSE(OpcServerRunning());
    {
        // What a server that died leaves: a bound socket file nobody listens on.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    EXPECT_FALSE(OpcServerRunning());
    COpcSocketServer first(m_callback.get(), path);
    ASSERT_TRUE(first.Start());
    COpcLineClient client;
    ASSERT_TRUE(client.Connect(path));
    EXPECT_TRUE(OpcServerRunning());

    COpcSocketServer second(m_callback.get(), path);
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.State(), OpcSocketState::InUse);
    second.Stop();
    EXPECT_EQ(client.Ask("branches", 5000).back(), "ok");
    COpcLineClient later;
    ASSERT_TRUE(later.Connect(path));
    EXPECT_EQ(later.Ask("read FT1.1通道瞬时流量", 5000).back(), "ok");
    EXPECT_EQ(first.State(), OpcSocketState::Serving);
    unsetenv("XDG_RUNTIME_DIR");
}

// The socket's folder must be the user's alone; tests run as root, so "someone else" is a
// folder handed to another user id.
TEST(SocketFolderTest, OnlyAFolderOfTheUsersAloneIsUsed) {
    struct Case {
        const char* why;
        void (*make)(const std::string& folder);
        FolderCheck expected;
        const char* name = "sockets";  // the folder, in a temporary folder
    };
    const Case cases[] = {
        {"missing: made owner-only", [](const std::string&) {}, FolderCheck::Ready},
        {"the user's, owner-only", [](const std::string& f) { mkdir(f.c_str(), 0700); },
         FolderCheck::Ready},
        {"readable by the group", [](const std::string& f) { mkdir(f.c_str(), 0750); },
         FolderCheck::Ready},
        {"another user's",
         [](const std::string& f) {
             mkdir(f.c_str(), 0700);
             (void)!chown(f.c_str(), geteuid() + 4321, getegid());
         },
         FolderCheck::OtherOwner},
        {"group-writable",
         [](const std::string& f) {
             mkdir(f.c_str(), 0700);
             chmod(f.c_str(), 0770);
         },
         FolderCheck::OpenToOthers},
        {"world-writable and sticky, as /tmp",
         [](const std::string& f) {
             mkdir(f.c_str(), 0700);
             chmod(f.c_str(), 01777);
         },
         FolderCheck::OpenToOthers},
        {"a file", [](const std::string& f) { WriteText(f, ""); }, FolderCheck::NotAFolder},
        {"a link to a folder of the user's",
         [](const std::string& f) {
             mkdir((f + "-real").c_str(), 0700);
             (void)!symlink((f + "-real").c_str(), f.c_str());
         },
         FolderCheck::SymbolicLink},
        {"a dangling link", [](const std::string& f) { (void)!symlink("gone", f.c_str()); },
         FolderCheck::SymbolicLink},
        {"missing, and so is its parent", [](const std::string&) {}, FolderCheck::NoParent,
         "gone/sockets"},
        {"missing, below a file", [](const std::string&) {}, FolderCheck::CannotCreate,
         "file/sockets"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        WriteText(temp.File("file"), "");
        const std::string folder = temp.File(c.name);
        c.make(folder);
        EXPECT_EQ(PreparePrivateFolder(folder), c.expected) << c.why;
        EXPECT_EQ(PreparePrivateFolder(folder + "/"), c.expected) << c.why;
        COpcSocketServer socket(nullptr, folder + "/opc");
        EXPECT_EQ(socket.Start(), c.expected == FolderCheck::Ready) << c.why;
        EXPECT_EQ(socket.State(), c.expected == FolderCheck::Ready ? OpcSocketState::Serving
                                                                   : OpcSocketState::FolderRefused)
            << c.why;
        socket.Stop();
        struct stat info {};
        if (c.expected == FolderCheck::Ready) {
            ASSERT_EQ(lstat(folder.c_str(), &info), 0) << c.why;
            EXPECT_EQ(info.st_mode & 022, 0u) << c.why;
        } else {
            EXPECT_NE(lstat((folder + "/opc").c_str(), &info), 0) << c.why;  // nothing made
        }
    }
    // Without a runtime folder the socket goes to a folder of the user's own, not into /tmp.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(OpcSocketFolder(), "/tmp/opc-servers-" + std::to_string(geteuid()) + "/");
}

}  // namespace
