// linkprobe: identifies the recorder on a COM port and prints one read of its data.
//   linkprobe --port COMn [--baud n] [--station n] [--parity 0|1|2]
//             [--read holding|input|memory|ascii] [--address n] [--length n]
// Numbers may be given in hex with 0x. Exit status: 0 done, 1 port not opened, 2 no
// identity answer, 3 read failed, 4 usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/CModbusMaster.h"

namespace {

// Each field keeps its default when its flag is absent; the port has no default, so ParseOptions
// refuses an empty one. The numbers are long because ParseNumber writes through a long pointer,
// and they are narrowed only after their ranges have been checked.
struct Options {
    std::string port;
    long baudrate = 9600;
    long station = 8;
    long parity = 0;
    std::string read;  // empty: by the identity's framing
    long address = 0;
    long length = 64;
};

// Base 0 lets strtol take 0x10 as 16, but also a leading zero as octal, so 010 is 8. The whole
// text must be used up, which rejects "12a" and an empty string. A number too big for long comes
// back as the largest long and fails the range test. On failure *value is left as it was.
bool ParseNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long number = strtol(text, &end, 0);
    if (end == text || *end != '\0' || number < low || number > high) {
        return false;
    }
    *value = number;
    return true;
}

// Takes the arguments as flag and value pairs and stops at the first unknown flag or bad number. A
// flag given twice keeps its last value.
bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (arg == "--port") {
            options->port = value;
        } else if (arg == "--baud") {
            ok = ParseNumber(value, 1, 4000000, &options->baudrate);
        } else if (arg == "--station") {
            ok = ParseNumber(value, 0, 255, &options->station);
        } else if (arg == "--parity") {
            ok = ParseNumber(value, 0, 2, &options->parity);
        } else if (arg == "--read") {
            options->read = value;
        } else if (arg == "--address") {
            ok = ParseNumber(value, 0, 0xFFFF, &options->address);
        } else if (arg == "--length") {
            ok = ParseNumber(value, 1, 0xFFFF, &options->length);
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    // The loop passes over a last flag that has no value, so this parity test has to catch it:
    // argc counts the program name, and complete pairs make it odd. "--port COM3" gives 3 and
    // passes, "--port COM3 --baud" gives 4 and fails.
    return argc % 2 == 1 && !options->port.empty();
}

// The settings library's defaults for everything the command line does not give.
_tagComParam MakeParam(const Options& options) {
    _tagComParam param{};
    // Copying one byte less than the field holds leaves the last zero of the cleared struct in
    // place, so the name stays terminated even when it is cut.
    strncpy(param.szPort, options.port.c_str(), sizeof(param.szPort) - 1);
    param.nBaudrate = static_cast<int32_t>(options.baudrate);
    param.nAddress = static_cast<int32_t>(options.station);
    param.nReadIntervalTimeout = 20;
    param.nReadTotalTimeoutConstant = 20;
    param.nReadTotalTimeoutMultiplier = 5;
    param.nWriteTotalTimeoutConstant = 50;
    param.nWriteTotalTimeoutMultiplier = 5;
    param.nReadErrorTimes = 2;
    param.nWriteErrorTimes = 3;
    param.nParity = static_cast<int32_t>(options.parity);
    param.nInterval = 1;
    return param;
}

// Asks the three probes in the order the program does; returns the framing of the answer
// ("ascii", "rtu" or "short rtu"), empty when none answered.
std::string IdentifyRecorder(CModbusMaster& link, std::string* code) {
    uint8_t answer[257] = {};
    int32_t count = link.IdentifyAscii(answer);
    std::string framing = "ascii";
    // A count of 0 means no answer, and only then is the next probe sent; the framing name is set
    // along with each try.
    if (count == 0) {
        count = link.Identify(answer);
        framing = "rtu";
    }
    if (count == 0) {
        count = link.IdentifyShort(answer);
        framing = "short rtu";
    }
    if (count == 0) {
        return {};
    }
    code->assign(reinterpret_cast<const char*>(answer), static_cast<size_t>(count));
    // Cuts the code at its first zero byte, so padding is not printed. An answer that begins with
    // a zero gives an empty code but still a framing, which is why main tests the framing and not
    // the code.
    code->resize(strnlen(code->c_str(), code->size()));
    return framing;
}

int32_t ReadData(CModbusMaster& link, const std::string& read, const Options& options,
                 uint8_t* data) {
    // Neither cast loses anything, as ParseOptions holds both numbers to 0xFFFF.
    const auto address = static_cast<uint16_t>(options.address);
    const auto length = static_cast<uint16_t>(options.length);
    if (read == "holding") {
        return link.ReadHoldingRegisters(address, length, data);
    }
    if (read == "input") {
        return link.ReadInputRegisters(address, length, data);
    }
    if (read == "memory") {
        return link.ReadMemory(address, length, data);
    }
    if (read == "ascii") {
        return link.ReadHoldingRegistersAscii(address, length, data);
    }
    // An unknown read name ends here with the same 0 as a failed read, so main reports it with
    // status 3.
    return 0;
}

void PrintData(const uint8_t* data, long length, long address) {
    for (long row = 0; row < length; row += 16) {
        // Each row starts with the address of its first byte, and the last row may be short: 20
        // bytes at 0x100 print as 0100: with sixteen values and 0110: with four.
        printf("%04lX:", address + row);
        for (long i = row; i < row + 16 && i < length; ++i) {
            printf(" %02X", data[i]);
        }
        printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr,
                "usage: linkprobe --port COMn [--baud n] [--station n] [--parity 0|1|2]\n"
                "                 [--read holding|input|memory|ascii] [--address n] "
                "[--length n]\n");
        return 4;
    }
    CModbusMaster link;
    const _tagComParam param = MakeParam(options);
    if (link.Open(&param) == 0) {
        fprintf(stderr, "linkprobe: cannot open %s\n", options.port.c_str());
        return 1;
    }
    std::string code;
    // The identity comes before the read because the default kind of read is chosen from its
    // framing.
    const std::string framing = IdentifyRecorder(link, &code);
    if (framing.empty()) {
        fprintf(stderr, "linkprobe: no identity answer from station %ld\n", options.station);
        return 2;
    }
    printf("model code: %s (%s identity)\n", code.c_str(), framing.c_str());
    // A --read given by the user wins. Otherwise an ascii identity leads to an ascii read, and
    // both rtu framings lead to holding registers.
    const std::string read =
        options.read.empty() ? (framing == "ascii" ? "ascii" : "holding") : options.read;
    // The string serves as a zero-filled byte buffer of exactly the requested length, which
    // ParseOptions keeps at 1 or more.
    std::string data(static_cast<size_t>(options.length), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    if (ReadData(link, read, options, bytes) == 0) {
        fprintf(stderr, "linkprobe: %s read of %ld bytes at %ld failed\n", read.c_str(),
                options.length, options.address);
        return 3;
    }
    printf("%s read, %ld bytes at 0x%lX:\n", read.c_str(), options.length, options.address);
    PrintData(bytes, options.length, options.address);
    return 0;
}
