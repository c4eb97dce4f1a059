/*
 * Checks the rules between stored serial parameters and the choices of a dialog, without opening
 * one. The Find functions turn a stored value into an item index, or -1 when nothing matches.
 * ApplyComChoice goes the other way and changes a record in place, so the tests start from a known
 * record and look for the fields that kept their old values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "settings/ComChoices.h"

namespace {

TEST(ComChoices, StoredValuesSelectTheirItems) {
    const struct {
        const char* why;
        const char* port;
        int portItem;
    } ports[] = {
        {"listed name", "COM3", 2},
        {"letter case aside", "com2", 1},
        {"a prefix selects the first item", "COM", 0},
        {"five characters begin no item", "COM10", -1},
        {"empty name selects nothing", "", -1},
    };
    for (const auto& c : ports) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FindPortItem(c.port), c.portItem);
    }
    const struct {
        // 115200 and 300 lie outside the listed rates and give -1, not the nearest item.
        int baudrate, item;
    } rates[] = {{1200, 0}, {9600, 3}, {19200, 4}, {57600, 6}, {115200, -1}, {300, -1}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.baudrate);
        EXPECT_EQ(FindBaudItem(c.baudrate), c.item);
    }
    EXPECT_EQ(FindIntervalItem(1), 0);
    EXPECT_EQ(FindIntervalItem(60), 6);
    EXPECT_EQ(FindIntervalItem(240), 8);
    EXPECT_EQ(FindIntervalItem(3), -1);
}

_tagComParam Previous() {
    // Zeroed first, so the fields not set below are 0 and the port name has a clean tail.
    _tagComParam param{};
    std::strcpy(param.szPort, "COM2");
    param.nAddress = 8;
    param.nBaudrate = 9600;
    param.nInterval = 3;
    param.nParity = 1;
    param.nReadErrorTimes = 2;
    return param;
}

TEST(ComChoices, ChoicesTheRecordCannotHoldKeepThePreviousValue) {
    ComChoice choice;
    choice.address = 300;
    choice.port = "COM4";
    choice.baudItem = -1;
    choice.interval = 0;
    choice.parityItem = 3;  // the empty fourth item of the English list
    _tagComParam param = Previous();
    ApplyComChoice(choice, param);
    // The address is taken without a range check here; the limits of 1 to 255 are kept by the
    // dialog before it applies a choice.
    EXPECT_EQ(param.nAddress, 300);
    EXPECT_STREQ(param.szPort, "COM4");
    EXPECT_EQ(param.nBaudrate, 9600);
    EXPECT_EQ(param.nInterval, 3);
    EXPECT_EQ(param.nParity, 1);
    EXPECT_EQ(param.nReadErrorTimes, 2);

    // The same record is used again, so the 3 and 1 expected below are the values that survived
    // the first call.
    choice.interval = -5;
    choice.parityItem = -1;
    ApplyComChoice(choice, param);
    EXPECT_EQ(param.nInterval, 3);
    EXPECT_EQ(param.nParity, 1);

    choice.interval.reset();  // no interval item selected
    ApplyComChoice(choice, param);
    EXPECT_EQ(param.nInterval, 3);
}

TEST(ComChoices, ListedChoicesAreTaken) {
    ComChoice choice;
    choice.port = "COM1";
    choice.baudItem = 6;
    choice.interval = 60;
    choice.parityItem = 2;
    _tagComParam param = Previous();
    ApplyComChoice(choice, param);
    EXPECT_EQ(param.nBaudrate, 57600);
    EXPECT_EQ(param.nInterval, 60);
    EXPECT_EQ(param.nParity, 2);
}

TEST(ComChoices, PortNameIsCutToWhatTheReaderKeeps) {
    const struct {
        const char* why;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"five characters fit", "COM10", "COM10"},
        {"six are cut", "COM123", "COM12"},
        {"far too long", "COM1234567890", "COM12"},
        {"no half of a double-byte character", "COM1\xB4\xAE", "COM1"},
        {"empty stays empty", "", ""},
    };
    // For the double-byte case, five bytes would end in the lone lead byte 0xB4, so the cut goes
    // back one more and leaves COM1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ComChoice choice;
        choice.port = c.typed;
        _tagComParam param = Previous();
        // Filled with x so that old bytes behind a shorter name show. The comparison covers all
        // eight bytes: COM12 must be followed by three NULs.
        std::memset(param.szPort, 'x', sizeof param.szPort);
        ApplyComChoice(choice, param);
        char expected[8] = {};
        std::memcpy(expected, c.stored.data(), c.stored.size());
        EXPECT_EQ(std::memcmp(param.szPort, expected, sizeof expected), 0);
    }
}

}  // namespace
