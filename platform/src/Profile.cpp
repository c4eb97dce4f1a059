/*
 * Reads and writes "key=value" entries under the "[section]" lines of a text file. Both directions
 * split the file into lines and use the same line parsers, so names match alike, whatever their
 * ASCII case or outer blanks. Reading returns the first match; writing changes or adds one entry
 * in memory and hands the whole text to WriteFileAtomically. Nothing is kept between calls: each
 * one reads the file again.
 */
#include "platform/Profile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Folds only A to Z, so the bytes of non-ASCII names must match exactly and the locale has no say.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// "[name]" gives name; anything else is not a section line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

std::optional<std::string_view> KeyName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(0, eq));
}

// The line must hold a '=', which KeyName has checked by then. The first one separates, so "a=b=c"
// gives "b=c". Quotes come off after trimming, which lets a quoted value keep its outer blanks.
std::string_view ValueOf(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A final line break adds no empty line: "a\nb\n" gives two lines, so a file does not grow with
// each rewrite.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// An empty optional means no readable file, section or key, while "key=" gives an empty string. A
// section name met again reopens the section, so a key absent from its first part can still be
// found later.
std::optional<std::string> FindValue(std::string_view section, std::string_view key,
                                     const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text))
        return std::nullopt;
    bool inSection = false;
    for (const std::string& line : SplitLines(text)) {
        if (auto name = SectionName(line)) {
            inSection = SameName(*name, Trim(section));
        } else if (inSection) {
            auto name = KeyName(line);
            if (name && SameName(*name, Trim(key)))
                return std::string(ValueOf(line));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, const std::string& path) {
    auto value = FindValue(section, key, path);
    return value ? *value : std::string(defaultValue);
}

size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, char* out, size_t size,
                               const std::string& path) {
    if (out == nullptr || size == 0)
        return 0;
    std::string value = ReadProfileString(section, key, defaultValue, path);
    // One byte is kept for the terminator: with size 4, "hello" is stored as "hel" and 3 is
    // returned.
    size_t count = std::min(value.size(), size - 1);
    std::memcpy(out, value.data(), count);
    out[count] = '\0';
    return count;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int nDefault,
                         const std::string& path) {
    auto value = FindValue(section, key, path);
    // An entry without a value counts as missing, but one that starts with no digit, such as
    // "abc", gives 0 and not nDefault.
    if (!value || value->empty())
        return nDefault;
    std::string_view digits = *value;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    uint32_t number = 0;  // wraps modulo 2^32 like the system's reader
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        number = number * 10u + static_cast<uint32_t>(c - '0');
    }
    // Negating in unsigned arithmetic avoids signed overflow: "-5" becomes 4294967291, which the
    // cast turns into -5.
    if (negative)
        number = 0u - number;
    return static_cast<int>(number);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path) {
    // A line break would end the entry early and make the rest new lines of the file (a path
    // named "a\n[LanguageSetting]\nLanguage=1" would change the language).
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    std::string text;
    bool exists = ReadWholeFile(path, text);
    // A single "\r\n" anywhere makes every line end that way, so mixed line endings come out
    // uniform.
    std::string eol = (exists && text.find("\r\n") != std::string::npos) ? "\r\n" : "\n";
    std::vector<std::string> lines = exists ? SplitLines(text) : std::vector<std::string>();
    std::string entry = std::string(Trim(key)) + "=" + std::string(value);

    // Indexes into lines: the section's own line, its last line that is not blank, and the line of
    // the key. The search stops at the next section line if the key has not turned up.
    std::optional<size_t> sectionLine, lastEntry, keyLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i])) {
            if (sectionLine && !keyLine)
                break;
            if (SameName(*name, Trim(section))) {
                sectionLine = i;
                lastEntry = i;
            }
        } else if (sectionLine && !keyLine) {
            // Blank lines are passed over so that a new entry joins the others: in "[A]", "x=1",
            // "", "[B]" lastEntry stays 1 and the entry goes in at index 2, above the blank line.
            if (!Trim(lines[i]).empty())
                lastEntry = i;
            auto name = KeyName(lines[i]);
            if (name && SameName(*name, Trim(key)))
                keyLine = i;
        }
    }
    // The key must be tested first: once it is found the loop runs on, and sectionLine may have
    // moved to a later section of the same name.
    if (keyLine) {
        lines[*keyLine] = entry;
    } else if (sectionLine) {
        lines.insert(lines.begin() + static_cast<long>(*lastEntry) + 1, entry);
    } else {
        lines.push_back("[" + std::string(Trim(section)) + "]");
        lines.push_back(entry);
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + eol;
    return WriteFileAtomically(path, out);
}

bool WritePrivateProfileInt(std::string_view section, std::string_view key, int value,
                            const std::string& path) {
    return WritePrivateProfileString(section, key, std::to_string(value), path);
}
