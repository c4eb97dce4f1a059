// recsim: plays a recorder on a pseudo-terminal until interrupted.
//   recsim --profile <name> [--link COMn] [--station n] [--exception all|<function>]
//   recsim --list
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/CSerialPort.h"
#include "platform/ProgramSettings.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "recsim/ProfileTable.h"
#include "recsim/StopSignals.h"

namespace {

constexpr int kNoExceptions = -2;
constexpr int kEveryFunction = -1;

struct Options {
    std::string profile;
    std::string link;
    int station = -1;
    int exceptionFunction = kNoExceptions;
    bool list = false;
};

int Usage() {
    fprintf(stderr,
            "usage: recsim --profile <name> [--link COMn] [--station n]\n"
            "              [--exception all|<function>]\n"
            "       recsim --list\n"
            "--exception answers every request, or every request of the function (3, 0x16 ...),\n"
            "with an exception reply.\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options->list = true;
        } else if (arg == "--profile" && hasValue) {
            options->profile = argv[++i];
        } else if (arg == "--link" && hasValue) {
            options->link = argv[++i];
        } else if (arg == "--station" && hasValue) {
            char* end = nullptr;
            const long station = strtol(argv[++i], &end, 0);
            if (*end != '\0' || station < 0 || station > 255) {
                return false;
            }
            options->station = static_cast<int>(station);
        } else if (arg == "--exception" && hasValue) {
            const std::string which = argv[++i];
            char* end = nullptr;
            const long function = strtol(which.c_str(), &end, 0);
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
    return options->list || !options->profile.empty();
}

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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return Usage();
    }
    if (options.list) {
        return ListProfiles();
    }
    CRecorderProfile profile;
    if (!FindRecorderProfile(options.profile, &profile)) {
        fprintf(stderr, "recsim: no profile \"%s\" (recsim --list)\n", options.profile.c_str());
        return 2;
    }
    if (options.station >= 0) {
        profile.station = static_cast<uint8_t>(options.station);
    }
    const int com = options.link.empty() ? 0 : CSerialPort::ComNumber(options.link.c_str());
    if (!options.link.empty() && com == 0) {
        fprintf(stderr, "recsim: \"%s\" is no COM name (COM1 to COM9999)\n", options.link.c_str());
        return 2;
    }
    // The signals are taken by sigwait below, so the server thread must not see them.
    const sigset_t signals = BlockStopSignals();

    CRecorderSim sim(profile);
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
    if (com != 0) {
        const std::string name = "COM" + std::to_string(com);
        if (!server.MakePortLink(GetProgramFolder(), name)) {
            fprintf(stderr, "recsim: cannot make %sports/%s\n", GetProgramFolder().c_str(),
                    name.c_str());
            return 1;
        }
        printf("recsim: %s is %sports/%s\n", name.c_str(), GetProgramFolder().c_str(),
               name.c_str());
    }
    fflush(stdout);
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
    return 0;
}
