// The single-instance lock on real files and folders, two holders in one process: a flock
// belongs to the open file, so a second open meets the first one's lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/CInstanceLock.h"

namespace fs = std::filesystem;

namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    const std::string path = folder.File("lock");
    CInstanceLock first(path);
    CInstanceLock second(path);
    ASSERT_EQ(first.TryLock(), CInstanceLock::Result::Taken);
    EXPECT_EQ(second.TryLock(), CInstanceLock::Result::Held);
    EXPECT_FALSE(second.WaitLock(150));

    std::thread release([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first.Unlock();
    });
    EXPECT_TRUE(second.WaitLock(5000));
    release.join();
    EXPECT_EQ(first.TryLock(), CInstanceLock::Result::Held);

    CInstanceLock nowhere(folder.File("no/such/folder/lock"));
    EXPECT_EQ(nowhere.TryLock(), CInstanceLock::Result::Failed);
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A folder's lock is met by every path to the folder, from any working folder, and leaves
// nothing in it; the folders inside it, other folders and a lock file on its name are not
// concerned.
TEST(InstanceLock, AFolderIsLockedAsAWholeAndNothingIsWrittenIntoIt) {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string bare = folder.Path().substr(0, folder.Path().size() - 1);
    const std::string relative = "../" + fs::path(bare).filename().string() + "/";
    ASSERT_EQ(mkdir(folder.File("inner").c_str(), 0700), 0);
    WriteText(folder.File("Pellaton.lock"), "");  // what an older version left behind
    ASSERT_EQ(chmod(folder.File("Pellaton.lock").c_str(), 0600), 0);
    WriteText(elsewhere.File("file"), "");
    ASSERT_EQ(symlink(bare.c_str(), elsewhere.File("link").c_str()), 0);
    const auto before = Entries(folder.Path());

    CInstanceLock held(folder.Path(), CInstanceLock::On::Folder);
    ASSERT_EQ(held.TryLock(), CInstanceLock::Result::Taken);
    using On = CInstanceLock::On;
    using Result = CInstanceLock::Result;
    struct Case {
        const char* why;
        std::string path;
        On on;
        Result expected;
    };
    const Case cases[] = {
        {"the same folder again", folder.Path(), On::Folder, Result::Held},
        {"without its trailing slash", bare, On::Folder, Result::Held},
        {"through a symbolic link", elsewhere.File("link"), On::Folder, Result::Held},
        {"named from another working folder", relative, On::Folder, Result::Held},
        {"the lock file left in it", folder.File("Pellaton.lock"), On::File, Result::Taken},
        {"a folder inside it", folder.File("inner"), On::Folder, Result::Taken},
        {"another folder", elsewhere.Path(), On::Folder, Result::Taken},
        {"a file, no folder", elsewhere.File("file"), On::Folder, Result::Failed},
        {"a missing folder", elsewhere.File("missing"), On::Folder, Result::Failed},
        {"a lock file where a folder is", folder.File("inner"), On::File, Result::Failed},
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(elsewhere.Path());
    for (const Case& c : cases) {
        CInstanceLock lock(c.path, c.on);
        EXPECT_EQ(lock.TryLock(), c.expected) << c.why;
    }
    fs::current_path(cwd);
    EXPECT_EQ(Entries(folder.Path()), before);

    held.Unlock();
    CInstanceLock after(folder.Path(), CInstanceLock::On::Folder);
    EXPECT_EQ(after.TryLock(), CInstanceLock::Result::Taken);
}

}  // namespace
