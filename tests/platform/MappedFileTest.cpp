#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/AtomicFile.h"
#include "platform/MappedFile.h"
#include "platform/SharedLibrary.h"
#include "platform/WriterLock.h"

TEST(MappedFile, MapsExactlyAndGrowsThroughTheFile) {
    TempFolder dir;
    const std::string path = dir.File("data.bin");
    WriteText(path, "0123456789");
    MappedFile file;
    ASSERT_TRUE(file.Open(path, true));
    EXPECT_FALSE(file.Map(11));  // longer than the file
    ASSERT_TRUE(file.Map(4));
    EXPECT_EQ(file.MappedLength(), 4u);
    EXPECT_EQ(std::memcmp(file.Data(), "0123", 4), 0);
    file.Data()[0] = 'X';
    ASSERT_TRUE(file.WriteAt(10, "ABCDEF", 6));
    EXPECT_EQ(file.FileSize(), 16u);
    ASSERT_TRUE(file.Map());
    EXPECT_EQ(file.MappedLength(), 16u);
    EXPECT_EQ(std::memcmp(file.Data() + 10, "ABCDEF", 6), 0);
    ASSERT_TRUE(file.SetFileSize(8));
    file.Close();
    EXPECT_EQ(ReadText(path), "X1234567");
}

// A file grown by a size change alone has holes: the first write into one through the mapping
// on a full disk would end the process.
TEST(MappedFile, AllocateReservesEveryBlock) {
    TempFolder dir;
    const std::string path = dir.File("reserved.bin");
    MappedFile file;
    ASSERT_TRUE(file.Open(path, true, true));
    ASSERT_TRUE(file.Allocate(1 << 20));
    EXPECT_EQ(file.FileSize(), 1u << 20);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_GE(static_cast<uint64_t>(info.st_blocks) * 512, 1u << 20);
    ASSERT_TRUE(file.Map());
    EXPECT_EQ(file.Data()[(1 << 20) - 1], 0);
    EXPECT_FALSE(file.Allocate(0));
}

TEST(MappedFile, ReadOnlyRefusesWritesAndMissingFilesFail) {
    TempFolder dir;
    MappedFile file;
    EXPECT_FALSE(file.Open(dir.File("missing"), false));
    WriteText(dir.File("ro"), "abc");
    ASSERT_TRUE(file.Open(dir.File("ro"), false));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_FALSE(file.SetFileSize(0));
    ASSERT_TRUE(file.Map());
    EXPECT_EQ(file.Data()[2], 'c');
}

// The lock belongs to the open file: a second writable open of the same file fails in the
// same process too, while readers pass; closing the writer ends the lock.
TEST(WriterLock, OneWriterPerFile) {
    TempFolder dir;
    const std::string path = dir.File("held.bin");
    WriteText(path, "0123456789");
    WriterLock guard;
    EXPECT_TRUE(guard.Acquire(dir.File("missing"))) << "a missing file has nothing to guard";
    EXPECT_FALSE(WriterLock::IsHeld(path));
    {
        MappedFile writer;
        ASSERT_TRUE(writer.Open(path, true));
        EXPECT_TRUE(WriterLock::IsHeld(path));
        MappedFile second;
        EXPECT_FALSE(second.Open(path, true));
        EXPECT_EQ(errno, EWOULDBLOCK);
        EXPECT_TRUE(second.Open(path, false)) << "readers take no lock";
        EXPECT_FALSE(guard.Acquire(path));
    }
    EXPECT_FALSE(WriterLock::IsHeld(path));
    ASSERT_TRUE(guard.Acquire(path));
    MappedFile writer;
    EXPECT_FALSE(writer.Open(path, true));
    guard.Release();
    EXPECT_TRUE(writer.Open(path, true));
}

// A file cut short by another program under the mapping: the cut part is no longer covered,
// so callers that ask first never touch a page beyond the end.
TEST(MappedFile, CoversOnlyWhatTheFileOnDiskStillHolds) {
    TempFolder dir;
    const std::string path = dir.File("cut.bin");
    WriteText(path, std::string(3 * 4096, 'x'));
    MappedFile file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_TRUE(file.Map());
    EXPECT_TRUE(file.Covers(2 * 4096, 4096));
    EXPECT_FALSE(file.Covers(2 * 4096, 4097)) << "beyond the mapping";
    ASSERT_EQ(truncate(path.c_str(), 4096 + 10), 0);
    EXPECT_TRUE(file.Covers(4096, 10));
    EXPECT_FALSE(file.Covers(4096, 11));
    EXPECT_FALSE(file.Covers(2 * 4096, 1));
    EXPECT_EQ(file.MappedLength(), 3u * 4096) << "the mapping itself is unchanged";
}

// Reads of values take the cheap way (ReadAt): a page that another program's cut left wholly
// beyond the end gives false instead of a fault, whichever thread reads it, and the file is
// read on as before. Each thread reads its own mapping, so that each meets the fault itself
// instead of a size already asked again by the other.
TEST(MappedFile, ReadAtGivesFalseForPagesCutOffInAnyThread) {
    TempFolder dir;
    const std::string path = dir.File("cut.bin");
    std::string bytes(3 * 4096, 'x');
    bytes.replace(4096, 4, "kept");
    WriteText(path, bytes);
    MappedFile mainView;
    MappedFile workerView;
    for (MappedFile* view : {&mainView, &workerView})
        ASSERT_TRUE(view->Open(path, false) && view->Map());
    char got[4] = {};
    EXPECT_TRUE(mainView.ReadAt(2 * 4096, got, 4));
    EXPECT_FALSE(mainView.ReadAt(3 * 4096 - 2, got, 4)) << "beyond the mapping";
    ASSERT_EQ(truncate(path.c_str(), 4096 + 10), 0);

    bool workerRead = true;
    std::thread worker([&] { workerRead = workerView.ReadAt(2 * 4096, got, 4); });
    worker.join();
    EXPECT_FALSE(workerRead);
    EXPECT_FALSE(mainView.ReadAt(2 * 4096 + 100, got, 4));
    for (MappedFile* view : {&mainView, &workerView}) {
        ASSERT_TRUE(view->ReadAt(4096, got, 4)) << "the page still in the file";
        EXPECT_EQ(std::string(got, 4), "kept");
        EXPECT_FALSE(view->ReadAt(4096 + 10, got, 1)) << "the size was asked again after the fault";
    }
}

// A run of values is read under one check: elements a stride apart come out packed, and a
// run reaching past the mapping or into a page cut off the file gives false as a whole while
// its elements before the cut still read one by one.
TEST(MappedFile, ReadStridedPacksARunAndRefusesOneReachingACut) {
    TempFolder dir;
    const std::string path = dir.File("run.bin");
    std::string bytes(3 * 4096, '.');
    for (size_t i = 0; i < bytes.size(); i += 5)
        bytes[i] = static_cast<char>('a' + i / 5 % 26);
    WriteText(path, bytes);
    MappedFile file;
    ASSERT_TRUE(file.Open(path, false) && file.Map());
    char got[8] = {};
    ASSERT_TRUE(file.ReadStrided(5, 5, 1, 4, got));
    EXPECT_EQ(std::string(got, 4), "bcde");
    ASSERT_TRUE(file.ReadStrided(0, 2, 2, 3, got)) << "adjacent elements";
    EXPECT_EQ(std::string(got, 6), bytes.substr(0, 6));
    EXPECT_TRUE(file.ReadStrided(3 * 4096 - 1, 5, 1, 1, got)) << "the last byte";
    EXPECT_FALSE(file.ReadStrided(3 * 4096 - 6, 5, 2, 2, got)) << "the last element beyond";
    EXPECT_FALSE(file.ReadStrided(0, 1, 2, 1, got)) << "elements overlapping";
    EXPECT_FALSE(file.ReadStrided(0, SIZE_MAX / 2, 1, 3, got)) << "a span that overflows";
    ASSERT_EQ(truncate(path.c_str(), 4096 + 10), 0);
    std::vector<char> run(1000);
    EXPECT_FALSE(file.ReadStrided(4096 - 10, 5, 1, run.size(), run.data()))
        << "a run into the cut page";
    EXPECT_TRUE(file.ReadAt(4096 - 10, got, 1)) << "its first element";
}

// A cut within the last page faults nowhere (the page is still there, zero beyond the end),
// so only the size asked again shows it: at most kSizeRecheckInterval after the cut.
TEST(MappedFile, ReadAtRefusesTheCutPartOfTheLastPageOnceTheSizeIsAskedAgain) {
    TempFolder dir;
    const std::string path = dir.File("cut.bin");
    WriteText(path, std::string(4096, 'x'));
    MappedFile file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_TRUE(file.Map());
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    std::this_thread::sleep_for(MappedFile::kSizeRecheckInterval + std::chrono::milliseconds(5));
    char got = 0;
    EXPECT_FALSE(file.ReadAt(100, &got, 1));
    EXPECT_FALSE(file.ReadAt(96, &got, 5));
    ASSERT_TRUE(file.ReadAt(99, &got, 1));
    EXPECT_EQ(got, 'x');
}

// The guard serves ReadAt alone: any other access to a page beyond the end still ends the
// process as it did before, so a real fault is never swallowed.
TEST(MappedFileDeathTest, AFaultOutsideAGuardedReadStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder dir;
    const std::string path = dir.File("cut.bin");
    WriteText(path, std::string(2 * 4096, 'x'));
    MappedFile file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_TRUE(file.Map());
    ASSERT_EQ(truncate(path.c_str(), 10), 0);
    const auto touchBeyondTheEnd = [&file] {
        char got = 0;
        if (!file.ReadAt(4096, &got, 1))  // guarded: refused, the process lives on
            std::printf("%d\n", *static_cast<volatile uint8_t*>(file.Data() + 4096));
    };
    EXPECT_DEATH(touchBeyondTheEnd(), "");
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    TempFolder dir;
    const std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "one"));
    ASSERT_TRUE(WriteFileAtomically(path, "two"));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text, "two");
    EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/folder"), "x"));
}

TEST(SharedLibrary, LoadsFindsAndReportsErrors) {
    SharedLibrary lib;
    EXPECT_FALSE(lib.Load("/nonexistent/lib.so"));
    EXPECT_FALSE(lib.Error().empty());
    ASSERT_TRUE(lib.Load("libm.so.6"));
    EXPECT_NE(lib.Symbol("cos"), nullptr);
    EXPECT_EQ(lib.Symbol("no_such_symbol_here"), nullptr);
    lib.Unload();
    EXPECT_FALSE(lib.IsLoaded());
}
