// livesim: plays the recorder of a driver model on a pseudo-terminal, its channel values
// moving along slow waves and its totals counting up, until interrupted.
//   livesim [--model <plug-in name>] [--link COMn] [--station n]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/CSerialPort.h"
#include "platform/ProgramSettings.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "recsim/DriverProfiles.h"
#include "recsim/LiveRecorder.h"
#include "recsim/StopSignals.h"

namespace {

// Has to stay below 1000: main puts the whole step in the nanosecond field of a timespec, which
// must be under 1000000000. 500 gives 500000000.
constexpr int kStepMs = 500;

struct Options {
    std::string model = "P4HN3";
    std::string link = "COM1";
    int station = 8;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--model") {
            options->model = argv[i + 1];
        } else if (arg == "--link") {
            options->link = argv[i + 1];
        } else if (arg == "--station") {
            options->station = std::atoi(argv[i + 1]);
            // This range lets main narrow the station to uint8_t without loss.
            if (options->station < 0 || options->station > 255)
                return false;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: livesim [--model <plug-in name>] [--link COMn] [--station n]\n");
        return 2;
    }
    SimRecorderContent content = LiveRecorderContent(options.model);
    CRecorderProfile profile;
    // The test for empty channels comes first, so no profile is built from a model without
    // content.
    if (content.channels.empty() || !MakeDriverProfile(options.model, content, &profile)) {
        fprintf(stderr, "livesim: no recorder for the model \"%s\"\n", options.model.c_str());
        return 2;
    }
    profile.station = static_cast<uint8_t>(options.station);
    // ComNumber gives 0 for a name it does not accept. The port name is then rebuilt from the
    // number, so the link is always COM followed by plain digits.
    const int com = CSerialPort::ComNumber(options.link.c_str());
    if (com == 0) {
        fprintf(stderr, "livesim: \"%s\" is no COM name\n", options.link.c_str());
        return 2;
    }
    // The signals must be blocked before sigtimedwait can collect them, and threads started later
    // inherit the mask, so this comes before the server starts.
    const sigset_t signals = BlockStopSignals();

    // Declared before the server that uses it, and so destroyed after it.
    CRecorderSim sim(profile);
    CSimServer server(sim);
    const std::string name = "COM" + std::to_string(com);
    if (!server.Start() || !server.MakePortLink(GetProgramFolder(), name)) {
        fprintf(stderr, "livesim: cannot put the recorder on %sports/%s\n",
                GetProgramFolder().c_str(), name.c_str());
        return 1;
    }
    printf("livesim: %s recorder, station %d, on %s as %sports/%s\n", options.model.c_str(),
           options.station, server.SlavePath().c_str(), GetProgramFolder().c_str(), name.c_str());
    // Output to a pipe is held back in a buffer, and the loop below does not end by itself;
    // without the flush a waiting script would not see this line.
    fflush(stdout);
    const timespec step{0, kStepMs * 1000000L};
    for (int n = 0;; ++n) {
        MoveLiveRecorder(options.model, n, &content);
        // Each step builds a whole new profile from the moved content, so the station from the
        // command line has to be set again. The profile is complete before EditProfile swaps it
        // in.
        CRecorderProfile moved;
        MakeDriverProfile(options.model, content, &moved);
        moved.station = profile.station;
        sim.EditProfile([&moved](CRecorderProfile& p) { p = moved; });
        siginfo_t info;
        // This wait is also the clock of the loop. A stop signal returns its number and ends the
        // loop at once; a timeout returns -1 and the next step follows.
        if (sigtimedwait(&signals, &info, &step) > 0)
            break;
    }
    server.Stop();
    return 0;
}
