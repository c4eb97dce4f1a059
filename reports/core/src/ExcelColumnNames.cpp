/*
 * Prepares channel names and units for export. Texts are converted to UTF-8 according to the
 * language, control bytes in front of digits in units are blanked, and column names are put in
 * brackets with repeats numbered.
 */
#include "reports/ExcelColumnNames.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsMarker(char c) {
    return c == 0x1C || c == 0x1D;
}

bool IsControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The text inside the brackets: "." as ",", a "]" doubled.
std::string BracketText(const ChannelTexts& c) {
    const std::string raw = c.unit.empty() ? c.name : c.name + "(" + c.unit + ")";
    std::string text;
    for (char ch : raw) {
        if (ch == '.')
            text += ',';
        else if (ch == ']')
            text += "]]";
        else
            text += ch;
    }
    return text;
}

}  // namespace

std::string BlankUnitMarkers(std::string_view unit) {
    std::string out(unit);
    for (size_t i = 0; i < out.size(); ++i) {
        // Bytes are replaced one for one, so the length stays. After an 'm', any control byte
        // before a digit other than 1 is blanked: 'm', 0x05, '3' becomes "m 3", but 'm', 0x05, '1'
        // stays. The markers 0x1C and 0x1D are blanked before every digit, with or without the
        // 'm'.
        if (out[i] == 'm' && i + 2 < out.size() && IsDigit(out[i + 2]) && out[i + 2] != '1' &&
            IsControl(out[i + 1]))
            out[i + 1] = ' ';
        if (IsMarker(out[i]) && i + 1 < out.size() && IsDigit(out[i + 1]))
            out[i] = ' ';
    }
    return out;
}

std::string ExportNameText(std::string_view name, int language) {
    const std::string utf8 = GbkToUtf8(name);
    return language == 2 ? SimplifiedToTraditional(utf8) : utf8;
}

std::string ExportUnitText(std::string_view unit, int language) {
    // Language 1 has its own unit conversion; the others treat a unit like a name.
    return language == 1 ? EnglishUnitToUtf8(unit) : ExportNameText(unit, language);
}

std::vector<std::string> ChannelColumnNames(const std::vector<ChannelTexts>& channels) {
    std::vector<std::string> inner;
    std::vector<std::string> names;
    for (const ChannelTexts& c : channels) {
        const std::string text = BracketText(c);
        const std::string lower = LowerCase(text);
        // Compares without regard to case and against the texts before numbering, so the count
        // grows with each repeat: "Flow", "flow", "FLOW" give "[Flow]", "[flow-1]", "[FLOW-2]".
        const auto same = std::count_if(inner.begin(), inner.end(), [&](const std::string& s) {
            return LowerCase(s) == lower;
        });
        inner.push_back(text);
        names.push_back("[" + text + (same > 0 ? "-" + std::to_string(same) : "") + "]");
    }
    return names;
}
