// The chart's view of a segmented file: labels from its "Lable" segment, channel states
// through the document's channel table.
#include <gtest/gtest.h>

#include "SegTestSupport.h"
#include "charts/CQFileSource.h"
#include "datafile/CHistoryDoc.h"

namespace {

// Checks labels and channel states as a chart sees them, on sample files written to disk.
// OpenBoundSource opens a document, binds it to a data file object and wraps that in the chart's
// source, each owning the one before. Changes made through the source are then checked after a
// reopen or after a reload from the document.
constexpr uint32_t kStart = 1700000000;

std::unique_ptr<CQFileSource> OpenBoundSource(const std::string& path) {
    auto document = std::make_unique<CHistoryDoc>();
    if (!document->Open(path))
        return nullptr;
    auto file = std::make_unique<CQFile>();
    // release() gives the document to the data file object, which frees it from then on.
    file->LoadFromGrf(document.release());
    return std::make_unique<CQFileSource>(std::move(file));
}

TEST(SegmentedLabelSource, LabelsComeFromTheSegmentAndFollowNewOnes) {
    // History times are stored as local seconds, so UTC makes the times read equal those written.
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const std::string path = folder.File("labels.rdz");
    ASSERT_TRUE(
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kStart, 0, false)).Write(path));
    auto source = OpenBoundSource(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLabelCount(), 0) << "no segment, no labels";
    EXPECT_EQ(source->GetLabel(0).time, 0);

    ASSERT_TRUE(source->File().AddLabel(kStart + 20, "first"));
    // Both labels lie inside the span of 100 records 10 seconds apart, which ends at kStart + 990.
    // AddLabel refuses times outside it.
    ASSERT_TRUE(source->File().AddLabel(kStart + 500, "second label"));
    ASSERT_EQ(source->GetLabelCount(), 2);
    EXPECT_EQ(source->GetLabel(0).time, kStart + 20);
    EXPECT_EQ(source->GetLabel(0).text, "first");
    EXPECT_EQ(source->GetLabel(1).time, kStart + 500);
    EXPECT_EQ(source->GetLabel(1).text, "second label");
    EXPECT_EQ(source->GetLabel(2).text, "") << "past the last record";
    EXPECT_EQ(source->GetLabel(-1).text, "");

    // The first source goes before the file is opened again, so the count below comes from the
    // disk.
    source.reset();
    source = OpenBoundSource(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLabelCount(), 2) << "after reopening";
}

TEST(SegmentedLabelSource, ChannelStatesGoIntoTheDocumentsChannelTable) {
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const std::string path = folder.File("states.rdz");
    ASSERT_TRUE(
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kStart, 0, false)).Write(path));
    auto source = OpenBoundSource(path);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetChannelState(1), 1);
    source->SetChannelState(1, 0);
    // WriteHeader refills the channel records from the document. The hidden state survives only if
    // SetChannelState also put it in the document's table.
    EXPECT_TRUE(source->WriteHeader()) << "reloads from the document";
    EXPECT_EQ(source->GetChannelState(1), 0) << "a hidden channel stays hidden";
    source->SetChannelState(1, 1);
    EXPECT_TRUE(source->WriteHeader());
    EXPECT_EQ(source->GetChannelState(1), 1);
}

}  // namespace
