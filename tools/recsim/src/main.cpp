// recsim: plays a recorder, or flow meters, on a pseudo-terminal until interrupted.
//   recsim --profile <name> [--link COMn] [--station n] [--exception all|<function>]
//   recsim --meter station:mode:channels [--meter ...] | --meters [--link COMn]
//   recsim --list
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/CSerialPort.h"
#include "platform/ProgramSettings.h"
#include "recsim/CMeterLine.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "recsim/ProfileTable.h"
#include "recsim/StopSignals.h"

namespace {

// Both markers are negative, so they cannot collide with a function number from the command line,
// which ParseOptions limits to 0 to 0x7F.
constexpr int kNoExceptions = -2;
constexpr int kEveryFunction = -1;

struct Options {
    std::string profile;
    std::string link;
    // -1 keeps the station of the profile, since 0 is a value the user may give.
    int station = -1;
    int exceptionFunction = kNoExceptions;
    bool list = false;
    std::vector<SimMeter> meters;
};

// Meters move one step every half second.
constexpr int kMeterStepMs = 500;

// Status 2 stands for a command line that cannot be used; failures to open the terminal or make
// the link end with 1.
int Usage() {
    fprintf(stderr,
            "usage: recsim --profile <name> [--link COMn] [--station n]\n"
            "              [--exception all|<function>]\n"
            "       recsim --meter station:mode:channels [--meter ...] [--link COMn]\n"
            "       recsim --meters [--link COMn]\n"
            "       recsim --list\n"
            "--exception answers every request, or every request of the function (3, 0x16 ...),\n"
            "with an exception reply.\n"
            "--meter plays a flow meter of the station-polling plug-in (read mode 0 to 4, 1 to 64\n"
            "channels) with moving values; --meters the three standard ones (stations 1, 2, 3).\n"
            "Type \"mute N\" or \"unmute N\" to silence station N or bring it back.\n");
    return 2;
}

// Fails on the first unknown word or bad value. An option that lacks its value fails too: hasValue
// is false, so its branch is passed over and the final else is reached.
bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options->list = true;
        } else if (arg == "--profile" && hasValue) {
            options->profile = argv[++i];
        } else if (arg == "--meter" && hasValue) {
            SimMeter meter;
            if (!CMeterLine::ParseMeter(argv[++i], &meter)) {
                return false;
            }
            options->meters.push_back(meter);
        } else if (arg == "--meters") {
            const std::vector<SimMeter> standard = StandardMeters();
            // Appends, so --meters and --meter can be combined and the meters keep the order of
            // the command line.
            options->meters.insert(options->meters.end(), standard.begin(), standard.end());
        } else if (arg == "--link" && hasValue) {
            options->link = argv[++i];
        } else if (arg == "--station" && hasValue) {
            char* end = nullptr;
            // Base 0 takes decimal, hex and octal: "16" and "0x10" both give 16, "010" gives 8.
            // Trailing text as in "3x" leaves end on the "x" and is refused.
            const long station = strtol(argv[++i], &end, 0);
            if (*end != '\0' || station < 0 || station > 255) {
                return false;
            }
            options->station = static_cast<int>(station);
        } else if (arg == "--exception" && hasValue) {
            const std::string which = argv[++i];
            char* end = nullptr;
            const long function = strtol(which.c_str(), &end, 0);
            // The word is tested before the number because strtol converts nothing in "all" and
            // returns 0. The check for an empty value is needed as well: there end already points
            // at the terminator, and the 0 would pass as a function.
            if (which == "all") {
                options->exceptionFunction = kEveryFunction;
            } else if (!which.empty() && *end == '\0' && function >= 0 && function <= 0x7F) {
                options->exceptionFunction = static_cast<int>(function);
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    // Without --list exactly one of the two kinds must be given: neither compares true with true,
    // both compare false with false, and each case yields false.
    return options->list || options->profile.empty() != options->meters.empty();
}

// A frame that starts with ':' is printed as text, anything else as hex bytes. The length goes to
// printf explicitly because the vector has no terminating zero, and a newline is added if the
// frame does not bring its own.
void PrintFrame(const char* direction, const std::vector<uint8_t>& bytes) {
    printf("%s", direction);
    if (!bytes.empty() && bytes[0] == ':') {
        printf(" %.*s", static_cast<int>(bytes.size()),
               reinterpret_cast<const char*>(bytes.data()));
        if (bytes.back() != '\n') {
            printf("\n");
        }
    } else {
        for (uint8_t byte : bytes) {
            printf(" %02X", byte);
        }
        printf("\n");
    }
}

void Observe(const std::vector<uint8_t>& frame, const SimAnswer& answer) {
    PrintFrame("<-", frame);
    if (answer.bytes.empty()) {
        printf("-> (no answer)\n");
    } else {
        PrintFrame("->", answer.bytes);
    }
    // Shows each exchange at once even when the output goes to a pipe or file, where stdio would
    // hold it back.
    fflush(stdout);
}

int ListProfiles() {
    for (const std::string& name : RecorderProfileNames()) {
        CRecorderProfile profile;
        FindRecorderProfile(name, &profile);
        printf("%-14s %s\n", name.c_str(), profile.description.c_str());
    }
    return 0;
}

// "mute N" / "unmute N" typed on the input.
void MeterCommand(const std::string& line, CMeterLine& meters) {
    unsigned station = 0;
    char word[8] = {};
    // The width 7 leaves room for the terminator in word. The range is checked before the cast to
    // uint8_t below, which would turn 256 into station 0. Once both words are verified, the first
    // letter is enough to tell them apart.
    if (std::sscanf(line.c_str(), "%7s %u", word, &station) != 2 || station > 255 ||
        (std::strcmp(word, "mute") != 0 && std::strcmp(word, "unmute") != 0)) {
        printf("recsim: type \"mute N\" or \"unmute N\"\n");
    } else if (!meters.Mute(static_cast<uint8_t>(station), word[0] == 'm')) {
        printf("recsim: no meter at station %u\n", station);
    } else {
        printf("recsim: station %u %s\n", station, word[0] == 'm' ? "muted" : "answers again");
    }
    fflush(stdout);
}

// Until a stop signal: the meters move on every step and the input's commands act.
void PlayMeters(CMeterLine& meters, const sigset_t& signals) {
    // Keeps an unfinished line between reads: "mute 1\nmu" runs the first command and leaves "mu"
    // for the next read.
    std::string pending;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        // The wait is also the step timer: without input, poll returns 0 after 500 ms and the loop
        // goes on to Step.
        if (poll(&input, 1, kMeterStepMs) > 0) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0) {
                pending.append(buffer, static_cast<size_t>(got));
            } else {
                // poll skips a negative descriptor and just waits out its timeout. With the
                // descriptor left in place, an ended input would report ready every time and the
                // loop would spin.
                input.fd = -1;  // the input ended (run in the background): steps alone
            }
            for (size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n')) {
                MeterCommand(pending.substr(0, end), meters);
                pending.erase(0, end + 1);
            }
        }
        meters.Step();
        const timespec now{0, 0};
        // A zero timeout makes this a check without waiting. It relies on the signals being
        // blocked: one that arrives during poll stays pending until it is collected here, so a
        // stop may take up to one step.
        if (sigtimedwait(&signals, nullptr, &now) > 0) {
            return;
        }
    }
}

// Returns true for com 0, which means that no link was asked for. For 3 the name is "COM3", under
// the ports folder of the program.
bool LinkPort(CSimServer& server, int com) {
    if (com == 0) {
        return true;
    }
    const std::string name = "COM" + std::to_string(com);
    if (!server.MakePortLink(GetProgramFolder(), name)) {
        fprintf(stderr, "recsim: cannot make %sports/%s\n", GetProgramFolder().c_str(),
                name.c_str());
        return false;
    }
    printf("recsim: %s is %sports/%s\n", name.c_str(), GetProgramFolder().c_str(), name.c_str());
    return true;
}

int RunMeters(const Options& options, int com) {
    // Comes before Start so that the server's thread inherits the blocked mask and the signals are
    // left for PlayMeters to collect.
    const sigset_t signals = BlockStopSignals();
    // Declared before the server, which works on its simulators, and therefore destroyed after it.
    CMeterLine meters(options.meters);
    CSimServer server(meters.Sims());
    server.SetObserver(&Observe);
    if (!server.Start()) {
        fprintf(stderr, "recsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    for (const SimMeter& meter : meters.Meters()) {
        printf("recsim: meter at station %d, read mode %d, %zu channels\n", meter.station,
               meter.mode, meter.values.size());
    }
    printf("recsim: on %s\n", server.SlavePath().c_str());
    if (!LinkPort(server, com)) {
        return 1;
    }
    fflush(stdout);
    PlayMeters(meters, signals);
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return Usage();
    }
    if (options.list) {
        return ListProfiles();
    }
    const int com = options.link.empty() ? 0 : CSerialPort::ComNumber(options.link.c_str());
    // ComNumber's 0 means a name it refuses, yet 0 also stands for "no link" further on, so the
    // two cases are separated here.
    if (!options.link.empty() && com == 0) {
        fprintf(stderr, "recsim: \"%s\" is no COM name (COM1 to COM9999)\n", options.link.c_str());
        return 2;
    }
    if (!options.meters.empty()) {
        return RunMeters(options, com);
    }
    CRecorderProfile profile;
    if (!FindRecorderProfile(options.profile, &profile)) {
        fprintf(stderr, "recsim: no profile \"%s\" (recsim --list)\n", options.profile.c_str());
        return 2;
    }
    if (options.station >= 0) {
        profile.station = static_cast<uint8_t>(options.station);
    }
    // The signals are taken by sigwait below, so the server thread must not see them.
    const sigset_t signals = BlockStopSignals();

    CRecorderSim sim(profile);
    // Set before the server starts, so even the first request meets the fault.
    if (options.exceptionFunction != kNoExceptions) {
        sim.SetStandingFault({SimFaultKind::Exception}, options.exceptionFunction);
    }
    CSimServer server(sim);
    server.SetObserver(&Observe);
    if (!server.Start()) {
        fprintf(stderr, "recsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    printf("recsim: %s, station %d, on %s\n", profile.name.c_str(), profile.station,
           server.SlavePath().c_str());
    if (!LinkPort(server, com)) {
        return 1;
    }
    // Brings the terminal's path out before the wait, for a script that reads it through a pipe.
    fflush(stdout);
    int signal = 0;
    // Takes the blocked signal as a plain return value instead of letting it end the process, so
    // Stop still runs and the status is 0.
    sigwait(&signals, &signal);
    server.Stop();
    return 0;
}
