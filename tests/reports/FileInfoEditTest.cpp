// The file information edit: checks, page changes, defaults and the write-back into native
// and segmented files.
#include "reports/CFileInfoEdit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "ReportFixtures.h"
#include "SegTestSupport.h"
#include "TempFolder.h"
#include "datafile/CHistoryDoc.h"
#include "reports/ReportTextIds.h"

namespace {

// Forty bytes, longer than either kind of file keeps for a tag. The tail is ten two-byte GBK
// characters, so the native cut at 30 leaves twenty T's and five whole characters, while the
// segmented cut at 15 falls among the T's.
const std::string kFortyBytes = std::string(20, 'T') + std::string(20, '\xB0');
// A native file keeps this unit whole; a segmented one keeps its first seven bytes, abcdefg.
const std::string kTwelveBytes = "abcdefghijkl";

struct NativeInfo : testing::Test {
    NativeInfo() {
        // Six channels with 2, 4 and 5 switched off leave 0, 1 and 3 in use. The gaps lie both
        // inside the list and at its end, so paging has to skip as well as wrap.
        spec = ExactSpec(6, 10, 10);
        spec.channel[2].state = kChannelOff;
        spec.channel[4].state = kChannelOff;
        spec.channel[5].state = kChannelOff;
        // A distinctive total, so that a write-back which disturbed it would show after reopening.
        spec.channel[3].total = 123456789;
        path = folder.File("info.plr");
        EXPECT_TRUE(WriteExactFile(path, spec, {}));
        file = OpenNative(path);
        EXPECT_NE(file, nullptr);
    }
    TempFolder folder;
    mkfixture::NativeSpec spec;
    std::string path;
    std::unique_ptr<CQFile> file;
};

TEST(FileInfoCheck, RangesPenWidthAndRingCount) {
    struct Case {
        const char* name;
        int yMode;
        float low, high;
        int penWidth, ringCount;
        uint32_t expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // An expected 0 means accepted. The 0 to 100 limit binds in mode 0 but not in mode 1, where
    // -500 to 800 passes. Equal limits are refused as a wrong range, while infinite or NaN limits,
    // pen widths outside 1 to 255 and a grid count of 0 share the out-of-range message.
    const Case cases[] = {
        {"percent 0 .. 100", 0, 0.0f, 100.0f, 1, 10, 0},
        {"percent above 100", 0, 0.0f, 100.5f, 1, 10, reportid::kPercentRange},
        {"percent below 0", 0, -1.0f, 50.0f, 1, 10, reportid::kPercentRange},
        {"values beyond 100", 1, -500.0f, 800.0f, 1, 10, 0},
        {"low equal to high", 1, 5.0f, 5.0f, 1, 10, reportid::kYRangeWrong},
        {"an infinite limit", 1, 0.0f, inf, 1, 10, reportid::kValueOutOfRange},
        {"a missing limit", 1, std::nanf(""), 1.0f, 1, 10, reportid::kValueOutOfRange},
        {"pen width 0", 1, 0.0f, 1.0f, 0, 10, reportid::kValueOutOfRange},
        {"pen width beyond a byte", 1, 0.0f, 1.0f, 256, 10, reportid::kValueOutOfRange},
        {"pen width 255", 1, 0.0f, 1.0f, 255, 10, 0},
        {"round-chart grid count 0", 1, 0.0f, 1.0f, 1, 0, reportid::kValueOutOfRange},
    };
    for (const Case& c : cases) {
        // Fields not set here keep their defaults, which must pass the check themselves, or the
        // rows that expect 0 would fail.
        FileInfoDisplay d;
        d.yMode = c.yMode;
        d.yLow = c.low;
        d.yHigh = c.high;
        d.ringCount = c.ringCount;
        FileInfoChannel page;
        page.penWidth = c.penWidth;
        EXPECT_EQ(CFileInfoEdit::Check(d, page), c.expected) << c.name;
    }
}

TEST_F(NativeInfo, PagesSkipSwitchedOffChannels) {
    CFileInfoEdit edit(*file);
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) {
        // The page handed over is stored for the channel being left before the next one is shown.
        // Handing back Page() unchanged therefore pages without editing.
        edit.NextChannel(edit.Page());
        next.push_back(edit.Current());
    }
    EXPECT_EQ(next, (std::vector<int>{1, 3, 0, 1}));
    std::vector<int> previous;
    for (int i = 0; i < 4; ++i) {
        edit.PrevChannel(edit.Page());
        previous.push_back(edit.Current());
    }
    // Stepping back from 0 lands on 5, the last channel by number, although it is switched off.
    // From there 4 is skipped to reach 3, and 2 is skipped to reach 1.
    EXPECT_EQ(previous, (std::vector<int>{0, 5, 3, 1})) << "from 0 to the last, never -1";
}

TEST_F(NativeInfo, WritesBackWhatItEditsAndKeepsTotals) {
    CFileInfoEdit edit(*file);
    edit.NextChannel(edit.Page());  // channel 1
    FileInfoChannel page = edit.Page();
    page.tag = kFortyBytes;
    page.unit = kTwelveBytes;
    page.colour = 0x00123456;
    page.penWidth = 4;
    page.state = kChannelHidden;
    // The edits made so far live in the local copy; this call stores them under channel 1. Channel
    // 2 is off, so the page shown next is 3.
    edit.NextChannel(page);  // channel 3, channel 1 stored
    EXPECT_EQ(edit.Current(), 3);
    // Grid counts out of range are not refused but brought to the nearest limit: 0 comes back as 1
    // and 500 as 100.
    edit.display.xGrids = 0;
    edit.display.yGrids = 500;
    edit.alias = kFortyBytes;
    // The page on show has not been stored by a page change yet, so Apply takes it as an argument.
    // Apply updates the file object, and WriteHeader then puts the result on disk.
    ASSERT_TRUE(edit.Apply(edit.Page()));
    ASSERT_TRUE(file->WriteHeader());
    file.reset();

    // A fresh object reads the values from disk, so the checks below cannot be met by what was
    // left in memory.
    file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetChannelName(1), kFortyBytes.substr(0, 30));
    EXPECT_EQ(std::string(file->m_Chnl[1].szUnit), kTwelveBytes);
    EXPECT_EQ(file->m_Chnl[1].clrChnl, 0x00123456u);
    EXPECT_EQ(file->m_Chnl[1].nPenWidth, 4);
    EXPECT_EQ(file->m_Chnl[1].nState, kChannelHidden);
    EXPECT_EQ(file->m_nXGrids, 1);
    EXPECT_EQ(file->m_nYGrids, 100);
    EXPECT_EQ(file->GetDeviceName(), kFortyBytes.substr(0, 30));
    // Channel 3 was the page on show during Apply, and its total must still be the one the fixture
    // wrote.
    EXPECT_EQ(file->GetChannelTotal(3), 123456789);
}

TEST_F(NativeInfo, DefaultsCycleColoursAndKeepSwitchedOffChannels) {
    CFileInfoEdit edit(*file);
    _tagViewDef defaults{};
    for (int i = 0; i < 8; ++i)
        defaults.clrChnl[i] = 0x100u + static_cast<uint32_t>(i);
    defaults.fYHigh = 50.0f;
    defaults.nXGrids = 7;
    edit.RestoreDefaults(defaults);
    // Page() is read after the defaults were restored. A page taken earlier would carry the old
    // colour and put it back into channel 0.
    ASSERT_TRUE(edit.Apply(edit.Page()));
    for (int ch = 0; ch < 6; ++ch) {
        // Channel n takes default colour n, so channel 5 expects 0x105. Channels 2, 4 and 5 get
        // their colours too but stay switched off; the others end up shown.
        EXPECT_EQ(file->m_Chnl[ch].clrChnl, 0x100u + static_cast<uint32_t>(ch % 8));
        EXPECT_EQ(file->m_Chnl[ch].nState, ch == 2 || ch >= 4 ? kChannelOff : kChannelShown);
    }
    EXPECT_EQ(file->m_fYHigh, 50.0f);
    EXPECT_EQ(file->m_nXGrids, 7);
    EXPECT_EQ(file->m_bGridShown, 1);
}

TEST_F(NativeInfo, AnEditLeftWithoutApplyChangesNothing) {
    file.reset();  // closing sets the file's length after its label area once
    const std::vector<uint8_t> before = FileBytes(path);
    file = OpenNative(path);
    {
        CFileInfoEdit edit(*file);
        FileInfoChannel page = edit.Page();
        page.tag = "changed";
        // The changed tag is now held by the edit, not by the file. Without Apply it must vanish
        // with the edit at the end of this scope.
        edit.NextChannel(page);
        edit.display.yHigh = 3.0f;
    }
    file.reset();
    EXPECT_EQ(FileBytes(path), before);
}

// Texts nobody edited go back as they were stored, on the page shown and on the others: a
// 31-byte tag, a unit that is no GBK, a tag ending in half a character.
TEST(NativeInfoBytes, ApplyWithoutEditsKeepsEveryByte) {
    TempFolder folder;
    mkfixture::NativeSpec spec = ExactSpec(3, 10, 10);
    // One byte more than the 30 an edited tag keeps, so cutting an untouched text on the way back
    // would show as a changed byte.
    spec.channel[0].name = std::string(31, 'N');
    // 0xA1 opens a two-byte character, but 0x20 cannot be its second byte. The literal is split
    // because the A would otherwise be read as a further digit of the hex escape.
    spec.channel[0].unit =
        "\xA1\x20"
        "A";
    spec.channel[1].name = "Tag\xB0";
    // Here byte 31 is the first half of a character, so a cut at a whole character would drop it.
    spec.channel[2].name = std::string(30, 'L') + "\xB0";
    spec.device = std::string(31, 'D');
    const std::string path = folder.File("bytes.plr");
    ASSERT_TRUE(WriteExactFile(path, spec, {}));
    OpenNative(path).reset();  // closing sets the file's length after its label area once
    const std::vector<uint8_t> before = FileBytes(path);
    // Zero to three page changes: with three channels the third returns to channel 0, so each page
    // is on show at some Apply and has also been left behind in some round. The same file is
    // reused, and every round is compared with the first bytes.
    for (int pages = 0; pages < 4; ++pages) {
        auto file = OpenNative(path);
        ASSERT_NE(file, nullptr);
        CFileInfoEdit edit(*file);
        for (int i = 0; i < pages; ++i)
            edit.NextChannel(edit.Page());
        // -1 means no page is refused; otherwise the result is the channel's index, counted from
        // 0.
        EXPECT_EQ(edit.RefusedPage(edit.Page()), -1);
        ASSERT_TRUE(edit.Apply(edit.Page()));
        ASSERT_TRUE(file->WriteHeader());
        file.reset();
        EXPECT_EQ(FirstDifference(FileBytes(path), before), -1) << pages << " page changes";
    }
}

TEST_F(NativeInfo, PenWidthsOfEveryPageAreChecked) {
    CFileInfoEdit edit(*file);
    FileInfoChannel page = edit.Page();
    page.penWidth = 300;
    // Paging does not check: the width 300 is stored with channel 0 and is found when the pages
    // are checked together.
    edit.NextChannel(page);
    EXPECT_EQ(edit.RefusedPage(edit.Page()), 0) << "a page left behind";
    FileInfoChannel shown = edit.Page();
    shown.penWidth = -1;
    // Pages 0 and 1 are both wrong now, and the lower index is reported.
    EXPECT_EQ(edit.RefusedPage(shown), 0) << "the first refused page";
    edit.PrevChannel(shown);
    page = edit.Page();
    page.penWidth = 8;
    // The page passed in stands for the stored one of the channel on show. With 8 in place of 300
    // channel 0 passes, and the search reaches the -1 stored for channel 1.
    EXPECT_EQ(edit.RefusedPage(page), 1) << "the page shown before";
}

// The last channel's page is checked too: a 3-channel file with 256 on channel 3 is refused
// on page 3, from whichever page OK is pressed.
TEST(FileInfoCheck, ThePenWidthOfTheLastChannelIsChecked) {
    TempFolder folder;
    const std::string path = folder.File("three.plr");
    ASSERT_TRUE(WriteExactFile(path, ExactSpec(3, 10, 10), {}));
    std::unique_ptr<CQFile> file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CFileInfoEdit edit(*file);
    edit.NextChannel(edit.Page());
    edit.NextChannel(edit.Page());
    ASSERT_EQ(edit.Current(), 2);
    FileInfoChannel last = edit.Page();
    last.penWidth = 256;
    EXPECT_EQ(edit.RefusedPage(last), 2) << "pressed on page 3";
    // MoveTo stores the page it is given before it jumps, so the 256 stays with index 2 while page
    // 1 is on show.
    edit.MoveTo(0, last);
    EXPECT_EQ(edit.RefusedPage(edit.Page()), 2) << "pressed on page 1";
}

// The poll thread stores totals while the dialog is open and while it writes back.
TEST_F(NativeInfo, TotalsStoredMeanwhileSurvive) {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> last{0};
    std::thread poll([&] {
        for (int64_t n = 1; !stop; ++n) {
            for (int ch = 0; ch < 6; ++ch)
                file->SetChannelTotal(ch, n);
            // Published after all six channels hold n. The stop flag is read between rounds, so a
            // round once begun is finished, and after the join every total equals this number.
            last = n;
        }
    });
    for (int round = 0; round < 50; ++round) {
        CFileInfoEdit edit(*file);
        edit.NextChannel(edit.Page());
        ASSERT_TRUE(edit.Apply(edit.Page()));
    }
    // Waits until at least 100 rounds have run, so that the thread has really stored totals before
    // it is stopped.
    while (last.load() < 100)
        std::this_thread::yield();
    stop = true;
    poll.join();
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(file->GetChannelTotal(ch), last.load());
}

TEST(SegmentedInfo, ChannelTableAndDisplaySegmentsAfterReopening) {
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const std::string path = folder.File("info.rdz");
    ASSERT_TRUE(
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, 1700000000, 0, true)).Write(path));
    auto open = [&path] {
        auto document = std::make_unique<CHistoryDoc>();
        auto file = std::make_unique<CQFile>();
        // The document is released to the file only once it has opened. Either failure yields a
        // null pointer, which the callers assert on.
        if (!document->Open(path) || !file->LoadFromGrf(document.release()))
            return std::unique_ptr<CQFile>{};
        return file;
    };
    auto file = open();
    ASSERT_NE(file, nullptr);
    // Taken before the edit, to compare with the channel table after reopening.
    const double total = file->m_pHistoryDoc->GetDataSet()->GetMeterInfo().chnl[0].dTotal;
    {
        CFileInfoEdit edit(*file);
        FileInfoChannel page = edit.Page();
        page.tag = kFortyBytes;
        page.unit = kTwelveBytes;
        page.colour = 0x00ABCDEF;
        page.penWidth = 3;
        // Limits of -5 and 250 need mode 1; as percentages they would fail the range check.
        edit.display.yMode = 1;
        edit.display.yLow = -5.0f;
        edit.display.yHigh = 250.0f;
        edit.display.ringCount = 12;
        edit.display.revolution = 1;
        edit.display.backColour = 0x00010203;
        edit.alias = kFortyBytes;
        ASSERT_TRUE(edit.Apply(page));
        ASSERT_TRUE(file->WriteHeader());
        // The name is already cut to 15 bytes in the open file, before anything is reopened.
        EXPECT_EQ(file->GetChannelName(0), kFortyBytes.substr(0, 15)) << "reloaded at once";
    }
    file.reset();

    file = open();
    ASSERT_NE(file, nullptr);
    const _tagMeterInfo& table = file->m_pHistoryDoc->GetDataSet()->GetMeterInfo();
    // Segmented fields are shorter than native ones: 15 bytes for tag and alias and 7 for the
    // unit, against 30 and at least 12.
    EXPECT_EQ(std::string(table.chnl[0].szName), kFortyBytes.substr(0, 15));
    EXPECT_EQ(std::string(table.chnl[0].szUnit), kTwelveBytes.substr(0, 7));
    EXPECT_EQ(table.chnl[0].clrChnl, 0x00ABCDEFu);
    EXPECT_EQ(table.chnl[0].nPenWidth, 3);
    EXPECT_EQ(table.chnl[0].dTotal, total);
    EXPECT_EQ(std::string(table.szAlias), kFortyBytes.substr(0, 15));
    const _tagDispParam& display = file->m_pHistoryDoc->GetDisplay();
    EXPECT_EQ(display.nYMode, 1);
    EXPECT_EQ(display.fYLow, -5.0f);
    EXPECT_EQ(display.fYHigh, 250.0f);
    EXPECT_EQ(display.nRingCount, 12);
    EXPECT_EQ(display.nRevolution, 1);
    EXPECT_EQ(display.clrBk, 0x00010203u);
    // The background colour must reach the file object's own member as well as the display segment
    // it was stored in.
    EXPECT_EQ(file->m_clrBk, 0x00010203u);
}

}  // namespace
