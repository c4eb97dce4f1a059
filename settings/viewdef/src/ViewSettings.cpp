#include "settings/ViewSettings.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Numeric.h"
#include "platform/Profile.h"
#include "platform/ProgramSettings.h"
#include "settings/ViewChoices.h"

namespace {

constexpr const char* kSection = "ViewDef";
constexpr size_t kYTextBuffer = 21;  // 20 characters and the NUL

// A double beyond the float range becomes an infinity, never undefined behaviour. "nan" is
// no number and reads as 0, so no comparison with a Y bound is ever silently false.
float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return 0.0f;
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

uint8_t ReadByte(const char* key, int defaultValue, const std::string& path) {
    return static_cast<uint8_t>(GetPrivateProfileInt(kSection, key, defaultValue, path) & 0xFF);
}

uint32_t ReadColor(const char* key, uint32_t defaultValue, const std::string& path) {
    return static_cast<uint32_t>(
        GetPrivateProfileInt(kSection, key, static_cast<int>(defaultValue), path));
}

float ReadY(const char* key, const char* defaultText, const std::string& path) {
    char text[kYTextBuffer] = {};
    GetPrivateProfileString(kSection, key, defaultText, text, sizeof text, path);
    return ToFloat(ParseDouble(text));
}

std::string ChannelKey(size_t index) {
    return "clrChnl" + std::to_string(index + 1);
}

// Colours are written as signed decimals: 0xFFFFFFFF is "-1".
std::string ColorText(uint32_t color) {
    return std::to_string(static_cast<int32_t>(color));
}

// The keys with their texts, in the order they are written.
std::vector<std::pair<std::string, std::string>> ViewKeyValues(const _tagViewDef& view) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"XMode", std::to_string(view.nXMode)},     {"YMode", std::to_string(view.nYMode)},
        {"YLow", FormatDouble("%.3f", view.fYLow)}, {"YHi", FormatDouble("%.3f", view.fYHigh)},
        {"XGrids", std::to_string(view.nXGrids)},   {"YGrids", std::to_string(view.nYGrids)},
        {"ClrBK", ColorText(view.clrBk)},           {"ClrGrid", ColorText(view.clrGrid)},
    };
    for (size_t i = 0; i < kDefaultChannelColors.size(); ++i)
        lines.emplace_back(ChannelKey(i), ColorText(view.clrChnl[i]));
    return lines;
}

// The keys and defaults of one reader of the file. The main program has always read it with
// a few keys and defaults of its own; a null key is not read (the field keeps its value).
struct ViewKeys {
    const char* xMode;
    const char* xGrids;
    const char* gridShown;
    uint32_t gridColor;
    std::array<uint32_t, 8> channelColors;
};

constexpr ViewKeys kLibraryKeys = {"XMode", "XGrids", nullptr, kDefaultGridColor,
                                   kDefaultChannelColors};
constexpr ViewKeys kProgramKeys = {
    nullptr,
    "XGridsTime",
    "DisplayGrid",
    0x404000,
    {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x400080, 0x0080FF}};

// What the dialogs would refuse never leaves the file: a Y range they reject reads as the
// default 0 to 100, and grid counts as at least 1 and at most 50.
void KeepAcceptable(_tagViewDef& view) {
    if (CheckYRange(view.nYMode, view.fYLow, view.fYHigh) != YRangeCheck::Accepted) {
        view.fYLow = 0.0f;
        view.fYHigh = 100.0f;
    }
    view.nXGrids = static_cast<uint8_t>(ClampGridCount(view.nXGrids));
    view.nYGrids = static_cast<uint8_t>(ClampGridCount(view.nYGrids));
}

void ReadView(const std::string& path, const ViewKeys& keys, _tagViewDef& view) {
    if (keys.xMode != nullptr)
        view.nXMode = ReadByte(keys.xMode, 0, path);
    view.nYMode = ReadByte("YMode", 0, path);
    view.fYLow = ReadY("YLow", "0", path);
    view.fYHigh = ReadY("YHi", "100", path);
    view.nXGrids = ReadByte(keys.xGrids, 10, path);
    view.nYGrids = ReadByte("YGrids", 10, path);
    view.clrBk = ReadColor("ClrBK", kDefaultBkColor, path);
    view.clrGrid = ReadColor("ClrGrid", keys.gridColor, path);
    if (keys.gridShown != nullptr)
        view.bGridShown = ReadByte(keys.gridShown, 1, path);
    for (size_t i = 0; i < keys.channelColors.size(); ++i)
        view.clrChnl[i] = ReadColor(ChannelKey(i).c_str(), keys.channelColors[i], path);
    KeepAcceptable(view);
}

}  // namespace

std::string ViewIniPath() {
    return GetProgramFolder() + "QViewDef.ini";
}

void SetDefaultView(_tagViewDef& view) {
    view.nXMode = 0;
    view.nYMode = 0;
    view.fYLow = 0.0f;
    view.fYHigh = 100.0f;
    view.nXGrids = 10;
    view.nYGrids = 10;
    view.clrGrid = kDefaultGridColor;
    view.clrBk = kDefaultBkColor;
    for (size_t i = 0; i < kDefaultChannelColors.size(); ++i)
        view.clrChnl[i] = kDefaultChannelColors[i];
}

void ReadViewSettings(const std::string& path, _tagViewDef& view) {
    ReadView(path, kLibraryKeys, view);
}

void LoadViewDefaults(_tagViewDef* view) {
    if (view != nullptr)
        ReadView(ViewIniPath(), kProgramKeys, *view);
}

bool WriteViewSettings(const std::string& path, const _tagViewDef& view) {
    bool written = true;
    for (const auto& [key, value] : ViewKeyValues(view))
        written = WritePrivateProfileString(kSection, key, value, path) && written;
    return written;
}
