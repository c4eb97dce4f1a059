/*
 * Resolves a profile name to a filled CRecorderProfile and lists the names on offer. Built-in demo
 * recorders sit in a table that pairs a name with a factory function; further names come from the
 * driver profiles, plain or with a history suffix. A lookup tries the table first, then the
 * suffix, then the plain driver name, and demo images are built when their entry is picked.
 */
#include "recsim/ProfileTable.h"

#include <ctime>

#include "recsim/DriverProfiles.h"
#include "recsim/HistoryProfiles.h"

namespace {

// 64 KiB of memory, 2048 holding and 2048 input registers, and a record time of
// 2008-05-17 10:20:30 cover any page and block the link asks for.
CRecorderProfile DemoProfile(const char* name, IdentityForm form, const char* identity,
                             const char* description) {
    CRecorderProfile profile;
    profile.name = name;
    profile.description = description;
    profile.identityForm = form;
    profile.identity = identity;
    // 2048 registers of two bytes make 4096; the differing second arguments belong to the three
    // separate images.
    profile.holding = CRecorderProfile::PatternImage(4096, 1);
    profile.input = CRecorderProfile::PatternImage(4096, 2);
    profile.memory = CRecorderProfile::PatternImage(65536, 3);
    profile.timeInfo = {6, 8, 5, 17, 10, 20, 30};
    return profile;
}

CRecorderProfile DemoAscii() {
    return DemoProfile("demo-ascii", IdentityForm::Ascii, "RZP6HN7",
                       "identity in ASCII framing; pattern images");
}

CRecorderProfile DemoRtu10() {
    return DemoProfile("demo-rtu10", IdentityForm::Rtu10, "RZK9HN3000",
                       "10-byte RTU identity; pattern images");
}

CRecorderProfile DemoRtu8() {
    CRecorderProfile profile = DemoProfile("demo-rtu8", IdentityForm::Rtu8, "K77U3535",
                                           "8-byte RTU identity; time information as two "
                                           "32-bit numbers; pattern images");
    // Replaces the calendar time that DemoProfile filled in; the images stay as they are.
    profile.timeInfo = {8, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    return profile;
}

// The name here is what a lookup compares, so it must equal the one the factory puts in the
// profile.
struct ProfileEntry {
    const char* name;
    CRecorderProfile (*make)();
};

// One line per model.
const ProfileEntry kProfiles[] = {
    {"demo-ascii", &DemoAscii},
    {"demo-rtu10", &DemoRtu10},
    {"demo-rtu8", &DemoRtu8},
};

// "<plug-in>+history": the plug-in's recorder holding four channels of history at 10 s,
// the newest record at the last whole ten seconds before now.
const std::string kHistorySuffix = "+history";

bool FindHistoryProfile(const std::string& plugin, CRecorderProfile* profile) {
    SimHistory history;
    history.plugin = plugin;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // Rounds down to a whole interval: with 10 s, a time ending in 47 becomes 40.
    history.last = now - now % history.interval;
    if (!MakeHistoryProfile(history, profile))
        return false;
    profile->name = plugin + kHistorySuffix;
    profile->description = "recorder of the " + plugin + " driver with a history to upload";
    return true;
}

}  // namespace

std::vector<std::string> RecorderProfileNames() {
    std::vector<std::string> names;
    for (const ProfileEntry& entry : kProfiles) {
        names.emplace_back(entry.name);
    }
    for (const std::string& name : DriverProfileNames())
        names.push_back(name);
    for (const std::string& name : DriverProfileNames())
        names.push_back(name + kHistorySuffix);
    return names;
}

bool FindRecorderProfile(const std::string& name, CRecorderProfile* profile) {
    for (const ProfileEntry& entry : kProfiles) {
        if (name == entry.name) {
            *profile = entry.make();
            return true;
        }
    }
    // Position where the suffix would begin, with 0 meaning the name is too short: "abc+history"
    // gives 3, a bare "+history" gives 0.
    const size_t suffix =
        name.size() > kHistorySuffix.size() ? name.size() - kHistorySuffix.size() : 0;
    if (suffix > 0 && name.compare(suffix, std::string::npos, kHistorySuffix) == 0)
        return FindHistoryProfile(name.substr(0, suffix), profile);
    return FindDriverProfile(name, profile);
}
