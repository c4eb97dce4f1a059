// Labels of native files and of the "Lable" segment of segmented files.
#include "reports/CLabelBook.h"

#include <gtest/gtest.h>

#include "ReportFixtures.h"
#include "SegTestSupport.h"
#include "TempFolder.h"
#include "datafile/CHistoryDoc.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr uint32_t kSegStart = 1700000000;
// Eight GBK characters (16 bytes): a 15-byte field keeps seven of them.
const std::string kSixteenBytes =
    "\xCE\xC2\xB6\xC8\xD1\xB9\xC1\xA6\xC1\xF7\xC1\xBF\xD2\xBA\xCE\xBB";

std::vector<std::string> Texts(const CLabelBook& book) {
    std::vector<std::string> texts;
    for (int k = 0; k < book.Count(); ++k)
        texts.push_back(book.Get(k).text);
    return texts;
}

std::unique_ptr<CQFile> OpenSegmented(const std::string& path) {
    auto document = std::make_unique<CHistoryDoc>();
    if (!document->Open(path))
        return nullptr;
    auto file = std::make_unique<CQFile>();
    file->LoadFromGrf(document.release());
    return file;
}

// The same steps on both kinds of file: labels in the order of adding, names cut whole.
void ExpectBookBehaviour(CQFile& file) {
    CLabelBook book(file);
    const int64_t start = file.GetStartTime();
    ASSERT_EQ(book.Count(), 0);
    EXPECT_EQ(book.Add(start + 500, "late"), 0u);
    EXPECT_EQ(book.Add(start + 20, kSixteenBytes), 0u);
    EXPECT_EQ(book.Add(start + 100, "mid"), 0u);
    EXPECT_EQ(book.Add(start - 1, "before"), reportid::kLabelAddFailed);
    EXPECT_EQ(book.Add(file.GetEndTime() + 1, "after"), reportid::kLabelAddFailed);
    EXPECT_EQ(Texts(book), (std::vector<std::string>{"late", kSixteenBytes.substr(0, 14), "mid"}));
    EXPECT_EQ(book.Get(0).time, start + 500) << "the order of adding, not of time";

    EXPECT_EQ(book.Rename(2, "renamed"), 0u);
    EXPECT_EQ(book.Rename(3, "none"), reportid::kLabelChangeFailed);
    EXPECT_EQ(book.Delete(0), 0u);
    EXPECT_EQ(book.Delete(5), reportid::kLabelChangeFailed);
    EXPECT_EQ(Texts(book), (std::vector<std::string>{kSixteenBytes.substr(0, 14), "renamed"}));
    EXPECT_EQ(book.DeleteAll(), 0u);
    EXPECT_EQ(book.Count(), 0);
}

// Where an edited row's name goes after a deletion: nowhere when its label was deleted, to its
// own label otherwise, also when the deletion was refused or stopped part-way.
TEST(LabelBook, IndexAfterDeletion) {
    const struct {
        const char* why;
        int k, first, count, expected;
    } cases[] = {
        {"before the deleted label", 0, 1, 1, 0},
        {"the deleted label itself", 1, 1, 1, -1},
        {"after the deleted label", 2, 1, 1, 1},
        {"the refused delete of the label itself", 1, 1, 0, 1},
        {"after a refused delete", 2, 1, 0, 2},
        {"Delete All stopped after two: one deleted", 1, 0, 2, -1},
        {"Delete All stopped after two: the first kept", 2, 0, 2, 0},
        {"Delete All stopped after two: the last kept", 4, 0, 2, 2},
        {"Delete All refused at once", 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLabelBook::IndexAfterDeletion(c.k, c.first, c.count), c.expected) << c.why;
}

TEST(LabelBook, NativeFile) {
    TempFolder folder;
    mkfixture::NativeSpec spec = ExactSpec(2, 100, 10);
    ASSERT_TRUE(WriteExactFile(folder.File("labels.plr"), spec, {}));
    auto file = OpenNative(folder.File("labels.plr"));
    ASSERT_NE(file, nullptr);
    ExpectBookBehaviour(*file);

    CLabelBook book(*file);
    for (int k = 0; k < CQFile::kMaxLabels; ++k)
        ASSERT_EQ(book.Add(file->GetStartTime(), "x"), 0u);
    EXPECT_EQ(book.Add(file->GetStartTime(), "one too many"), reportid::kLabelAddFailed);
}

TEST(LabelBook, SegmentedFileWithoutLabels) {
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const std::string path = folder.File("empty.rdz");
    ASSERT_TRUE(
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kSegStart, 0, false)).Write(path));
    auto file = OpenSegmented(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLabelCount(), 0);
    ExpectBookBehaviour(*file);
}

// The generated file's labels come before the segments the document adds when it opens: the
// segment can no longer grow or shrink. Deleting stops at the refusal instead of looping.
TEST(LabelBook, ASegmentOthersFollowRefusesToChangeSize) {
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const std::string path = folder.File("blocked.rdz");
    ASSERT_TRUE(
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kSegStart, 2, false)).Write(path));
    auto file = OpenSegmented(path);
    ASSERT_NE(file, nullptr);
    CLabelBook book(*file);
    ASSERT_EQ(book.Count(), 2);
    EXPECT_EQ(book.DeleteAll(), reportid::kLabelSegmentBlocked);
    EXPECT_EQ(book.Delete(1), reportid::kLabelSegmentBlocked);
    EXPECT_EQ(book.Add(file->GetStartTime(), "new"), reportid::kLabelSegmentBlocked);
    EXPECT_EQ(book.Count(), 2);
    EXPECT_EQ(book.Rename(1, kSixteenBytes), 0u) << "a rename stays in place";
    file.reset();
    file = OpenSegmented(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CLabelBook(*file).Get(1).text, kSixteenBytes.substr(0, 14));
}

}  // namespace
