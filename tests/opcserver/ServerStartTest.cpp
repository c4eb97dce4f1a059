// Real Pellaton processes in a copy of the program folder, started by root and by another user
// (setpriv), each with a runtime folder of its own, so that only the program folder's lock can
// keep two servers apart. The copy's serial line leads nowhere: no real port is touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WaitFor.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUser = 4242;  // another user, not root

struct Server {
    pid_t pid = -1;
    std::string runtime;  // its own runtime folder, where its socket appears when it serves
};

class ServerStart : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(chmod(m_root.Path().c_str(), 0755), 0);
        fs::create_directories(m_program + "ports");
        fs::copy_file(TAVLO_DIST_DIR "Pellaton", m_program + "Pellaton");
        fs::create_symlink("missing", m_program + "ports/COM1");
        for (const char* folder : {"a", "b"})
            fs::create_directory(m_root.File(folder));
    }

    void TearDown() override {
        for (const Server& server : m_started) {
            kill(server.pid, SIGKILL);
            waitpid(server.pid, nullptr, 0);
        }
    }

    // Starts the program of the copy from the working folder `cwd` (in the test's folder).
    Server Start(bool asUser, const char* cwd) {
        Server server;
        server.runtime = m_root.File("run" + std::to_string(++m_starts));
        fs::create_directory(server.runtime);
        chmod(server.runtime.c_str(), 0700);
        const uid_t uid = asUser ? kUser : 0;
        EXPECT_EQ(chown(server.runtime.c_str(), uid, uid), 0);
        std::vector<std::string> args;
        if (asUser) {
            const std::string id = std::to_string(kUser);
            args = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
        }
        args.push_back(m_program + "Pellaton");
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",         "TZ=UTC",
            "XDG_RUNTIME_DIR=" + server.runtime, "HOME=" + server.runtime,
            "XDG_DATA_HOME=" + server.runtime,   "XDG_CONFIG_HOME=" + server.runtime,
            "XDG_CACHE_HOME=" + server.runtime};
        for (char** var = environ; *var != nullptr; ++var)
            if (std::string(*var).rfind("PATH=", 0) == 0)
                env.emplace_back(*var);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_root.File(cwd).c_str());
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        EXPECT_EQ(posix_spawnp(&server.pid, argv[0], &actions, nullptr, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        m_started.push_back(server);
        return server;
    }

    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    // Whether the server's socket is there: it serves clients.
    static bool Serves(const Server& server) {
        for (const auto& entry : fs::directory_iterator(server.runtime))
            if (entry.is_socket())
                return true;
        return false;
    }

    // Waits until the program's main thread waits in an event loop: its window's, when it
    // started, or the loop of the box that says why it did not.
    static bool WaitDecided(const Server& server) {
        const std::string syscall = "/proc/" + std::to_string(server.pid) + "/syscall";
        return WaitFor([&syscall] {
            std::ifstream in(syscall);
            long number = -1;
            in >> number;
            return number == 7 || number == 271;  // poll, ppoll
        });
    }

    // Ends the program as a logout does; its exit status, -1 when it does not end.
    int Stop(const Server& server) {
        kill(server.pid, SIGTERM);
        int status = 0;
        const bool ended =
            WaitFor([&] { return waitpid(server.pid, &status, WNOHANG) == server.pid; });
        if (!ended)
            return -1;
        std::erase_if(m_started, [&](const Server& s) { return s.pid == server.pid; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    // Makes the lock file that a server of an earlier version, run by root, left behind.
    void LeaveRootsLockFile() const {
        const std::string path = m_program + "Pellaton.lock";
        WriteText(path, "");
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    }

    TempFolder m_root;
    std::string m_program = m_root.File("prog/");
    std::vector<Server> m_started;  // not yet ended
    int m_starts = 0;
};

// Only a running server of the same program folder stops a start: not what an earlier server
// left in the folder, nor a folder the user may not write, nor one the user may not read (whose
// lock cannot be taken). A second start, whoever makes it
// and from whatever working folder, leaves the running server alone and ends on SIGTERM.
TEST_F(ServerStart, NothingButARunningServerOfTheFolderStopsAStart) {
    struct Case {
        const char* why;
        std::function<void()> prepare;
        bool rootServerRuns;
        bool asUser;
        bool serves;
    };
    const Case cases[] = {
        {"root's lock file left in the user's own folder",
         [this] {
             LeaveRootsLockFile();
             ASSERT_EQ(chown(m_program.c_str(), kUser, kUser), 0);
         },
         false, true, true},
        {"root's lock file left in a folder all may write",
         [this] {
             LeaveRootsLockFile();
             ASSERT_EQ(chmod(m_program.c_str(), 01777), 0);
         },
         false, true, true},
        {"an install of root's the user cannot write", [] {}, false, true, true},
        {"an install of root's the user may enter but not read",
         [this] { ASSERT_EQ(chmod(m_program.c_str(), 0711), 0); }, false, true, true},
        {"root's server of the folder runs", [] {}, true, true, false},
        {"root's server runs, the second started by root", [] {}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(chown(m_program.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(m_program.c_str(), 0755), 0);
        fs::remove(m_program + "Pellaton.lock");
        c.prepare();
        Server first;
        if (c.rootServerRuns) {
            first = Start(false, "a");
            ASSERT_TRUE(WaitFor([&] { return Serves(first); }));
        }
        const Server second = Start(c.asUser, "b");
        if (c.serves) {
            EXPECT_TRUE(WaitFor([&] { return Serves(second); }));
        } else {
            ASSERT_TRUE(WaitDecided(second));
            EXPECT_FALSE(Serves(second));
        }
        if (c.rootServerRuns) {
            EXPECT_TRUE(Serves(first));
        }
        EXPECT_EQ(Stop(second), 0);
        if (c.rootServerRuns) {
            EXPECT_EQ(Stop(first), 0);
        }
    }
}

// Servers started at the same moment by root and by another user: one of them serves, the
// others say so and end on SIGTERM.
TEST_F(ServerStart, SimultaneousStartsLeaveOneServer) {
    std::vector<Server> servers;
    for (int i = 0; i < 10; ++i)
        servers.push_back(Start(i % 2 == 0, i < 5 ? "a" : "b"));
    auto serving = [&servers] { return std::count_if(servers.begin(), servers.end(), Serves); };
    EXPECT_TRUE(WaitFor([&] { return serving() > 0; }));
    for (const Server& server : servers)
        ASSERT_TRUE(WaitDecided(server));
    EXPECT_EQ(serving(), 1);
    for (const Server& server : servers)
        EXPECT_EQ(Stop(server), 0);
}

}  // namespace
