/*
 * Loads and saves the server's settings: the serial parameters in [ComSet], the number of meters
 * in [Config] and one numbered section per meter. LoadMeters repairs names in memory only and
 * reports what it changed, whereas LoadBaudIndex and LoadPortIndex write a replacement for an
 * unusable setting back to the file. The save functions try every key and return false if any
 * write failed.
 */
#include "opcserver/OpcConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/CSerialPort.h"
#include "opcserver/MeterName.h"
#include "platform/Profile.h"
#include "platform/ProgramSettings.h"
#include "settings/ComSettings.h"

namespace {

constexpr const char* kComSet = "ComSet";
constexpr const char* kConfig = "Config";
constexpr int kListedPorts = 9;  // COM1 to COM9

// Ties a key to a field of the parameters, so that one loop can load or save them all; the fields
// have to be int32_t.
struct IntKey {
    const char* key;
    int32_t _tagComParam::*field;
};

// After "ComPort", in the order they are read.
constexpr IntKey kReadOrder[] = {
    {"Baudrate", &_tagComParam::nBaudrate},
    {"ReadIntervalTimeout", &_tagComParam::nReadIntervalTimeout},
    {"ReadTotalTimeoutMultiplier", &_tagComParam::nReadTotalTimeoutMultiplier},
    {"ReadTotalTimeoutConstant", &_tagComParam::nReadTotalTimeoutConstant},
    {"WriteTotalTimeoutConstant", &_tagComParam::nWriteTotalTimeoutConstant},
    {"WriteTotalTimeoutMultiplier", &_tagComParam::nWriteTotalTimeoutMultiplier},
    {"ReadDefaultErrorTimes", &_tagComParam::nReadErrorTimes},
    {"WriteDefaultErrorTimes", &_tagComParam::nWriteErrorTimes},
    {"Interval", &_tagComParam::nInterval},
};

// After "ComPort", in the order they are written (the two read constants swap places).
constexpr IntKey kWriteOrder[] = {
    {"Baudrate", &_tagComParam::nBaudrate},
    {"ReadIntervalTimeout", &_tagComParam::nReadIntervalTimeout},
    {"ReadTotalTimeoutConstant", &_tagComParam::nReadTotalTimeoutConstant},
    {"ReadTotalTimeoutMultiplier", &_tagComParam::nReadTotalTimeoutMultiplier},
    {"WriteTotalTimeoutConstant", &_tagComParam::nWriteTotalTimeoutConstant},
    {"WriteTotalTimeoutMultiplier", &_tagComParam::nWriteTotalTimeoutMultiplier},
    {"ReadDefaultErrorTimes", &_tagComParam::nReadErrorTimes},
    {"WriteDefaultErrorTimes", &_tagComParam::nWriteErrorTimes},
    {"Interval", &_tagComParam::nInterval},
};

std::string MeterSection(int index) {
    return "Jly" + std::to_string(index);
}

std::string StoredPort(const std::string& path) {
    // As large as szPort itself, so the copy in LoadComParam always fits.
    char port[sizeof(_tagComParam::szPort)] = {};
    GetPrivateProfileString(kComSet, "ComPort", "COM1", port, sizeof port, path);
    return port;
}

// Reads the whole [ComSet], lets `repair` change it and writes it back.
template <typename Repair>
void RepairComSet(const std::string& path, Repair repair) {
    // The whole section passes through memory, so keys the file lacked are written too, with their
    // defaults.
    _tagComParam param{};
    LoadComParam(path, &param);
    repair(param);
    SaveComParam(path, &param);
}

// Whether a meter of the table before `end`, other than `self`, has that name but for case.
bool NameTaken(const CMeterTable& table, size_t end, std::string_view name, size_t self) {
    for (size_t i = 0; i < end; ++i) {
        if (i != self && SameMeterName(table[i].info->strName, name))
            return true;
    }
    return false;
}

// The profile reader trims blanks, tabs and carriage returns from a value and takes off one
// pair of enclosing double quotes: a text it would change is written in quotes.
std::string ProfileText(std::string_view text) {
    // A leading blank would be lost on reading, so " A" is stored in quotes. A text already in
    // quotes gets a second pair, of which the reader takes off only the outer one. A single quote
    // character is no pair and stays as it is.
    constexpr std::string_view kBlanks = " \t\r";
    const bool trimmed = !text.empty() && (kBlanks.find(text.front()) != std::string_view::npos ||
                                           kBlanks.find(text.back()) != std::string_view::npos);
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return trimmed || quoted ? "\"" + std::string(text) + "\"" : std::string(text);
}

// The field has to hold kMeterTextSize bytes: up to 63 of text, cut between characters, and the
// NUL.
void CopyText(char* field, const std::string& text) {
    const std::string cut = CutMeterText(text);
    std::memcpy(field, cut.c_str(), cut.size() + 1);
}

}  // namespace

std::string OpcIniPath() {
    return GetProgramFolder() + "OPCCfg.ini";
}

void LoadComParam(const std::string& path, _tagComParam* param) {
    const _tagComParam defaults = DefaultComParam();
    std::memset(param->szPort, 0, sizeof param->szPort);
    std::strcpy(param->szPort, StoredPort(path).c_str());
    // Each missing key falls back to its own default, so a partial section still gives a full set
    // of parameters.
    for (const IntKey& key : kReadOrder)
        param->*key.field = GetPrivateProfileInt(kComSet, key.key, defaults.*key.field, path);
}

bool SaveComParam(const std::string& path, const _tagComParam* param) {
    bool ok = WritePrivateProfileString(kComSet, "ComPort", param->szPort, path);
    // The write stands before "&& ok", so one failure does not keep the later keys from being
    // written.
    for (const IntKey& key : kWriteOrder)
        ok = WritePrivateProfileInt(kComSet, key.key, param->*key.field, path) && ok;
    return ok;
}

// Appends the file's meters to the table in two passes: the first reads and fits each record, the
// second makes the names distinct once all of them are known.
MeterLoadReport LoadMeters(const std::string& path, CMeterTable* table) {
    // A negative count is taken as 0. A count of 300 loads 255 meters and reports 45 as not
    // loaded.
    const int count = std::max(GetPrivateProfileInt(kConfig, "nCount", 0, path), 0);
    const int loaded = std::min(count, static_cast<int>(kMaxMeters));
    const size_t first = table->size();
    std::vector<std::string> stored;  // the names as the file gives them, cut to 63 bytes
    for (int i = 0; i < loaded; ++i) {
        const std::string section = MeterSection(i);
        auto meter = NewStationInfo();
        CopyText(meter->strDes, ReadProfileString(section, "strDes", "", path));
        stored.push_back(CutMeterText(ReadProfileString(section, "strName", "", path)));
        const std::string name = FitMeterName(stored.back());
        // A name with nothing left after fitting is replaced by the section's, such as Jly3, since
        // the branch needs a name.
        CopyText(meter->strName, name.empty() ? section : name);
        meter->nAddr = static_cast<uint8_t>(GetPrivateProfileInt(section, "nAddr", 0, path));
        const auto channels = static_cast<uint8_t>(GetPrivateProfileInt(section, "nChnl", 0, path));
        // The record's arrays have 64 places, so a count of 100 is cut to 64.
        meter->nChnl = std::min<uint8_t>(channels, kMeterMaxChannels);
        meter->bIsAcc = GetPrivateProfileInt(section, "bIsAcc", 1, path);
        table->push_back({std::move(meter), nullptr});
    }
    MeterLoadReport report;
    report.notLoaded = count - loaded;
    // Starts at the first meter loaded here; entries that were in the table before keep their
    // names but still count as taken.
    for (size_t i = first; i < table->size(); ++i) {
        char* name = (*table)[i].info->strName;
        const std::string& was = stored[i - first];
        // An empty name in the file is not reported as unfit. For such a meter, and for a storable
        // name, the report starts from the fitted name; for an unfit one it starts from the file's
        // text.
        const bool unfit = !was.empty() && !IsStorableMeterName(was);
        const std::string before = unfit ? was : std::string(name);
        // The first holder of a name keeps it. With "A", "a" and "A_2" in the file, the second
        // meter clashes with the first, finds "a_2" taken by the third and becomes "a_3"; the
        // third then keeps its name.
        if (NameTaken(*table, i, name, i)) {
            // The name of no meter before it, nor of any meter after it as loaded.
            CopyText(name, DistinctMeterName(name, [&](std::string_view candidate) {
                         return NameTaken(*table, table->size(), candidate, i);
                     }));
        }
        // A changed meter is reported once, as unfit or as renamed, with its final name, even if
        // it was both fitted and made distinct.
        if (before != name)
            (unfit ? report.unfit : report.renamed).emplace_back(before, name);
    }
    return report;
}

bool SaveMeterCount(const std::string& path, int count) {
    return WritePrivateProfileInt(kConfig, "nCount", count, path);
}

bool SaveMeter(const std::string& path, int index, const _tagStationInfo& meter) {
    const std::string section = MeterSection(index);
    bool ok = WritePrivateProfileInt(section, "nAddr", meter.nAddr, path);
    // Quoted where needed, so that the reader gives back the same text.
    ok = WritePrivateProfileString(section, "strName", ProfileText(meter.strName), path) && ok;
    ok = WritePrivateProfileString(section, "strDes", ProfileText(meter.strDes), path) && ok;
    ok = WritePrivateProfileInt(section, "nChnl", meter.nChnl, path) && ok;
    return WritePrivateProfileInt(section, "bIsAcc", meter.bIsAcc, path) && ok;
}

// A missing rate reads as 0. A rate that is not in kBaudRates is replaced in the file by the
// default one, so that the index returned and the stored setting agree.
int LoadBaudIndex(const std::string& path) {
    const int rate = GetPrivateProfileInt(kComSet, "BaudRate", 0, path);
    const auto* found = std::find(std::begin(kBaudRates), std::end(kBaudRates), rate);
    if (found != std::end(kBaudRates))
        return static_cast<int>(found - std::begin(kBaudRates));
    RepairComSet(path,
                 [](_tagComParam& param) { param.nBaudrate = kBaudRates[kDefaultBaudIndex]; });
    return kDefaultBaudIndex;
}

std::vector<std::string> PortChoices(const std::string& path) {
    std::vector<std::string> ports;
    for (int n = 1; n <= kListedPorts; ++n)
        ports.push_back("COM" + std::to_string(n));
    const std::string stored = StoredPort(path);
    // A stored COM12 becomes the tenth entry, at index 9, which is the index LoadPortIndex returns
    // for any port above COM9.
    if (CSerialPort::ComNumber(stored.c_str()) > kListedPorts)
        ports.push_back("COM" + std::to_string(CSerialPort::ComNumber(stored.c_str())));
    return ports;
}

// COM3 gives index 2. A stored text without a port number of at least 1 is replaced in the file by
// COM1, and the index is 0.
int LoadPortIndex(const std::string& path) {
    const int number = CSerialPort::ComNumber(StoredPort(path).c_str());
    if (number > kListedPorts)
        return kListedPorts;  // listed after COM9 by PortChoices
    if (number >= 1)
        return number - 1;
    RepairComSet(path, [](_tagComParam& param) { std::strcpy(param.szPort, "COM1"); });
    return 0;
}
