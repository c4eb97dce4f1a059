// One recorder acquired through its real plug-in and uploaded: both files store the same unit
// bytes, the plug-in's, whatever the interface language. The recorders are those whose
// plug-ins rewrite the unit glyph codes, and one that writes plain units.
#include <gtest/gtest.h>

#include <cstring>

#include "CRealAcquisition.h"
#include "platform/ProgramSettings.h"
#include "recsim/HistoryProfiles.h"
#include "settings/ViewSettings.h"
#include "upload/CUploadSession.h"

namespace {

// The upload asks for kNewestRecord - 20 up to kNewestRecord, which is two record intervals of 10,
// so both ends of the range fall on a record time.
constexpr int64_t kNewestRecord = 1709640000;  // a multiple of the record interval
constexpr int kEnglish = 1;

struct UnitCase {
    const char* plugin;
    const char* unit1;  // channel 1's unit as both files store it
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of UnitCase.
// Without it a failing case would be printed as raw object bytes, here two pointers.
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.plugin;
}

class NoProgress : public IUploadProgress {
  public:
    void OnProgressRange(int) override {}
    void OnProgress(int) override {}
    void OnRemainingTime(const std::string&) override {}
};

// Takes the raw bytes of szUnit, not a text converted for display. strnlen stops at 16 because a
// unit that fills its field has no terminator. A file that can't be opened gives an empty list,
// which the size check in the test then reports.
std::vector<std::string> StoredUnits(const std::string& path) {
    CQFile file;
    std::vector<std::string> units;
    if (!file.Open(path))
        return units;
    for (int ch = 0; ch < file.GetChannelCount(); ++ch)
        units.emplace_back(file.m_Chnl[ch].szUnit, strnlen(file.m_Chnl[ch].szUnit, 16));
    return units;
}

class UnitAgreement : public testing::TestWithParam<UnitCase> {
  protected:
    // English is the interface language that rewrites unit glyphs for display, so a converted text
    // reaching either file would show up as a difference. The language is global to the process,
    // hence the reset in TearDown.
    void SetUp() override {
        SetInterfaceLanguage(kEnglish);
        SetDefaultView(m_view);
        SimHistory history;
        history.plugin = GetParam().plugin;
        history.channels = 4;
        history.interval = 10;
        history.last = kNewestRecord;
        ASSERT_TRUE(MakeHistoryProfile(history, &m_profile));
    }
    void TearDown() override { SetInterfaceLanguage(0); }

    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void; after a
    // failure the path is still returned. The engine is stopped before the save, and the
    // acquisition is destroyed on return, before Upload starts on the same line.
    std::string Acquire(CSimLine& line) {
        CRealAcquisition acquisition;
        const SetupOutcome outcome = acquisition.SetUp(line, m_view);
        EXPECT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
        acquisition.engine.Stop();
        const std::string path = line.Folder() + "live.PLR";
        EXPECT_TRUE(acquisition.engine.SaveAs(path));
        return path;
    }

    // Each step builds on the one before: identify the recorder, plan the range, read the station,
    // prepare the file, then transfer. The file has its own name, so it can't replace the one
    // Acquire saved in the same folder.
    std::string Upload(CSimLine& line) {
        CUploadSession session;
        EXPECT_EQ(session.Identify(line.Param()), IdentifyResult::Identified);
        UploadRange range{};
        EXPECT_EQ(session.PlanRange(false, kNewestRecord - 20, kNewestRecord, &range),
                  UploadRangeCheck::Ok);
        EXPECT_TRUE(session.ReadStation());
        NoProgress progress;
        const std::string path = line.Folder() + "up.PLR";
        EXPECT_EQ(session.Prepare(path, range, m_view, progress), PrepareResult::Prepared);
        session.ClearCancel();
        EXPECT_EQ(session.Transfer(session.Job(), progress).end, UploadEnd::Done);
        session.CloseLink();
        return path;
    }

    _tagViewDef m_view{};
    CRecorderProfile m_profile;
};

TEST_P(UnitAgreement, UploadAndAcquisitionStoreThePlugInsUnits) {
    CSimLine line(m_profile, true);
    ASSERT_TRUE(line.IsReady());
    const std::vector<std::string> acquired = StoredUnits(Acquire(line));
    const std::vector<std::string> uploaded = StoredUnits(Upload(line));
    // Guards the indexing below, and also stops two unreadable files from passing as equal empty
    // lists.
    ASSERT_EQ(acquired.size(), 4u);
    EXPECT_EQ(uploaded, acquired);
    // Checking the acquired list is enough, since the line above has already compared the uploaded
    // one with it.
    EXPECT_EQ(acquired[1], GetParam().unit1);
    EXPECT_EQ(acquired[2], "\xA1\xE6") << "stored as the recorder holds it, not as shown";
}

// The literal is split after \x1D because a hex escape swallows every hex digit that follows, and
// the 3 would become part of it. In the last case the slash ends the escape by itself.
INSTANTIATE_TEST_SUITE_P(Families, UnitAgreement,
                         testing::Values(UnitCase{"K6HN7",
                                                  "m\x1D"
                                                  "3/h"},
                                         UnitCase{"K77U3",
                                                  "m\x1D"
                                                  "3/h"},
                                         UnitCase{"K4HN7", "\xB6\xD6/h"}),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace
