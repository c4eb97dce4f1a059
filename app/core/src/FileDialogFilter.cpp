/*
 * Rewrites a resource filter for Qt's file dialogs in three passes: extensions replace the "%s"
 * marks, the text is split at '|', and the parts are taken in pairs of description and patterns.
 * The marks are counted through the whole string, so the caller lists the extensions again for the
 * patterns after those of the description.
 */
#include "app/FileDialogFilter.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Running one step past the end stores the last part as well. Empty parts are kept: "a||"
    // gives "a" and two empty ones.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "历史文件(*.PLR;*.RDZ)" -> "历史文件": the patterns follow in their own brackets.
std::string Description(const std::string& text) {
    std::string name = text.substr(0, text.find('('));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string Patterns(const std::string& text) {
    std::vector<std::string> patterns;
    for (const std::string& pattern : Split(text, ';'))
        for (const std::string& variant : {pattern, Lower(pattern)})
            if (!variant.empty() &&
                std::find(patterns.begin(), patterns.end(), variant) == patterns.end())
                patterns.push_back(variant);
    std::string joined;
    for (const std::string& pattern : patterns)
        joined += (joined.empty() ? "" : " ") + pattern;
    return joined;
}

std::string Substitute(std::string_view format, const std::vector<std::string>& values) {
    std::string text;
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // compare cuts its range at the end of the text, so a final '%' is simply copied.
        if (format.compare(i, 2, "%s") == 0) {
            text += used < values.size() ? values[used++] : std::string();
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

}  // namespace

std::string FileDialogFilter(std::string_view resourceFilter,
                             const std::vector<std::string>& extensions) {
    std::vector<std::string> parts = Split(Substitute(resourceFilter, extensions), '|');
    std::string filter;
    // The closing "||" yields an empty description, which ends the loop; the size test drops a
    // description that has no patterns after it.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2)
        filter += (filter.empty() ? "" : ";;") + Description(parts[i]) + " (" +
                  Patterns(parts[i + 1]) + ")";
    return filter;
}
