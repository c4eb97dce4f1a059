// Real tavlo and Turnkey processes, each test in its own copy of the program folder and with
// its own runtime folder, so the fixed instance names never meet another test's.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "WaitFor.h"
#include "app/InstanceNames.h"
#include "platform/CInstanceLock.h"
#include "platform/Profile.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

class Instances : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavlo-inst-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_program = m_root + "/prog/";
        m_runtime = m_root + "/run";
        fs::create_directories(m_program + "Language");
        fs::create_directory(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        const fs::path dist = TAVLO_DIST_DIR;
        for (const char* file : {"tavlo", "Turnkey"})
            fs::copy_file(dist / file, m_program + file);
        for (const auto& entry : fs::directory_iterator(dist))  // libraries next to tavlo
            if (entry.path().extension() == ".so")
                fs::copy_file(entry.path(), m_program + entry.path().filename().string());
        fs::copy(dist / "Language", m_program + "Language");
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    void TearDown() override {
        for (pid_t pid : m_started) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        KillRestarted();
        fs::remove_all(m_root);
    }

    // The program the restart tool started is not our child: find it by its executable.
    void KillRestarted() const {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe == m_program + "tavlo")
                kill(static_cast<pid_t>(std::stol(entry.path().filename().string())), SIGKILL);
        }
    }

    pid_t Start(const std::string& program, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> args{m_program + program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        m_started.push_back(pid);
        return pid;
    }

    // The exit status once the process has ended, -1 when it is still running.
    int WaitExit(pid_t pid) {
        int status = -1;
        bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended)
            return -1;
        std::erase(m_started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    std::string ReadOnlyFile(const std::string& name) {
        std::string path = m_root + "/" + name;
        std::ofstream(path) << "data";
        fs::permissions(path, fs::perms::owner_read);
        return path;
    }
    // Opening a known data file gives it its write bit back: what an instance opened shows
    // on disk.
    static bool Opened(const std::string& path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
    static bool WaitOpened(const std::string& path) {
        return WaitFor([&] { return Opened(path); });
    }

    std::string Config() const { return m_program + "Config.ini"; }

    // Starts the first instance and waits until it has opened its file: it is then listening.
    pid_t StartFirst() {
        const std::string ready = ReadOnlyFile("ready.plr");
        pid_t pid = Start("tavlo", {ready});
        EXPECT_TRUE(WaitOpened(ready));
        return pid;
    }

    std::string m_root;
    std::string m_program;
    std::string m_runtime;
    std::vector<pid_t> m_started;
};

TEST_F(Instances, SecondStartHandsItsFileToTheRunningInstanceAndEnds) {
    pid_t first = StartFirst();
    const std::string handed = ReadOnlyFile("handed over.plr");

    EXPECT_EQ(WaitExit(Start("tavlo", {handed})), 0);
    EXPECT_EQ(ReadProfileString("FileSetting", "LastDir", "", Config()), handed);
    EXPECT_TRUE(WaitOpened(handed));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // the first one runs on
}

TEST_F(Instances, SecondStartWithoutFileMakesTheRunningInstanceReopenLastDir) {
    StartFirst();
    const std::string last = ReadOnlyFile("last.plr");
    ASSERT_TRUE(WritePrivateProfileString("FileSetting", "LastDir", last, Config()));

    EXPECT_EQ(WaitExit(Start("tavlo")), 0);
    EXPECT_TRUE(WaitOpened(last));
}

TEST_F(Instances, LanguageOutsideTheRangeStartsInSimplifiedChinese) {
    fs::remove(m_program + "Language/english.so");
    fs::remove(m_program + "Language/TradChinese.so");
    for (const char* stored : {"3", "-1"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(WritePrivateProfileString("LanguageSetting", "Language", stored, Config()));
        const std::string file = ReadOnlyFile(std::string("lang") + stored + ".plr");
        pid_t pid = Start("tavlo", {file});
        EXPECT_TRUE(WaitOpened(file));
        kill(pid, SIGKILL);
        WaitExit(pid);
    }
}

TEST_F(Instances, MissingLanguageLibraryEndsTheProgramBeforeAnythingOpens) {
    fs::remove(m_program + "Language/english.so");
    ASSERT_TRUE(WritePrivateProfileString("LanguageSetting", "Language", "1", Config()));
    const std::string file = ReadOnlyFile("never.plr");
    EXPECT_EQ(WaitExit(Start("tavlo", {file})), 0);
    EXPECT_FALSE(Opened(file));
}

TEST_F(Instances, RestartToolWaitsForTheRunningInstanceThenStartsTheProgram) {
    CInstanceLock running(InstanceLockPath());  // stands for the instance that is ending
    ASSERT_EQ(running.TryLock(), CInstanceLock::Result::Taken);
    pid_t turnkey = Start("Turnkey");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(waitpid(turnkey, nullptr, WNOHANG), 0);  // still waiting

    running.Unlock();
    EXPECT_EQ(WaitExit(turnkey), 0);
    // The program it started listens for hand-overs now; hand it a file to see it answer.
    EXPECT_TRUE(WaitFor([] { return fs::exists(HandOverSocketPath()); }));
    const std::string file = ReadOnlyFile("after restart.plr");
    EXPECT_EQ(WaitExit(Start("tavlo", {file})), 0);
    EXPECT_TRUE(WaitOpened(file));
}

}  // namespace
