/*
 * Follows a model code on its way to a plug-in library: the driver name is derived from the code,
 * checked for length and characters, and turned into a path under the program folder. The last
 * test holds the model table to the same naming rule.
 */
#include <gtest/gtest.h>

#include <set>

#include "DeviceModels.h"
#include "drivers/DriverName.h"
#include "platform/ProgramSettings.h"

TEST(DriverName, FromModelCode) {
    struct Case {
        const char* name;
        std::string_view code;
        const char* driver;
    };
    // RZK4HN7555 loses its first two characters and keeps the next five, K4HN7; RZK4HD has just
    // four left. The zero-byte row states its length, as a string_view made from the bare literal
    // would stop at the first zero.
    const Case cases[] = {
        {"PFamilyFixUp", "RZP8R", "P4HN3"},
        {"PFamilyFixUpOtherCode", "RZP1R", "P4HN3"},
        {"BlockFamilyGetsPrefix", "K77U3", "K77U3"},
        {"BlockFamilyLongerCode", "K77U35", "K77U3"},
        {"CharactersThreeToSeven", "RZK4HN7555", "K4HN7"},
        {"SixCharactersGiveFour", "RZK4HD", "K4HD"},
        {"PrefixOnlyIsNoDriver", "RZ", ""},
        {"ZeroByteEndsTheCode", std::string_view("RZK4HD\0\0\0\0", 10), "K4HD"},
        {"EmptyIsNoDriver", "", ""},
        {"SlashIsNoDriver", "RZ../x", ""},
        {"DotIsNoDriver", "RZK4.N7", ""},
        {"SpaceIsNoDriver", "RZK4 N7", ""},
        {"HighByteIsNoDriver", "RZK\xB0HN7", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverNameFromModelCode(c.code), c.driver) << c.name;
}

TEST(DriverName, NamesAreShortLettersAndDigits) {
    EXPECT_TRUE(IsDriverName("K4HN7"));
    EXPECT_FALSE(IsDriverName("K4HN71"));
    EXPECT_FALSE(IsDriverName(""));
    EXPECT_FALSE(IsDriverName("K4_N7"));
    // The second argument raises the length limit, which without it refuses the six characters
    // above.
    EXPECT_TRUE(IsDriverName("Tallybus", 8));
}

TEST(DriverName, LibraryPathUnderProgramFolder) {
    SetProgramFolder("/opt/tavlo/");
    EXPECT_EQ(DriverLibraryPath("K4HN7"), "/opt/tavlo/IO_Device/K4HN7/K4HN7.so");
}

TEST(DriverName, EveryModelOfTheTableCanBeLoadedByItsName) {
    std::set<std::string_view> names;
    for (const DeviceModel& model : kDeviceModels) {
        EXPECT_TRUE(IsDriverName(model.name)) << model.name;
        EXPECT_TRUE(names.insert(model.name).second) << model.name << " twice";
        // Compares addresses: the lookup must return the table's own entry, not an equal one.
        EXPECT_EQ(FindDeviceModel(model.name), &model);
    }
    EXPECT_EQ(FindDeviceModel("P4HN"), nullptr) << "installed under the derived name P4HN3";
}
