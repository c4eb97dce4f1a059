/*
 * Cuts, compares and repairs meter names held as GBK bytes, where a character of two bytes must
 * not be split or have its second byte taken for a letter. Names from the settings file are fitted
 * and made distinct, while a name being added is refused if it is not storable.
 */
#include "opcserver/MeterName.h"

#include "opcserver/StationInfo.h"
#include "platform/CodePage.h"

namespace {

bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool InQuotes(std::string_view name) {
    return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

}  // namespace

std::string CutMeterText(std::string_view gbk) {
    return std::string(gbk.substr(0, GbkCutLength(gbk, kMeterTextSize - 1)));
}

bool SameMeterName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // A second byte can equal an ASCII letter, so a pair has to match exactly; folding its
        // case would make two different characters equal. A lead byte at the very end is compared
        // alone.
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsStorableMeterName(std::string_view gbk) {
    if (gbk.empty() || gbk.front() == ' ' || gbk.back() == ' ')
        return false;
    if (InQuotes(gbk))
        return false;
    for (char c : gbk) {
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string FitMeterName(std::string_view gbk) {
    std::string name;
    for (char c : gbk) {
        if (!IsControl(static_cast<unsigned char>(c)))
            name += c;
    }
    // Taking off quotes can bare new blanks or another pair, hence the loop: "\" A \"" loses its
    // quotes, then its blanks, and leaves "A". Each round shortens the name, and one with nothing
    // left comes back empty.
    for (;;) {
        const size_t first = name.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
        if (!InQuotes(name))
            return name;
        name = name.substr(1, name.size() - 2);
    }
}

std::string DistinctMeterName(std::string_view gbk,
                              const std::function<bool(std::string_view)>& taken) {
    for (int n = 2;; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        // The name gives way to the suffix: "_2" leaves 61 of the 63 bytes, "_10" leaves 60.
        const size_t room = kMeterTextSize - 1 - suffix.size();
        const std::string name = std::string(gbk.substr(0, GbkCutLength(gbk, room))) + suffix;
        if (!taken(name))
            return name;
    }
}
