// "OPCCfg.ini": the serial section, the meter table and its repairs, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/MeterName.h"
#include "opcserver/MeterTableEdit.h"
#include "opcserver/OpcConfig.h"
#include "opcserver/ServerSwitch.h"
#include "opctoolkit/COpcSession.h"
#include "opctoolkit/OpcToolkit.h"

namespace {

// Google Test builds a new fixture for each test, so a test starts with its own folder and an
// empty m_table. What one test writes cannot reach the next.
class OpcConfigTest : public ::testing::Test {
  protected:
    std::string Ini() const { return m_folder.File("OPCCfg.ini"); }
    // Reads the file into a new table and drops the load report. Comparing the result with m_table
    // therefore checks what reached the disk and not what AddMeter left in memory.
    CMeterTable Load() const {
        CMeterTable table;
        LoadMeters(Ini(), &table);
        return table;
    }
    // AddMeter changes the file and m_table together, so successive calls fill the sections Jly0,
    // Jly1 and so on in call order. A failed ASSERT in this void helper leaves just the helper:
    // the calling test is marked as failed but runs on.
    void Add(int address, const char* name, int channels, bool totals, const char* note = "") {
        ASSERT_EQ(AddMeter(Ini(), m_table, MakeMeter(address, name, note, channels, totals)),
                  AddResult::Added);
    }

    TempProgramFolder m_folder;
    CMeterTable m_table;
};

TEST_F(OpcConfigTest, PathIsInTheProgramFolder) {
    EXPECT_EQ(OpcIniPath(), m_folder.File("OPCCfg.ini"));
}

TEST_F(OpcConfigTest, AddedMetersGiveTheGoldenFile) {
    Add(1, "FT01", 4, true, "inlet");
    Add(2, "FT02", 2, false);
    // Sections are numbered from 0 in the order of adding, while nCount states how many there are.
    // The second meter has no note, yet its strDes line is written with an empty value.
    EXPECT_EQ(ReadText(Ini()),
              "[Config]\nnCount=2\n"
              "[Jly0]\nnAddr=1\nstrName=FT01\nstrDes=inlet\nnChnl=4\nbIsAcc=1\n"
              "[Jly1]\nnAddr=2\nstrName=FT02\nstrDes=\nnChnl=2\nbIsAcc=0\n");
}

TEST_F(OpcConfigTest, DeletingTheFirstOfThreeMovesTheOthersUp) {
    Add(1, "A", 1, true);
    Add(2, "B", 2, false);
    Add(3, "C", 3, true);
    // The argument 0 is a position in the table, not an address. B and C move from Jly1 and Jly2
    // to Jly0 and Jly1, and nCount drops from 3 to 2.
    ASSERT_TRUE(DeleteMeter(Ini(), m_table, 0));
    // The former last section stays behind, unread.
    EXPECT_EQ(ReadText(Ini()),
              "[Config]\nnCount=2\n"
              "[Jly0]\nnAddr=2\nstrName=B\nstrDes=\nnChnl=2\nbIsAcc=0\n"
              "[Jly1]\nnAddr=3\nstrName=C\nstrDes=\nnChnl=3\nbIsAcc=1\n"
              "[Jly2]\nnAddr=3\nstrName=C\nstrDes=\nnChnl=3\nbIsAcc=1\n");
    // Loading has to stop at nCount. If it followed the sections present, the leftover Jly2 would
    // bring in C a second time.
    const CMeterTable table = Load();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_STREQ(table[0].info->strName, "B");
    EXPECT_STREQ(table[1].info->strName, "C");
}

// The names are given as byte escapes so that the test does not depend on the encoding of the
// source file. Address 200 lies above 127 and would come back negative if it passed through a
// signed byte; 64 is the largest channel count a record holds.
TEST_F(OpcConfigTest, WrittenMeterReadsBackTheSame) {
    // "仪表一" and "北区" in GBK.
    Add(200, "\xD2\xC7\xB1\xED\xD2\xBB", 64, false, "\xB1\xB1\xC7\xF8");
    const CMeterTable table = Load();
    ASSERT_EQ(table.size(), 1u);
    const _tagStationInfo& meter = *table[0].info;
    EXPECT_EQ(meter.nAddr, 200);
    EXPECT_STREQ(meter.strName, "\xD2\xC7\xB1\xED\xD2\xBB");
    EXPECT_STREQ(meter.strDes, "\xB1\xB1\xC7\xF8");
    EXPECT_EQ(meter.nChnl, 64);
    EXPECT_EQ(meter.bIsAcc, 0);
    // The connection state and the measured values have no keys in the file, so a loaded meter
    // must start with set values: not connected, and -1 for readings. Index 63 is the slot of the
    // 64th channel, which shows that the filling reaches that far.
    EXPECT_EQ(meter.bConnected, 0);
    EXPECT_EQ(meter.fValue[0], -1.0f);
    EXPECT_EQ(meter.dTotal[63], -1.0);
}

TEST_F(OpcConfigTest, MissingSectionsAndOutOfRangeNumbers) {
    // Three meters are stated but Jly0 is absent. It still takes its place in the table, named
    // after its section, with address 0, no channels and totals on, so positions keep matching
    // section numbers. Numbers are reduced to a byte first and then limited: 300 - 256 = 44 for
    // the address, and -1 becomes 255, which is cut to 64 channels.
    WriteText(Ini(), "[Config]\nnCount=3\n[Jly1]\nnAddr=300\nnChnl=100\n[Jly2]\nnChnl=-1\n");
    const CMeterTable table = Load();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_STREQ(table[0].info->strName, "Jly0");
    EXPECT_EQ(table[0].info->nAddr, 0);
    EXPECT_EQ(table[0].info->nChnl, 0);
    EXPECT_EQ(table[0].info->bIsAcc, 1);
    EXPECT_EQ(table[1].info->nAddr, 44);  // the low byte of 300
    EXPECT_EQ(table[1].info->nChnl, 64);  // 100 is more than a record holds
    EXPECT_EQ(table[2].info->nChnl, 64);  // -1: low byte 255
}

// An ini of `count` meters at the addresses 0 to count - 1, named M0, M1 ...
std::string IniOfMeters(int count, int stated) {
    // The stated count is independent of the sections written, so a file can claim more meters
    // than it describes.
    std::string text = "[Config]\nnCount=" + std::to_string(stated) + "\n";
    for (int i = 0; i < count; ++i)
        text += "[Jly" + std::to_string(i) + "]\nnAddr=" + std::to_string(i) + "\nstrName=M" +
                std::to_string(i) + "\n";
    return text;
}

TEST_F(OpcConfigTest, TheTableHoldsAtMost255MetersWhenLoadedAndWhenAdded) {
    struct Case {
        int sections;
        int stated;
        size_t loaded;
        int notLoaded;
    };
    // A negative count loads nothing and reports nothing as left out. The last case has no
    // sections at all: 255 meters still come from the defaults, and 300 - 255 = 45 are reported,
    // so the report is reckoned from nCount and not from the sections found.
    const Case cases[] = {{0, -5, 0, 0}, {255, 255, 255, 0}, {256, 256, 255, 1}, {0, 300, 255, 45}};
    for (const Case& c : cases) {
        WriteText(Ini(), IniOfMeters(c.sections, c.stated));
        CMeterTable table;
        const MeterLoadReport report = LoadMeters(Ini(), &table);
        EXPECT_EQ(table.size(), c.loaded) << c.stated;
        EXPECT_EQ(report.notLoaded, c.notLoaded) << c.stated;
    }
    // Address 255 is free, the table is not: the file stays as it is.
    WriteText(Ini(), IniOfMeters(255, 255));
    // Filling m_table from the file makes both agree before the add. The loaded meters use the
    // addresses 0 to 254 and the names M0 to M254, so neither address 255 nor M255 collides and
    // the full table is the one reason left for refusal.
    LoadMeters(Ini(), &m_table);
    EXPECT_EQ(AddMeter(Ini(), m_table, MakeMeter(255, "M255", "", 1, true)), AddResult::TableFull);
    EXPECT_EQ(m_table.size(), 255u);
    EXPECT_EQ(ReadText(Ini()), IniOfMeters(255, 255));
}

// One rule for names: the same but for letter case is the same name, refused when added and
// kept apart under a name of its own when a file holds it twice.
TEST_F(OpcConfigTest, AddingRefusesBadNamesAndTwinsAndWhatIsAddedReadsBackEqual) {
    Add(1, "Flow", 1, true);
    struct Case {
        const char* why;
        int address;
        const char* name;
        AddResult expected;
    };
    // The cases run in order against one growing table, so the accepted ones need addresses of
    // their own. The bad names can share address 3 because none of them is stored, and as that
    // address is free, BadName cannot be mistaken for a collision. Outer blanks and a pair of
    // outer quotes would be lost on reading and are turned down; a single quote is no pair and
    // survives.
    const Case cases[] = {
        {"same address", 1, "Other", AddResult::Refused},
        {"same name but for case", 2, "fLOW", AddResult::Refused},
        {"empty name", 3, "", AddResult::BadName},
        {"trailing blank", 3, "FT101 ", AddResult::BadName},
        {"leading blank", 3, " ft101", AddResult::BadName},
        {"in quotes", 3, "\"FT101\"", AddResult::BadName},
        {"two quote characters", 3, "\"\"", AddResult::BadName},
        {"a DEL byte inside", 3, "F\x7FT1", AddResult::BadName},
        {"one tab", 3, "\t", AddResult::BadName},
        {"a tab inside", 3, "FT\t101", AddResult::BadName},
        {"name holding a dot", 4, "A.B", AddResult::Added},
        {"one quote", 5, "\"FT101", AddResult::Added},
        {"a lone quote", 8, "\"", AddResult::Added},
        {"blank inside", 6, "FT 101", AddResult::Added},
        {"quotes inside", 7, "F\"T\"1", AddResult::Added},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddMeter(Ini(), m_table, MakeMeter(c.address, c.name, "", 1, true)), c.expected)
            << c.why;
    const CMeterTable table = Load();
    ASSERT_EQ(table.size(), m_table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].info->strName, m_table[i].info->strName);
}

TEST_F(OpcConfigTest, DescriptionsReadBackEqual) {
    // Unlike names, descriptions may carry outer blanks, tabs and quotes, and they must come back
    // byte for byte.
    const char* const descriptions[] = {" inlet ", "Boiler ", "\ttab", "\"quoted\"",
                                        "\"",      "plain",   ""};
    int address = 1;
    for (const char* description : descriptions) {
        // AddMeter refuses twins, so the entries get the names M1 to M7. The name is built before
        // address++ below, which gives M1 the address 1.
        const std::string name = "M" + std::to_string(address);
        Add(address++, name.c_str(), 1, true, description);
    }
    const CMeterTable table = Load();
    ASSERT_EQ(table.size(), std::size(descriptions));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].info->strDes, descriptions[i]);
}

TEST_F(OpcConfigTest, TwinNamesInTheFileAreKeptUnderNamesOfTheirOwn) {
    const std::string longName(63, 'x');
    // The first holder of a name keeps it, and later twins get the lowest free suffix. "ft1"
    // cannot become ft1_2, since Jly3 further down already stores that name, and so becomes ft1_3.
    // The third FT1 finds _2 and _3 taken, letter case aside, and becomes FT1_4. Names in later
    // sections must therefore be known before a suffix is chosen.
    WriteText(Ini(),
              "[Config]\nnCount=7\n"
              "[Jly0]\nnAddr=1\nstrName=FT1\n"
              "[Jly1]\nnAddr=2\nstrName=ft1\n"
              "[Jly2]\nnAddr=3\nstrName=FT1 \n"  // as older versions stored "FT1 "
              "[Jly3]\nnAddr=4\nstrName=ft1_2\n"
              "[Jly4]\nnAddr=5\nstrName=\t\n"  // a tab, as older versions stored it
              "[Jly5]\nnAddr=6\nstrName=" +
                  longName + "\n[Jly6]\nnAddr=7\nstrName=" + longName + "\n");
    CMeterTable table;
    const MeterLoadReport report = LoadMeters(Ini(), &table);
    // A name holds at most 63 bytes, so the twin gives up its last two letters for the suffix: 61
    // + 2 = 63.
    const std::string longTwin = std::string(61, 'x') + "_2";
    const std::vector<std::string> names = {"FT1",  "ft1_3",  "FT1_4", "ft1_2",
                                            "Jly4", longName, longTwin};
    ASSERT_EQ(table.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(table[i].info->strName, names[i]) << i;
    // Pairs of the name as read and the name given, in section order. The trailing blank of the
    // third name is already gone on reading, so it appears here as "FT1".
    const std::vector<std::pair<std::string, std::string>> renamed = {
        {"ft1", "ft1_3"}, {"FT1", "FT1_4"}, {longName, longTwin}};
    EXPECT_EQ(report.renamed, renamed);
    // The same rule for a meter added afterwards.
    EXPECT_EQ(AddMeter(Ini(), table, MakeMeter(8, "ft1_4", "", 1, true)), AddResult::Refused);
    // Names handed out while loading are as binding as stored ones: ft1_3 exists only through the
    // renaming, and a spelling that differs in case still collides with it.
    EXPECT_EQ(AddMeter(Ini(), table, MakeMeter(8, "Ft1_3", "", 1, true)), AddResult::Refused);
}

// A name the file holds against the rules of 添加仪表 loads fitted to them, kept apart from
// the other names and reported; a name within them loads as it stands.
TEST_F(OpcConfigTest, NamesInTheFileFollowTheRulesOfAddingAMeter) {
    struct Case {
        const char* why;
        // A std::string with an explicit length, because one case begins with a NUL byte that
        // would end a C string at once.
        std::string stored;  // the line's value
        std::string loaded;
        bool reported;
    };
    // A case's position is its section number, so Jly7, Jly8 and Jly11 must move along when a case
    // is inserted before them. Likewise FT1_2 depends on FT1 standing first. Quotes and blanks
    // come off in turn until neither is left: the reader removes one pair around FT4, and fitting
    // then removes a pair, blanks, another pair and blanks again.
    const Case cases[] = {
        {"within the rules", "FT1", "FT1", false},
        {"a quoted leading blank", "\" FT1\"", "FT1_2", true},
        {"a quoted trailing blank", "\"FT2 \"", "FT2", true},
        {"quotes kept by quotes", "\"\"FT3\"\"", "FT3", true},
        {"quotes and blanks in turn", "\"\" \" FT4 \" \"\"", "FT4", true},
        {"a tab inside", "F\tT5", "FT5", true},
        {"a leading NUL", std::string("\0FT6", 4), "FT6", true},
        {"a DEL byte alone", "\x7F", "Jly7", true},
        {"a quoted blank", "\" \"", "Jly8", true},
        {"blank inside", "FT 10", "FT 10", false},
        {"one quote", "\"FT11", "\"FT11", false},
        {"missing", "", "Jly11", false},
        {"63 letters and a quoted blank: cut first, then fitted",
         "\"" + std::string(63, 'a') + " \"", std::string(63, 'a'), false},
        {"a lone quote", "\"", "\"", false},
    };
    std::string ini = "[Config]\nnCount=" + std::to_string(std::size(cases)) + "\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        ini += "[Jly" + std::to_string(i) + "]\nnAddr=" + std::to_string(i + 1) +
               "\nstrName=" + cases[i].stored + "\n";
    WriteText(Ini(), ini);
    CMeterTable table;
    const MeterLoadReport report = LoadMeters(Ini(), &table);
    ASSERT_EQ(table.size(), std::size(cases));
    // The expected report, collected in section order and compared as a whole, so an entry too
    // many fails as well as a missing one.
    std::vector<std::pair<std::string, std::string>> unfit;
    for (size_t i = 0; i < table.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(std::string(table[i].info->strName), c.loaded) << c.why;
        // Also holds for names that fell back to the section name or received a suffix.
        EXPECT_TRUE(IsStorableMeterName(table[i].info->strName)) << c.why;
        if (c.reported) {
            // As the profile reader gives the value back: without one pair of quotes.
            const bool quoted = c.stored.size() >= 2 && c.stored.front() == '"';
            // Looking at the front quote is enough, because the reported cases that begin with a
            // quote also end with one. `" FT1"` is thus expected as ` FT1` with its blank, paired
            // with FT1_2.
            unfit.emplace_back(quoted ? c.stored.substr(1, c.stored.size() - 2) : c.stored,
                               c.loaded);
        }
    }
    EXPECT_EQ(report.unfit, unfit);
    // " FT1" needed fitting and a suffix as well, yet it is reported once, under unfit with its
    // final name. The renamed list is left to names that were valid but taken.
    EXPECT_TRUE(report.renamed.empty());
}

// Whatever names the file holds, every identifier a client copies from a listing reads its
// own meter's value, and every meter is listed.
TEST_F(OpcConfigTest, EveryListedIdentifierReadsItsOwnMeter) {
    // The NUL is added as a string of length 1, since inside a literal it would cut off the rest
    // of the text when appended.
    const char nul = '\0';
    WriteText(Ini(),
              "[Config]\nnCount=4\n"
              "[Jly0]\nnAddr=1\nstrName=FT1\nnChnl=1\nbIsAcc=0\n"
              "[Jly1]\nnAddr=2\nstrName=\" FT1\"\nnChnl=1\nbIsAcc=0\n"
              "[Jly2]\nnAddr=3\nstrName=" +
                  std::string(1, nul) +
                  "FT2\nnChnl=1\nbIsAcc=0\n"
                  "[Jly3]\nnAddr=4\nstrName=FT3\nnChnl=1\nbIsAcc=0\n");
    LoadMeters(Ini(), &m_table);
    CServerCallback callback(m_table);
    for (size_t i = 0; i < m_table.size(); ++i) {
        // The values 1.5 to 4.5 differ, so an identifier that reached the wrong meter would show
        // it. Halves are exact in a float, which keeps the expected text free of rounding.
        m_table[i].info->fValue[0] = 1.5f + static_cast<float>(i);
        callback.PublishMeter(m_table[i], {true, false}, FileTimeFromUnixMs(0));
    }
    COpcSession session(&callback);
    // The blank and the NUL are gone from the branch names, so the text a client copies is the
    // same text the server looks up.
    EXPECT_EQ(session.Execute("branches"), "FT1\nFT1_2\nFT2\nFT3\nok\n");
    const std::string flat = session.Execute("flat");
    EXPECT_EQ(flat,
              "FT1.1通道瞬时流量\nFT1_2.1通道瞬时流量\nFT2.1通道瞬时流量\nFT3.1通道瞬时流量\nok\n");
    const char* const values[] = {"1.5", "2.5", "3.5", "4.5"};
    size_t meter = 0;
    // Takes the listing apart line by line and sends each identifier back as it was printed. The
    // closing "ok" line also ends in a newline, so the bound on meter is what stops the loop
    // before "ok" is read as an identifier.
    for (size_t start = 0, end;
         (end = flat.find('\n', start)) != std::string::npos && meter < std::size(values);
         start = end + 1, ++meter) {
        const std::string id = flat.substr(start, end - start);
        EXPECT_EQ(
            session.Execute("read " + id),
            id + " = " + values[meter] + " VT_R4 quality 192 good 1970-01-01 00:00:00.000\nok\n");
    }
    // Without this check, a listing that broke off early would pass with fewer reads.
    EXPECT_EQ(meter, std::size(values));
}

TEST_F(OpcConfigTest, NamesAreCutAtACharacterBoundary) {
    // 62 letters and a double-byte character: 64 bytes, cut before the character.
    const std::string name = std::string(62, 'x') + "\xD6\xD0";
    const auto meter = MakeMeter(1, name, name + "tail", 1, true);
    EXPECT_EQ(std::string(meter->strName), std::string(62, 'x'));
    EXPECT_EQ(std::strlen(meter->strDes), 62u);
}

TEST_F(OpcConfigTest, ComSetIsWrittenInItsOwnOrderWithoutAddressAndParity) {
    // Zeroing clears the bytes of szPort behind the text too, which matters because the whole
    // record is compared with memcmp below. The numbers differ from one another, so two swapped
    // keys would show up in the file text.
    _tagComParam param{};
    std::strcpy(param.szPort, "COM3");
    param.nBaudrate = 19200;
    param.nAddress = 7;
    param.nParity = 2;
    param.nReadIntervalTimeout = 1;
    param.nReadTotalTimeoutMultiplier = 2;
    param.nReadTotalTimeoutConstant = 3;
    param.nWriteTotalTimeoutConstant = 4;
    param.nWriteTotalTimeoutMultiplier = 5;
    param.nReadErrorTimes = 6;
    param.nWriteErrorTimes = 7;
    param.nInterval = 8;
    ASSERT_TRUE(SaveComParam(Ini(), &param));
    EXPECT_EQ(ReadText(Ini()),
              "[ComSet]\nComPort=COM3\nBaudrate=19200\nReadIntervalTimeout=1\n"
              "ReadTotalTimeoutConstant=3\nReadTotalTimeoutMultiplier=2\n"
              "WriteTotalTimeoutConstant=4\nWriteTotalTimeoutMultiplier=5\n"
              "ReadDefaultErrorTimes=6\nWriteDefaultErrorTimes=7\nInterval=8\n");
    _tagComParam back{};
    // The address is not in the file, so loading must leave the caller's 99 alone. The parity of 2
    // was not written either and comes back as 0; param is adjusted to both before the comparison.
    back.nAddress = 99;
    LoadComParam(Ini(), &back);
    param.nAddress = 99;
    param.nParity = 0;
    EXPECT_EQ(std::memcmp(&back, &param, sizeof param), 0);
}

TEST_F(OpcConfigTest, MissingComSetGivesTheDefaults) {
    // This test has written no file, so the values below come from the defaults alone.
    _tagComParam param{};
    LoadComParam(Ini(), &param);
    EXPECT_STREQ(param.szPort, "COM1");
    EXPECT_EQ(param.nBaudrate, 9600);
    EXPECT_EQ(param.nReadIntervalTimeout, 20);
    EXPECT_EQ(param.nReadTotalTimeoutMultiplier, 5);
    EXPECT_EQ(param.nReadTotalTimeoutConstant, 20);
    EXPECT_EQ(param.nWriteTotalTimeoutConstant, 50);
    EXPECT_EQ(param.nWriteTotalTimeoutMultiplier, 5);
    EXPECT_EQ(param.nReadErrorTimes, 2);
    EXPECT_EQ(param.nWriteErrorTimes, 3);
    EXPECT_EQ(param.nInterval, 1);
}

// The list items of stored ports and rates, and what the file holds afterwards.
TEST_F(OpcConfigTest, RepairTable) {
    struct Case {
        const char* why;
        const char* stored;
        int baudItem;
        int portItem;
        const char* portAfter;
        const char* baudAfter;
    };
    // The items are positions in the dialog lists: 1200 is 0, 9600 is 3 and 57600 is 6, while COM1
    // to COM9 are 0 to 8. A stored port above COM9 takes the extra place 9. An unusable port falls
    // back to COM1 and an unlisted rate to 9600, and the file is changed to match.
    const Case cases[] = {
        {"listed values", "ComPort=COM8\nBaudRate=57600\n", 6, 7, "COM8", "57600"},
        {"lower-case port", "ComPort=com2\nBaudrate=1200\n", 0, 1, "com2", "1200"},
        {"port above COM9 is listed as itself", "ComPort=COM10\nBaudrate=9600\n", 3, 9, "COM10",
         "9600"},
        {"letter port is repaired", "ComPort=COMX\nBaudrate=4800\n", 2, 0, "COM1", "4800"},
        {"rate off the list is repaired", "ComPort=COM2\nBaudrate=115200\n", 3, 1, "COM2", "9600"},
        {"empty section", "", 3, 0, "COM1", "9600"},
    };
    for (const Case& c : cases) {
        WriteText(Ini(), std::string("[ComSet]\n") + c.stored);
        EXPECT_EQ(LoadBaudIndex(Ini()), c.baudItem) << c.why;
        EXPECT_EQ(LoadPortIndex(Ini()), c.portItem) << c.why;
        // Read after both calls, since either of them may rewrite the section.
        const std::string text = ReadText(Ini());
        EXPECT_NE(text.find(std::string("ComPort=") + c.portAfter + "\n"), std::string::npos)
            << c.why << "\n"
            << text;
        // Keys are found without regard to letter case, and a value that needs no repair keeps its
        // key as stored, so both spellings are accepted.
        const bool listed =
            text.find(std::string("Baudrate=") + c.baudAfter + "\n") != std::string::npos ||
            text.find(std::string("BaudRate=") + c.baudAfter + "\n") != std::string::npos;
        EXPECT_TRUE(listed) << c.why << "\n" << text;
    }
}

TEST_F(OpcConfigTest, RepairWritesTheWholeComSet) {
    // The rate 7 is off the list and is replaced in place. Interval=9 is kept rather than reset to
    // its default of 1, and the missing keys are appended behind the existing ones with their
    // defaults.
    WriteText(Ini(), "[ComSet]\nBaudrate=7\nInterval=9\n");
    EXPECT_EQ(LoadBaudIndex(Ini()), 3);
    EXPECT_EQ(ReadText(Ini()),
              "[ComSet]\nBaudrate=9600\nInterval=9\nComPort=COM1\nReadIntervalTimeout=20\n"
              "ReadTotalTimeoutConstant=20\nReadTotalTimeoutMultiplier=5\n"
              "WriteTotalTimeoutConstant=50\nWriteTotalTimeoutMultiplier=5\n"
              "ReadDefaultErrorTimes=2\nWriteDefaultErrorTimes=3\n");
}

TEST_F(OpcConfigTest, PortChoicesShowAPortAboveCom9) {
    WriteText(Ini(), "[ComSet]\nComPort=COM12\n");
    // The nine fixed ports plus the stored one make ten. The list and LoadPortIndex must agree on
    // place 9, or the wrong port would be shown as selected.
    const std::vector<std::string> ports = PortChoices(Ini());
    ASSERT_EQ(ports.size(), 10u);
    EXPECT_EQ(ports[0], "COM1");
    EXPECT_EQ(ports[9], "COM12");
    EXPECT_EQ(LoadPortIndex(Ini()), 9);
}

}  // namespace

namespace {

TEST(ServerSwitchTest, FirstSwitchActsInAnySpelling) {
    struct Case {
        std::vector<std::string> arguments;
        ServerSwitch expected;
    };
    // A leading slash or dash is optional and letter case does not count, but the word must match
    // in full, so "RegServers" is no switch. Unknown arguments such as "-Embedding" are passed
    // over, and the first known switch decides even when one argument holds two of them.
    const Case cases[] = {
        {{}, ServerSwitch::None},
        {{"/RegServer"}, ServerSwitch::Register},
        {{"-regserver"}, ServerSwitch::Register},
        {{"REGSERVER"}, ServerSwitch::Register},
        {{"/UnregServer"}, ServerSwitch::Unregister},
        {{"-Embedding", "/UnregServer", "/RegServer"}, ServerSwitch::Unregister},
        {{"/RegServer/UnregServer"}, ServerSwitch::Register},
        {{"RegServers"}, ServerSwitch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseServerSwitch(c.arguments), c.expected)
            << (c.arguments.empty() ? "" : c.arguments.back());
}

}  // namespace

namespace {

TEST(RegistrationTest, RegisterWritesAndUnregisterRemovesTheData) {
    TempFolder data;
    // Must come before the calls below, as the registration file is placed under this folder
    // instead of the user's own data.
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    // OpcInitialize returns 1 on success, whereas registering and unregistering return 0. It has
    // to run first, because those two take no arguments and work on the identity given here.
    ASSERT_EQ(OpcInitialize({"{reg-test}", "Brimlet1.0", "Pellaton Opc", "Pellaton Inc",
                             "Pellaton Inc", "/opt/Pellaton"}),
              1);
    const std::string path = OpcRegistrationPath("{reg-test}");
    EXPECT_EQ(path, data.Path() + "opc-servers/{reg-test}.ini");
    // A stale registration really there: registering must replace it whole.
    ASSERT_EQ(mkdir((data.Path() + "opc-servers").c_str(), 0700), 0);
    WriteText(path, "[Stale]\nKey=1\n");
    ASSERT_EQ(ReadText(path), "[Stale]\nKey=1\n");
    EXPECT_EQ(OpcRegisterServer(), 0);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("[Stale]"), std::string::npos);
    // Searched for as one block, so the order of the keys is checked while other sections may
    // stand around it. The single ProgID given above fills both ProgID lines.
    EXPECT_NE(text.find("[CLSID\\{reg-test}]\nDescription=Pellaton Inc\nProgID=Brimlet1.0\n"
                        "VersionIndependentProgID=Brimlet1.0\nLocalServer32=/opt/Pellaton\n"
                        "ThreadingModel=both\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(OpcUnregisterServer(), 0);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(OpcInitialize({}), 0);  // no class identifier
    // The environment belongs to the whole process, so the setting is removed for the tests that
    // follow.
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
