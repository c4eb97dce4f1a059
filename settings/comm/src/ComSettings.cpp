/*
 * Maps the serial parameters record to the "ComSet" section of an ini file and back. The port name
 * is handled by itself as text; the integers go through one table that both reading and writing
 * walk, so the two directions use the same keys.
 */
#include "settings/ComSettings.h"

#include <cstring>

#include "platform/Profile.h"
#include "platform/ProgramSettings.h"

namespace {

constexpr const char* kSection = "ComSet";
// Room for five characters and the NUL: longer stored names are cut to five.
constexpr size_t kPortReadBuffer = 6;

// The integer fields with their keys, in the order they follow "ComPort" in the file.
struct IntKey {
    const char* key;
    // A pointer to member, so one loop can reach a different field of the record for each key.
    int32_t _tagComParam::*field;
};

// A new integer field needs an entry here and a default in DefaultComParam. Renaming a key makes
// values in existing files unreachable, and the default is used instead.
constexpr IntKey kIntKeys[] = {
    {"Address", &_tagComParam::nAddress},
    {"Baudrate", &_tagComParam::nBaudrate},
    {"Parity", &_tagComParam::nParity},
    {"Interval", &_tagComParam::nInterval},
    {"ReadIntervalTimeout", &_tagComParam::nReadIntervalTimeout},
    {"ReadTotalTimeoutConstant", &_tagComParam::nReadTotalTimeoutConstant},
    {"ReadTotalTimeoutMultiplier", &_tagComParam::nReadTotalTimeoutMultiplier},
    {"WriteTotalTimeoutConstant", &_tagComParam::nWriteTotalTimeoutConstant},
    {"WriteTotalTimeoutMultiplier", &_tagComParam::nWriteTotalTimeoutMultiplier},
    {"ReadDefaultErrorTimes", &_tagComParam::nReadErrorTimes},
    {"WriteDefaultErrorTimes", &_tagComParam::nWriteErrorTimes},
};

}  // namespace

std::string ComIniPath() {
    return GetProgramFolder() + "QCom.ini";
}

_tagComParam DefaultComParam() {
    _tagComParam param{};
    std::strcpy(param.szPort, "COM1");
    param.nBaudrate = 9600;
    param.nAddress = 8;
    param.nReadIntervalTimeout = 20;
    param.nReadTotalTimeoutConstant = 20;
    param.nReadTotalTimeoutMultiplier = 5;
    param.nWriteTotalTimeoutConstant = 50;
    param.nWriteTotalTimeoutMultiplier = 5;
    param.nReadErrorTimes = 2;
    param.nWriteErrorTimes = 3;
    param.nParity = 0;
    param.nInterval = 1;
    return param;
}

void ReadComSettings(const std::string& path, _tagComParam& param) {
    const _tagComParam defaults = DefaultComParam();
    char port[kPortReadBuffer] = {};
    GetPrivateProfileString(kSection, "ComPort", defaults.szPort, port, sizeof port, path);
    // Clears the whole array first, since only six of its eight bytes are copied next.
    std::memset(param.szPort, 0, sizeof param.szPort);
    std::memcpy(param.szPort, port, sizeof port);
    for (const IntKey& key : kIntKeys)
        param.*key.field = GetPrivateProfileInt(kSection, key.key, defaults.*key.field, path);
}

bool WriteComSettings(const std::string& path, const _tagComParam& param) {
    // Bounded by the array size, so a name without a NUL is not read past its end.
    const std::string port(param.szPort, strnlen(param.szPort, sizeof param.szPort));
    bool written = WritePrivateProfileString(kSection, "ComPort", port, path);
    // The write stands before "&& written" on purpose: the other way round, one failure would skip
    // all remaining keys.
    for (const IntKey& key : kIntKeys)
        written = WritePrivateProfileInt(kSection, key.key, param.*key.field, path) && written;
    return written;
}
