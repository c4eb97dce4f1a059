// The address space: tree, identifiers, browsing, properties and the toolkit's variant.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "opcserver/CServerBrowser.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/MeterName.h"
#include "opcserver/MeterTableEdit.h"
#include "opctoolkit/COpcSession.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CodePage.h"
#include "recsim/CMeterLine.h"

namespace {

// The literals in the tests are UTF-8, while the address space keeps its names in GBK. Names are
// converted on the way in and converted back before they are compared.
std::string Gbk(const char* utf8) {
    return Utf8ToGbk(utf8);
}

// The channel count and the totals flag decide which items the meter gets: 2 channels with totals
// give four items, two flow rates and two totals, and 1 channel without totals gives a single flow
// rate.
CMeter Meter(int address, const std::string& name, int channels, bool totals) {
    return {MakeMeter(address, name, "", channels, totals), nullptr};
}

// M1 (2 channels, totals) and M2 (1 channel, no totals).
class AddressSpaceTest : public ::testing::Test {
  protected:
    // The table is filled before the callback is built, because the callback takes its first
    // meters from it. Meters that come later have to be announced with AddMeter.
    AddressSpaceTest() {
        m_table.push_back(Meter(1, "M1", 2, true));
        m_table.push_back(Meter(2, "M2", 1, false));
        m_callback = std::make_unique<CServerCallback>(m_table);
    }

    // Starts a new walk and collects it to the end. An empty name marks the end, so the loop needs
    // no count.
    std::vector<std::string> Browse(COPCBrowser& browser, int type, const char* filter = "") {
        // VT_EMPTY and 0 set no condition on data type or access rights, so the name filter alone
        // decides.
        browser.BeginBrowse(type, Gbk(filter), VT_EMPTY, 0);
        std::vector<std::string> names;
        for (const char* name = browser.Next(); name[0] != '\0'; name = browser.Next())
            names.push_back(GbkToUtf8(name));
        return names;
    }

    // CreateBrowser hands over a raw pointer, and the unique_ptr deletes the browser when the test
    // ends.
    std::unique_ptr<COPCBrowser> NewBrowser() {
        return std::unique_ptr<COPCBrowser>(m_callback->CreateBrowser());
    }

    // Gives its reference back at once, so the result serves for comparing, or for use while the
    // meter is still in the tree. A test that removes the meter must call FindTag itself and keep
    // the reference.
    CTag* Find(const char* id) {
        CTag* tag = m_callback->FindTag(Gbk(id));
        if (tag != nullptr)
            tag->Release();
        return tag;
    }

    // Members are destroyed in reverse order, so the callback goes before the table it was built
    // on. Keep this order of declaration.
    CMeterTable m_table;
    std::unique_ptr<CServerCallback> m_callback;
};

TEST_F(AddressSpaceTest, TreeAndFlatOrder) {
    auto browser = NewBrowser();
    EXPECT_EQ(Browse(*browser, BrowseBranches), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_TRUE(Browse(*browser, BrowseItems).empty());  // the root has no items
    ASSERT_EQ(browser->MoveDown("M1"), 1);
    // Items are ordered by kind first and by channel second: all flow rates, then all totals.
    EXPECT_EQ(Browse(*browser, BrowseItems),
              (std::vector<std::string>{"1通道瞬时流量", "2通道瞬时流量", "1通道累积流量",
                                        "2通道累积流量"}));
    // The flat browse is started inside M1 and still covers M2, with the full identifier, meter
    // name and dot included, for each item.
    EXPECT_EQ(Browse(*browser, BrowseFlat),
              (std::vector<std::string>{"M1.1通道瞬时流量", "M1.2通道瞬时流量", "M1.1通道累积流量",
                                        "M1.2通道累积流量", "M2.1通道瞬时流量"}));
    // A flat browse leaves the browser at the root.
    EXPECT_EQ(Browse(*browser, BrowseBranches), (std::vector<std::string>{"M1", "M2"}));
}

TEST_F(AddressSpaceTest, ItemTypesAndIdentifiers) {
    TagRecord record;
    // Totals are doubles and flow rates are singles, and the identifier alone is enough to find
    // out which.
    ASSERT_EQ(m_callback->FillTag(&record, Gbk("M1.2通道累积流量")), S_OK);
    EXPECT_EQ(record.nativeDataType, VT_R8);
    ASSERT_EQ(m_callback->FillTag(&record, Gbk("M2.1通道瞬时流量")), S_OK);
    EXPECT_EQ(record.nativeDataType, VT_R4);
    // M2 was made without totals, so the identifier is unknown although both the meter and its
    // channel exist.
    EXPECT_EQ(m_callback->FillTag(&record, Gbk("M2.1通道累积流量")), OPC_E_UNKNOWNITEMID);
    CTag* tag = Find("M1.1通道瞬时流量");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(GbkToUtf8(m_callback->GetTagItemID(tag)), "M1.1通道瞬时流量");
    // The same item whatever the letter case of the meter's name.
    EXPECT_EQ(Find("m1.1通道瞬时流量"), tag);
    // A meter's name alone is a branch and not an item, so it finds no tag, just like an empty
    // identifier or a meter that isn't there.
    EXPECT_EQ(Find("M1"), nullptr);
    EXPECT_EQ(Find(""), nullptr);
    EXPECT_EQ(Find("M3.1通道瞬时流量"), nullptr);
}

TEST_F(AddressSpaceTest, BrowsingUpDownAndItemIds) {
    auto browser = NewBrowser();
    EXPECT_EQ(browser->GetOrganization(), 1);
    EXPECT_EQ(browser->MoveUp(), 0);  // at the root
    // A failed move leaves the browser where it was, so the next move still starts from the root.
    EXPECT_EQ(browser->MoveDown("nowhere"), 0);
    ASSERT_EQ(browser->MoveDown("m2"), 1);
    // The browser puts the name of its current branch before the item name, spelled as the meter
    // has it ("M2") and not as the move was typed ("m2").
    EXPECT_EQ(GbkToUtf8(browser->GetItemID(Gbk("1通道瞬时流量"))), "M2.1通道瞬时流量");
    // M2 has no total, and an item missing from the current branch gives an empty string instead
    // of a made-up identifier.
    EXPECT_STREQ(browser->GetItemID(Gbk("1通道累积流量")), "");
    EXPECT_EQ(browser->MoveUp(), 1);
    EXPECT_EQ(browser->MoveUp(), 0);
}

TEST_F(AddressSpaceTest, NameFilterAndReset) {
    auto browser = NewBrowser();
    // In a flat browse the filter is held against the whole identifier, not just the part after
    // the dot.
    EXPECT_EQ(Browse(*browser, BrowseFlat, "*累积*"),
              (std::vector<std::string>{"M1.1通道累积流量", "M1.2通道累积流量"}));
    // "m" matches "M" without regard to case, "?" takes the meter's digit and "#" the channel's
    // digit. That leaves the flow rates M1.1, M1.2 and M2.1, which makes three.
    EXPECT_EQ(Browse(*browser, BrowseFlat, "m?.#通道瞬时流量").size(), 3u);
    EXPECT_EQ(Browse(*browser, BrowseBranches, "[!M]*"), (std::vector<std::string>{}));
    EXPECT_EQ(Browse(*browser, BrowseBranches, "M[2-9]"), (std::vector<std::string>{"M2"}));
    browser->BeginBrowse(BrowseBranches, "", VT_EMPTY, 0);
    EXPECT_STREQ(browser->Next(), "M1");
    // Reset goes back to the start of the walk that is under way, so M1 comes a second time
    // without another BeginBrowse.
    browser->Reset();
    EXPECT_STREQ(browser->Next(), "M1");
    EXPECT_STREQ(browser->Next(), "M2");
    EXPECT_STREQ(browser->Next(), "");
}

TEST_F(AddressSpaceTest, DottedMeterNameStillResolves) {
    CMeter dotted = Meter(3, "A.B", 1, false);
    // The meter is announced first and moved into the table afterwards, since the local object is
    // no longer usable after the move.
    m_callback->AddMeter(dotted);
    m_table.push_back(std::move(dotted));
    // The identifier has two dots, and splitting it at the first one would look for a meter "A".
    // The lookup has to arrive at the meter "A.B" and the item behind the last dot.
    EXPECT_NE(Find("A.B.1通道瞬时流量"), nullptr);
    EXPECT_NE(Find("a.b.1通道瞬时流量"), nullptr);
    EXPECT_EQ(Find("A.1通道瞬时流量"), nullptr);
}

TEST_F(AddressSpaceTest, GbkNamesCompareOnWholeCharacters) {
    // Trail bytes 'A' and 'a' make two different characters.
    EXPECT_FALSE(SameMeterName("\x81\x41", "\x81\x61"));
    // 0x81 is a lead byte, so the 0x41 after it belongs to the same character. The plain letters
    // "ab" are compared without regard to case, the double-byte character as it stands.
    EXPECT_TRUE(SameMeterName("ab\x81\x41", "AB\x81\x41"));
    // The last letters differ in case alone, but the characters before them are different, so the
    // names differ.
    EXPECT_FALSE(SameMeterName("\x81\x41x", "\x81\x61X"));
    CMeter upper = Meter(3, "\x81\x41", 1, false);
    CMeter lower = Meter(4, "\x81\x61", 1, false);
    m_callback->AddMeter(upper);
    m_callback->AddMeter(lower);
    // The name is given as raw bytes, and just the item part goes through Gbk. The dot also ends
    // the escape \x41, which would otherwise take in any hexadecimal digit that follows.
    CTag* first = m_callback->FindTag("\x81\x41.1" + Gbk("通道瞬时流量"));
    CTag* second = m_callback->FindTag("\x81\x61.1" + Gbk("通道瞬时流量"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A lookup that folded case byte by byte would make one name of the two and return the same
    // tag twice.
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
    m_table.push_back(std::move(upper));
    m_table.push_back(std::move(lower));
}

TEST_F(AddressSpaceTest, UpdateRates) {
    // Periods below 10 ms are raised to 10 and longer ones are kept. The first entry spells out
    // std::pair because the type of the list is deduced from it.
    for (const auto& [requested, adjusted] : {std::pair{0u, 10u}, {5u, 10u}, {250u, 250u}})
        EXPECT_EQ(m_callback->AdjustUpdateRate(requested), adjusted) << requested;
}

TEST_F(AddressSpaceTest, Properties) {
    const std::string id = Gbk("M1.1通道累积流量");
    int count = 0;
    CTag* tag = nullptr;
    ASSERT_EQ(m_callback->QueryItem(id, &count, &tag), S_OK);
    // Six is the number of properties listed below: the five standard ones with identifiers 1 to 5
    // and the description, 101.
    EXPECT_EQ(count, 6);
    // The tag found before is used again below, so a failed query must not clear it.
    EXPECT_EQ(m_callback->QueryItem(Gbk("M9.x"), &count, &tag), OPC_E_UNKNOWNITEMID);

    std::vector<uint32_t> ids;
    std::vector<std::string> descriptions;
    std::vector<VARTYPE> types;
    // Asking for 9 properties yields the six that exist, with the three lists running in parallel.
    ASSERT_EQ(m_callback->QueryPropertyList(id, 9, tag, &ids, &descriptions, &types), S_OK);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 101}));
    // Property 2 is the value itself and so has the item's own type, VT_R8 for a total. The types
    // of the others don't depend on the item.
    EXPECT_EQ(types, (std::vector<VARTYPE>{VT_I2, VT_R8, VT_I2, VT_DATE, VT_I4, VT_BSTR}));
    EXPECT_EQ(descriptions[5], "Item Description");
    // Without the tag from QueryItem the list is refused, even though the identifier is a valid
    // one.
    EXPECT_EQ(m_callback->QueryPropertyList(id, 2, nullptr, &ids, &descriptions, &types),
              OPC_E_UNKNOWNITEMID);

    std::vector<COpcVariant> values;
    std::vector<HRESULT> errors;
    // Property 6 doesn't exist. That shows in its own error entry while the call as a whole
    // succeeds and the properties around it are still read.
    ASSERT_EQ(m_callback->ReadProperties(id, {1, 6, 101}, &values, &errors), S_OK);
    EXPECT_EQ(values[0].vt, VT_I2);
    // The value of property 1 is the type code of the item, here VT_R8, carried in a short.
    EXPECT_EQ(values[0].iVal, VT_R8);
    EXPECT_EQ(errors[1], OPC_E_INVALID_PID);
    EXPECT_EQ(values[2].bstrVal, "Item Description goes here");
    EXPECT_EQ(errors[2], S_OK);
    EXPECT_EQ(m_callback->ReadProperties("nothing", {1}, &values, &errors), OPC_E_UNKNOWNITEMID);
}

TEST_F(AddressSpaceTest, TimestampPropertyKeepsTheExactTime) {
    // A conversion by way of DOS times, which count in steps of two seconds, would lose both the
    // odd second and the 123 ms.
    const FILETIME odd = FileTimeFromUnixMs(1'765'000'001'123);  // an odd second
    m_callback->PublishMeter(m_table[1], {true, false}, odd);
    std::vector<COpcVariant> values;
    std::vector<HRESULT> errors;
    ASSERT_EQ(m_callback->ReadProperties(Gbk("M2.1通道瞬时流量"), {2, 3, 4}, &values, &errors),
              S_OK);
    EXPECT_EQ(values[0].vt, VT_R4);
    EXPECT_EQ(values[1].iVal, OPC_QUALITY_GOOD);
    // Compares for equality without a tolerance: the date is a double counting days, and the way
    // back must give the very same file time.
    EXPECT_EQ(VariantDateToFileTime(values[2].date), odd);
    EXPECT_EQ(VariantToText(values[2]), "2025-12-06 05:46:41.123");
}

TEST_F(AddressSpaceTest, WriteConvertsToTheNativeTypeOrLeavesTheValue) {
    CTag* tag = m_callback->FindTag(Gbk("M1.1通道瞬时流量"));
    ASSERT_NE(tag, nullptr);
    // The text becomes a single because the item is one. 2.5 has an exact binary form, so the
    // comparison below needs no tolerance.
    EXPECT_EQ(m_callback->Write(tag, COpcVariant::Text("2.5")), S_OK);
    EXPECT_EQ(m_callback->Read(tag).value.vt, VT_R4);
    EXPECT_EQ(m_callback->Read(tag).value.fltVal, 2.5f);
    EXPECT_EQ(m_callback->Write(tag, COpcVariant::Text("many")), DISP_E_TYPEMISMATCH);
    // 1e300 is a valid double but lies far beyond the largest single, about 3.4e38. This is an
    // overflow and not a type mismatch.
    EXPECT_EQ(m_callback->Write(tag, COpcVariant::R8(1e300)), DISP_E_OVERFLOW);
    // Both refused writes must leave the 2.5 of the first one in place.
    EXPECT_EQ(m_callback->Read(tag).value.fltVal, 2.5f);
    tag->Release();
}

TEST_F(AddressSpaceTest, VendorAndErrorTexts) {
    EXPECT_EQ(m_callback->GetVendorString(), "Valmoreth-inc");
    EXPECT_EQ(m_callback->GetErrorString(OPC_E_UNKNOWNITEMID), "Vendor Error string");
}

TEST_F(AddressSpaceTest, RemovedMeterLivesForItsBrowserAndHeldItem) {
    auto browser = NewBrowser();
    // The browser stands inside M1 and a tag of M1 is held while the meter is removed. Both must
    // go on working without the meter's table entry.
    ASSERT_EQ(browser->MoveDown("M1"), 1);
    CTag* held = m_callback->FindTag(Gbk("M1.2通道瞬时流量"));
    ASSERT_NE(held, nullptr);
    // RemoveMeter gets the table entry and so has to come before the erase that destroys it.
    m_callback->RemoveMeter(m_table[0]);
    m_table.erase(m_table.begin());
    // New lookups fail right after the removal, although the old tag still exists for its holder.
    EXPECT_EQ(Find("M1.2通道瞬时流量"), nullptr);
    EXPECT_EQ(Browse(*browser, BrowseItems).size(), 4u);
    EXPECT_EQ(GbkToUtf8(m_callback->GetTagItemID(held)), "M1.2通道瞬时流量");
    // From the removed branch the way up still leads to the root, which now lists M2 alone.
    EXPECT_EQ(browser->MoveUp(), 1);
    EXPECT_EQ(Browse(*browser, BrowseBranches), (std::vector<std::string>{"M2"}));
    // Gives back the reference taken by FindTag, which kept the tag usable until here.
    held->Release();
}

// A meter added comes last in the flat list and a meter removed leaves it, as a list rebuilt
// from the tree has it; a walk begun before the changes goes on through the list it began.
TEST_F(AddressSpaceTest, TheFlatListFollowsEveryChangeOfTheTree) {
    // This walk takes one name before the meters change and the rest after both changes, while the
    // second browser starts its walks afresh.
    auto walking = NewBrowser();
    walking->BeginBrowse(BrowseFlat, "", VT_EMPTY, 0);
    EXPECT_EQ(GbkToUtf8(walking->Next()), "M1.1通道瞬时流量");
    CMeter added = Meter(3, "M3", 1, true);
    m_callback->AddMeter(added);
    m_table.push_back(std::move(added));
    auto browser = NewBrowser();
    EXPECT_EQ(Browse(*browser, BrowseFlat),
              (std::vector<std::string>{"M1.1通道瞬时流量", "M1.2通道瞬时流量", "M1.1通道累积流量",
                                        "M1.2通道累积流量", "M2.1通道瞬时流量", "M3.1通道瞬时流量",
                                        "M3.1通道累积流量"}));
    m_callback->RemoveMeter(m_table[0]);
    m_table.erase(m_table.begin());
    EXPECT_EQ(
        Browse(*browser, BrowseFlat),
        (std::vector<std::string>{"M2.1通道瞬时流量", "M3.1通道瞬时流量", "M3.1通道累积流量"}));
    std::vector<std::string> rest;
    for (const char* name = walking->Next(); name[0] != '\0'; name = walking->Next())
        rest.push_back(GbkToUtf8(name));
    // The rest still has the items of M1, which is gone by now, and none of M3, which came after
    // the walk had begun.
    EXPECT_EQ(rest, (std::vector<std::string>{"M1.2通道瞬时流量", "M1.1通道累积流量",
                                              "M1.2通道累积流量", "M2.1通道瞬时流量"}));
}

// The toolkit's conversions, as a client's write or a property read meets them.
TEST(VariantTest, ConversionTable) {
    struct Case {
        const char* why;
        COpcVariant from;
        VARTYPE to;
        HRESULT result;
        const char* text;  // the converted value as text
    };
    COpcVariant empty;
    // Blanks around a number are accepted, a comma is not. Halves round to the even neighbour: 2.5
    // gives 2 and -7.5 gives -8. 40000 is past the short's limit of 32767, and 1e39 is past the
    // largest single. Not-a-number and infinity are refused in two ways: as text they are a type
    // mismatch, as numbers an overflow, even when source and target have the same type.
    const Case cases[] = {
        {"text to single", COpcVariant::Text(" 12.25 "), VT_R4, S_OK, "12.25"},
        {"text to double", COpcVariant::Text("-1e3"), VT_R8, S_OK, "-1000"},
        {"text that is no number", COpcVariant::Text("12,5"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {"empty text", COpcVariant::Text(""), VT_R4, DISP_E_TYPEMISMATCH, ""},
        {"double too big for single", COpcVariant::R8(1e39), VT_R4, DISP_E_OVERFLOW, ""},
        {"double to short rounds half to even", COpcVariant::R8(2.5), VT_I2, S_OK, "2"},
        {"double past short", COpcVariant::R8(40000), VT_I2, DISP_E_OVERFLOW, ""},
        {"single to long", COpcVariant::R4(-7.5f), VT_I4, S_OK, "-8"},
        {"single to text", COpcVariant::R4(0.1f), VT_BSTR, S_OK, "0.1"},
        {"short to bool", COpcVariant::I2(3), VT_BOOL, S_OK, "True"},
        {"empty to double", empty, VT_R8, S_OK, "0"},
        {"date to double", COpcVariant::Date(45000.5), VT_R8, S_OK, "45000.5"},
        {"text nan", COpcVariant::Text("nan"), VT_R4, DISP_E_TYPEMISMATCH, ""},
        {"text inf", COpcVariant::Text("inf"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {"text -infinity", COpcVariant::Text("-infinity"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {"text NaN to long", COpcVariant::Text("NaN"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {"infinite double", COpcVariant::R8(HUGE_VAL), VT_R8, DISP_E_OVERFLOW, ""},
        {"NaN single", COpcVariant::R4(std::nanf("")), VT_R4, DISP_E_OVERFLOW, ""},
        {"infinite double to date", COpcVariant::R8(-HUGE_VAL), VT_DATE, DISP_E_OVERFLOW, ""},
        {"NaN double to bool", COpcVariant::R8(std::nan("")), VT_BOOL, DISP_E_OVERFLOW, ""},
    };
    for (const Case& c : cases) {
        // The target starts with a known text, so a failed conversion that clears it or writes
        // half a result is noticed.
        COpcVariant out = COpcVariant::Text("untouched");
        EXPECT_EQ(VariantChangeType(&out, c.from, c.to), c.result) << c.why;
        if (c.result == S_OK) {
            EXPECT_EQ(out.vt, c.to) << c.why;
            EXPECT_EQ(VariantToText(out), c.text) << c.why;
        } else {
            EXPECT_EQ(out.bstrVal, "untouched") << c.why;
        }
    }
}

TEST(FilterTest, Patterns) {
    struct Case {
        const char* text;
        const char* filter;
        // The result the matcher must return, 1 for a match and 0 for none.
        int match;
        int caseSensitive = 0;
        const char* why = "";
    };
    // A filter has to cover the whole text: "Flow#" fails on "Flow12" because the 2 is left over.
    // The bytes D6 D0 form one GBK character, so a single "?" takes both. In "abcabd" the star of
    // "*ab?" can't stop at the first "ab", since "abd" would remain after the "?", and has to go
    // on to the second one.
    const Case cases[] = {
        {"Flow12", "flow*", 1},
        {"Flow12", "Flow#", 0},
        {"Flow12", "Flow##", 1},
        {"Flow12", "?low12", 1},
        {"Flow12", "[A-F]*", 1},
        {"Flow12", "[!F]*", 0},
        {"", "*", 1},
        {"abc", "", 0},
        {"a\xD6\xD0z", "a?z", 1},
        {"a\xD6\xD0z", "*\xD6\xD0*", 1},
        {"a\xD6\xD0z", "*\xD0*", 0},  // a trail byte is no character of its own
        {"abcabd", "*ab?", 1},
        {"abcabd", "*abc", 0},
        {"x1y", "*#*", 1},
        {"FT#1", "FT##*", 0, 0, "'#' is a digit, never the '#' itself"},
        {"FT11", "FT##*", 1, 0, "'#' takes any digit"},
        {"FT#1", "FT?#*", 1, 0, "'?' still takes a '#'"},
        {"FT#1", "FT[#]#", 1, 0, "a '#' in a set is the '#' itself"},
        {"x#y", "*#*", 0, 0, "a '#' in the text is no digit"},
        {"ab", "a**", 1},
        {"", "?", 0},
        {"abc", "*[!a-b]", 1},
        {"Flow", "flow", 0, 1, "case counts"},
        {"\x81\x41", "*A", 0, 0, "a star never stops inside a double-byte character"},
        {"FT101", "[a-z]*", 1, 0, "a range without regard to case"},
        {"FT101", "[f]*", 1, 0, "a set letter without regard to case"},
        {"ft101", "[A-Z]*", 1, 0, "an upper-case range without regard to case"},
        {"FT101", "[a-z]*", 0, 1, "a range where case counts"},
        {"\xFE\x4Dx", "[\xFE\x4D\x04-\xFE]x", 1, 0, "a range ending in a lead byte ends the set"},
        {"\xFE\x4D", "[\x04-\xFE]", 0, 0, "a double-byte character is in no range"},
        {"x\xFE\x4D", "*[\xFE\x4D\x04-\xFE]*[", 0, 0,
         "a set read alike for both characters leaves an empty set at the end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpcMatchFilter(c.text, c.filter, c.caseSensitive), c.match)
            << c.text << " " << c.filter << " " << c.why;
}

// Filters that make a backtracking matcher try every way to share the text among the stars:
// the matcher must answer each of them at once (a stuck one would hold its client for hours).
TEST(FilterTest, ManyStarsAnswerAtOnce) {
    // The name contains no "b", so a filter ending in "b" can't match, and a simple matcher would
    // find that out only after trying every split.
    const std::string name = "FT1." + std::string(70, 'a');
    std::string stars;
    // Forty times "*a" against 70 letters "a" can be placed in about 5.5e19 ways, the number of
    // choices of 40 out of 70.
    for (int i = 0; i < 40; ++i)
        stars += "*a";
    struct Case {
        const char* why;
        std::string filter;
        int match;
    };
    const Case cases[] = {
        {"40 stars and a final letter", std::string(40, '*') + "b", 0},
        {"40 stars between letters", stars + "*b", 0},
        {"40 stars between letters that match", stars + "*", 1},
        {"stars and sets", std::string(20, '*') + "[a-a]*[!a]", 0},
        {"question marks", "*" + std::string(60, '?') + "*b", 0},
    };
    // The steady clock doesn't jump when the system time is set. The limit of one second covers
    // all the cases together.
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases)
        EXPECT_EQ(OpcMatchFilter(name.c_str(), c.filter.c_str(), 0), c.match) << c.why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace

namespace {

// One client's lines, in process, as the socket passes them on.
TEST_F(AddressSpaceTest, SessionLines) {
    // The session is driven directly, without a socket. Lines and answers are UTF-8 here, unlike
    // the identifiers passed to the callback.
    COpcSession session(m_callback.get());
    struct Case {
        const char* line;
        const char* answer;
    };
    // The lines share one session and depend on their order: "down m2" sets the branch for "items"
    // and "id", the first "up" returns to the root, and the second one fails there. 0x80020005 is
    // the type mismatch and 0xC0040007 the unknown item. The period 4294967296 is one more than 32
    // bits hold, and the one of twenty digits doesn't fit into 64 bits either, so the parser must
    // notice the overflow instead of wrapping around.
    const Case cases[] = {
        {"branches", "M1\nM2\nok\n"},
        {"down m2", "ok\n"},
        {"items *瞬时*", "1通道瞬时流量\nok\n"},
        {"id 1通道瞬时流量", "M2.1通道瞬时流量\nok\n"},
        {"up", "ok\n"},
        {"up", "error: no such branch\n"},
        {"write M2.1通道瞬时流量 4.25", "ok\n"},
        {"write M2.1通道瞬时流量 lots", "error: 0x80020005 Vendor Error string\n"},
        {"write M2.1通道瞬时流量 nan", "error: 0x80020005 Vendor Error string\n"},
        {"write M1.1通道累积流量 inf", "error: 0x80020005 Vendor Error string\n"},
        {"write M1.1通道累积流量 -infinity", "error: 0x80020005 Vendor Error string\n"},
        {"read M9.1通道瞬时流量", "error: 0xC0040007 Vendor Error string\n"},
        {"props M1.1通道累积流量",
         "1 Item Canonical DataType (VT_I2): 5\n2 Item Value (VT_R8): \n"
         "3 Item Quality (VT_I2): 0\n4 Item Timestamp (VT_DATE): -\n"
         "5 Item Access Rights (VT_I4): 3\n"
         "101 Item Description (VT_BSTR): Item Description goes here\nok\n"},
        {"vendor", "Valmoreth-inc\nok\n"},
        {"fly", "error: unknown command \"fly\" (help)\n"},
        {"watch M2.1通道瞬时流量 4294967296",
         "error: period \"4294967296\" is not 0 to 4294967295 ms\n"},
        {"watch M2.1通道瞬时流量 99999999999999999999",
         "error: period \"99999999999999999999\" is not 0 to 4294967295 ms\n"},
        {"", "ok\n"},
        {"   ", "ok\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.Execute(c.line), c.answer) << c.line;
    // The 4.25 has outlived the two refused writes after it. A client's write sets the value
    // alone: quality and time stay as they are before the first publishing.
    EXPECT_EQ(session.Execute("read M2.1通道瞬时流量"),
              "M2.1通道瞬时流量 = 4.25 VT_R4 quality 0 bad -\nok\n");
    // The refused infinities have left this item without any value, hence VT_EMPTY instead of its
    // native VT_R8.
    EXPECT_EQ(session.Execute("read M1.1通道累积流量"),
              "M1.1通道累积流量 =  VT_EMPTY quality 0 bad -\nok\n");
    EXPECT_EQ(session.MsToNextReport(0), -1);  // no refused period became a watch
    // A filter is bounded; the longest one allowed still works.
    EXPECT_EQ(session.Execute("flat " + std::string(COpcSession::kMaxFilter, '*')),
              "M1.1通道瞬时流量\nM1.2通道瞬时流量\nM1.1通道累积流量\nM1.2通道累积流量\n"
              "M2.1通道瞬时流量\nok\n");
    EXPECT_EQ(session.Execute("flat " + std::string(COpcSession::kMaxFilter + 1, '*')),
              "error: filter longer than 256 bytes\n");
}

TEST_F(AddressSpaceTest, WatchReportsChangesOfValueOrQuality) {
    COpcSession session(m_callback.get());
    // The requested 5 ms is raised to the shortest period, 10 ms, and the answer names the period
    // in force.
    EXPECT_EQ(session.Execute("watch M2.1通道瞬时流量 5"),
              "watching M2.1通道瞬时流量 (VT_R4) every 10 ms\nok\n");
    EXPECT_EQ(session.MsToNextReport(1000), 0);  // a new watch is due at once
    // The first report comes even though nothing has been published, so the client learns the
    // state it starts from.
    EXPECT_EQ(session.TakeChanges(1000), "* M2.1通道瞬时流量 =  VT_EMPTY quality 0 bad -\n");
    EXPECT_EQ(session.MsToNextReport(1000), 10);
    // The watch is due at 1010, but nothing has changed. The empty report still moves the next one
    // on to 1020.
    EXPECT_EQ(session.TakeChanges(1010), "");
    // The value is put into the meter's record first, and PublishMeter then carries it over to the
    // tags.
    m_table[1].info->fValue[0] = 3.5f;
    m_callback->PublishMeter(m_table[1], {true, false}, FileTimeFromUnixMs(0));
    EXPECT_EQ(session.TakeChanges(1015), "");  // not due yet
    EXPECT_EQ(session.TakeChanges(1020),
              "* M2.1通道瞬时流量 = 3.5 VT_R4 quality 192 good 1970-01-01 00:00:00.000\n");
    m_callback->PublishMeter(m_table[1], {true, false}, FileTimeFromUnixMs(1000));
    EXPECT_EQ(session.TakeChanges(1030), "");  // only the time moved
    // The first flag is false here, which marks the flow rate as bad.
    m_callback->PublishMeter(m_table[1], {false, false}, FileTimeFromUnixMs(2000));
    // A changed quality is enough for a report. The value 3.5 and the time of one second come from
    // the last good publishing, and the two seconds passed with the bad one don't appear.
    EXPECT_EQ(session.TakeChanges(1040),
              "* M2.1通道瞬时流量 = 3.5 VT_R4 quality 24 bad 1970-01-01 00:00:01.000\n");
    EXPECT_EQ(session.Execute("unwatch"), "ok\n");
    EXPECT_EQ(session.MsToNextReport(1040), -1);
}

// Each watch is reported at its own period, not at the shortest one of the client.
TEST_F(AddressSpaceTest, EveryWatchKeepsItsOwnPeriod) {
    COpcSession session(m_callback.get());
    ASSERT_EQ(session.Execute("watch M1.1通道瞬时流量 5000").substr(0, 9), "watching ");
    ASSERT_EQ(session.Execute("watch M2.1通道瞬时流量 100").substr(0, 9), "watching ");
    // Both watches are new and therefore due at time 0. This call takes their first reports, so
    // the steps below start from a common point.
    ASSERT_EQ(session.TakeChanges(0).size() > 0, true);  // the first reports of both
    struct Step {
        uint64_t nowMs;
        float m1;  // published before the step
        float m2;
        const char* reported;  // the meters reported at the step
    };
    // M1 is due at 5000 and 10000, M2 at every step. The values differ from step to step, so a due
    // watch has a change to report and a missing line means that it wasn't due. The jump from 200
    // to 3000 skips many periods of M2.
    const Step steps[] = {
        {100, 1, 1, "M2"},     {200, 2, 2, "M2"},  {3000, 3, 3, "M2"}, {4900, 4, 4, "M2"},
        {5000, 5, 5, "M1 M2"}, {5100, 6, 6, "M2"}, {9900, 7, 7, "M2"}, {10000, 8, 8, "M1 M2"},
    };
    for (const Step& step : steps) {
        m_table[0].info->fValue[0] = step.m1;
        m_table[1].info->fValue[0] = step.m2;
        m_callback->PublishMeter(m_table[0], {true, true}, FileTimeFromUnixMs(0));
        m_callback->PublishMeter(m_table[1], {true, false}, FileTimeFromUnixMs(0));
        const std::string lines = session.TakeChanges(step.nowMs);
        std::string reported;
        // The meters are looked up in a fixed order, so the result doesn't depend on the order of
        // the lines in the report.
        for (const char* meter : {"M1", "M2"}) {
            if (lines.find(std::string("* ") + meter) != std::string::npos)
                reported += reported.empty() ? meter : std::string(" ") + meter;
        }
        EXPECT_EQ(reported, step.reported) << "at " << step.nowMs << " ms";
    }
    // M2 is due again at 10100 and M1 not before 15000, so the nearer one sets the wait of 100 ms.
    EXPECT_EQ(session.MsToNextReport(10000), 100);
}

// A client's watches are bounded: past the limit a watch is refused, the others stay.
TEST_F(AddressSpaceTest, WatchesPerClientAreLimited) {
    COpcSession session(m_callback.get());
    // The same item is watched each time, so the limit counts watches and not different items.
    for (size_t i = 0; i < COpcSession::kMaxWatches; ++i)
        ASSERT_EQ(session.Execute("watch M2.1通道瞬时流量 1000").substr(0, 9), "watching ") << i;
    EXPECT_EQ(session.Execute("watch M2.1通道瞬时流量 1000"),
              "error: at most 1024 watches a client (unwatch ends them)\n");
    // The watches accepted before the refusal are still there and, being new, due at once.
    EXPECT_EQ(session.MsToNextReport(0), 0);
    EXPECT_EQ(session.Execute("unwatch"), "ok\n");
    // After "unwatch" there is room again. This line also leaves out the period, which is
    // optional.
    EXPECT_EQ(session.Execute("watch M2.1通道瞬时流量").substr(0, 9), "watching ");
}

TEST(MeterLineTest, MeterOptionsAndMovingValues) {
    SimMeter meter;
    // The text has three numbers, for station, mode and channels. Refused are station 0, mode 5,
    // channel counts of 0 and 65, a missing part, letters after a number and text without numbers.
    for (const char* bad : {"0:1:4", "1:5:4", "1:1:0", "1:1:65", "1:1", "1:1:4x", "a:b:c"})
        EXPECT_FALSE(CMeterLine::ParseMeter(bad, &meter)) << bad;
    ASSERT_TRUE(CMeterLine::ParseMeter("7:2:3", &meter));
    EXPECT_EQ(meter.station, 7);
    EXPECT_EQ(meter.mode, 2);
    // The starting values follow from the channel: 10 times its number plus 0.5 for the flow rate,
    // and 1000 times its number for the total.
    EXPECT_EQ(meter.values, (std::vector<float>{10.5f, 20.5f, 30.5f}));
    EXPECT_EQ(meter.totals, (std::vector<double>{1000.0, 2000.0, 3000.0}));
    const SimMeter later = CMeterLine::AtStep(meter, 10);
    EXPECT_NE(later.values[0], meter.values[0]);
    // The flow rate moves but stays near its starting value, and the bound leaves a little room
    // for rounding in single precision.
    EXPECT_LE(std::fabs(later.values[0] - meter.values[0]), 1.06f);
    // The third total grows by 30 in ten steps, from 3000 to 3030, which is 3 a step.
    EXPECT_EQ(later.totals[2], 3030.0);
    CMeterLine line({meter});
    EXPECT_TRUE(line.Mute(7, true));
    // The line has station 7 alone, so muting station 8 finds no meter and reports false.
    EXPECT_FALSE(line.Mute(8, true));
}

}  // namespace
