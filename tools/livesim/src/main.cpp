// livesim: plays the recorder of a driver model on a pseudo-terminal, its channel values
// moving along slow waves and its totals counting up, until interrupted.
//   livesim [--model <plug-in name>] [--link COMn] [--station n]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/CSerialPort.h"
#include "platform/ProgramSettings.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "recsim/DriverProfiles.h"
#include "recsim/StopSignals.h"

namespace {

constexpr int kMaxChannels = 14;
constexpr int kStepMs = 500;
constexpr double kPi = 3.14159265358979;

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
            if (options->station < 0 || options->station > 255)
                return false;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Channel c at step n: a wave of its own period around the middle of the measuring range
// (values are fractions of 65535 of it).
void Move(SimRecorderContent& content, int step) {
    for (size_t c = 0; c < content.channels.size(); ++c) {
        SimChannel& channel = content.channels[c];
        const double phase = 2.0 * kPi * step / (40.0 + 13.0 * static_cast<double>(c));
        channel.value = static_cast<int32_t>(32768.0 + 26000.0 * std::sin(phase + c));
        channel.settings[0] = {0, 0};
        channel.settings[1] = {1000, 0};
        channel.total += 1 + static_cast<int64_t>(c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: livesim [--model <plug-in name>] [--link COMn] [--station n]\n");
        return 2;
    }
    const int channels = std::min(DriverProfileChannels(options.model), kMaxChannels);
    SimRecorderContent content = StandardRecorderContent(options.model, channels);
    CRecorderProfile profile;
    if (channels <= 0 || !MakeDriverProfile(options.model, content, &profile)) {
        fprintf(stderr, "livesim: no recorder for the model \"%s\"\n", options.model.c_str());
        return 2;
    }
    profile.station = static_cast<uint8_t>(options.station);
    const int com = CSerialPort::ComNumber(options.link.c_str());
    if (com == 0) {
        fprintf(stderr, "livesim: \"%s\" is no COM name\n", options.link.c_str());
        return 2;
    }
    const sigset_t signals = BlockStopSignals();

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
    fflush(stdout);
    const timespec step{0, kStepMs * 1000000L};
    for (int n = 0;; ++n) {
        Move(content, n);
        CRecorderProfile moved;
        MakeDriverProfile(options.model, content, &moved);
        moved.station = profile.station;
        sim.EditProfile([&moved](CRecorderProfile& p) { p = moved; });
        siginfo_t info;
        if (sigtimedwait(&signals, &info, &step) > 0)
            break;
    }
    server.Stop();
    return 0;
}
