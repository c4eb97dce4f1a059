// One writer per file: a file that a data file object holds is neither opened, replaced by a
// save nor written by an upload from another object, in this process or another; an upload
// takes the place of an older file only when complete; reads of a file cut short under the
// mapping give no value instead of a fault.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"

namespace {

constexpr int kChannels = 2;
constexpr int kInterval = 10;

class OneWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        m_spec.channels = kChannels;
        m_spec.capacity = 4096;
        m_spec.records = 4096;
        m_spec.interval = kInterval;
        m_spec.labels = {{mkfixture::StartOf(m_spec) + kInterval, "mark"}};
        ASSERT_TRUE(mkfixture::WriteNativeFile(m_path, m_spec));
        m_bytes = ReadBytes(m_path);
        ASSERT_TRUE(m_shown.Open(m_path));
    }

    int64_t RecordTime(int r) const { return m_shown.GetStartTime() + int64_t{r} * kInterval; }

    // Nothing but the shown file and what the test names is left in the folder.
    void ExpectOnlyFiles(std::vector<std::string> names) const {
        names.push_back("shown.plr");
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                << "left behind: " << name;
        }
    }

    // The child's exit code: the bits of the writes that went through.
    static int InChildProcess(const std::function<int()>& attempt) {
        const pid_t child = fork();
        if (child == 0)
            _exit(attempt());
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder m_dir;
    const std::string m_path = m_dir.File("shown.plr");
    mkfixture::NativeSpec m_spec;
    std::vector<uint8_t> m_bytes;
    CQFile m_shown;
};

TEST_F(OneWriter, ASecondObjectCannotOpenAFileThatIsOpen) {
    CQFile second;
    EXPECT_FALSE(second.Open(m_path));
    float value = 0;
    EXPECT_TRUE(m_shown.GetValue(1, RecordTime(4000), &value, nullptr));
    char text[16];
    EXPECT_EQ(m_shown.GetLabel(0, text), RecordTime(1));
    m_shown.Close();
    EXPECT_EQ(ReadBytes(m_path), m_bytes);
    EXPECT_TRUE(second.Open(m_path)) << "the lock ends with the first object";
}

TEST_F(OneWriter, SaveAsOntoAFileThatIsOpenIsRefused) {
    TempProgramFolder program;
    CQFile acquired;
    std::strcpy(acquired.m_szModel, "RZK4JN7");
    acquired.m_nChannels = kChannels;
    acquired.m_nValueSize = 2;
    acquired.m_nCapacity = 10;
    acquired.m_nInterval = 1;
    ASSERT_TRUE(acquired.CreateTempFile());
    ASSERT_TRUE(acquired.WriteHeader());
    const uint8_t sample[2 * kChannels] = {1, 2, 3, 4};
    acquired.WriteSample(sample, 0);

    EXPECT_FALSE(acquired.SaveAs(m_path));
    EXPECT_EQ(ReadBytes(m_path), m_bytes);
    EXPECT_TRUE(m_shown.GetValue(0, RecordTime(4095), nullptr, nullptr));
    ExpectOnlyFiles({});
    m_shown.Close();
    EXPECT_TRUE(acquired.SaveAs(m_path));
}

TEST_F(OneWriter, AnUploadOntoAFileThatIsOpenIsRefused) {
    CQFile upload;
    EXPECT_FALSE(upload.Create(m_path));
    EXPECT_FALSE(upload.WriteHeaderToFile());
    EXPECT_EQ(ReadBytes(m_path), m_bytes);
    EXPECT_TRUE(m_shown.GetValue(0, RecordTime(4095), nullptr, nullptr));
    ExpectOnlyFiles({});
}

// The older file keeps every byte until the upload is complete; a view cannot open it while
// the upload runs, so it never maps what the upload is about to replace.
TEST_F(OneWriter, AnUploadReplacesAnOlderFileOnlyWhenCommitted) {
    m_shown.Close();
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "closed before the end");
        CQFile upload;
        ASSERT_TRUE(upload.Create(m_path));
        std::strcpy(upload.m_szModel, "RZK4JN7");
        upload.m_nChannels = 1;
        upload.m_nValueSize = 2;
        upload.m_nCapacity = 3;
        upload.m_nInterval = 1;
        ASSERT_TRUE(upload.WriteHeaderToFile());
        const uint16_t values[3] = {7, 8, 9};
        ASSERT_TRUE(upload.WriteRecords(values, sizeof values, 0));
        CQFile view;
        EXPECT_FALSE(view.Open(m_path));
        EXPECT_EQ(ReadBytes(m_path), m_bytes);
        if (commit) {
            ASSERT_TRUE(upload.Commit());
        }
        upload.Close();
        ExpectOnlyFiles({});
    }
    const std::vector<uint8_t> uploaded = ReadBytes(m_path);
    ASSERT_EQ(uploaded.size(), 1u * (2 * 3 + 160) + 1024) << "closed at the label area";
    EXPECT_EQ(uploaded[256 + 160 + 2], 8);
}

TEST_F(OneWriter, ASecondProcessCannotWriteAFileThatIsOpen) {
    const std::string path = m_path;
    const auto writes = [path] {
        int done = 0;
        if (CQFile view; view.Open(path))
            done |= 1;
        if (CQFile upload; upload.Create(path))
            done |= 2;
        return done;
    };
    EXPECT_EQ(InChildProcess(writes), 0);
    EXPECT_EQ(ReadBytes(m_path), m_bytes);
    m_shown.Close();
    EXPECT_EQ(InChildProcess(writes), 1 | 2) << "free once the first process let go";
}

// Another program cuts the file short under the mapping: what lies beyond the new end reads
// as no value and no label, in a worker thread (an export) as in the main thread, and the header
// can still be written.
TEST_F(OneWriter, AFileCutShortUnderTheMappingGivesNoValueInsteadOfAFault) {
    const uint64_t values = 256 + 160 * kChannels;
    ASSERT_EQ(truncate(m_path.c_str(), static_cast<off_t>(values + 2 * 100)), 0);
    bool workerRead = true;
    std::thread([&] {
        workerRead = m_shown.GetValue(1, RecordTime(4000), nullptr, nullptr);
    }).join();
    EXPECT_FALSE(workerRead) << "a page beyond the new end";
    // Values are read against the file size last seen, asked again only after a short while:
    // the cut part of the page that still holds the end reads as zeros until then.
    std::this_thread::sleep_for(MappedFile::kSizeRecheckInterval + std::chrono::milliseconds(5));
    EXPECT_TRUE(m_shown.GetValue(0, RecordTime(99), nullptr, nullptr));
    EXPECT_FALSE(m_shown.GetValue(0, RecordTime(100), nullptr, nullptr));
    EXPECT_FALSE(m_shown.GetValue(0, RecordTime(4095), nullptr, nullptr));
    EXPECT_FALSE(m_shown.GetValue(1, RecordTime(0), nullptr, nullptr));
    char text[16] = "x";
    EXPECT_EQ(m_shown.GetLabel(0, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(m_shown.WriteHeader());
}

}  // namespace
