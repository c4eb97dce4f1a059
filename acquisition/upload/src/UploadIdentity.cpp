/*
 * Works out from a recorder's identity answer which model family it belongs to. IdentityText cuts
 * the raw answer to a bounded string, and the other functions test such text against code lists or
 * fixed character positions. All comparisons are case-sensitive.
 */
#include "upload/UploadIdentity.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kIdentityLimit = 31;
constexpr size_t kComparedCharacters = 7;

constexpr std::array<std::string_view, 19> kFamily0 = {
    "RZP8HN7", "RZP4HN7", "RZP1HN7", "RZP4SN3", "RZP4SN7", "RZP1SN7", "RZP1SN3",
    "RZP8SN7", "RZP8SN3", "RZP9SN7", "RZP9SN3", "RZP8R",   "RZP4R",   "RZP1R",
    "RZP9R",   "RZP9HN7", "RZP8BJ3", "RZP4BJ3", "RZP1BJ3"};
constexpr std::array<std::string_view, 2> kFamily1 = {"RZP6HN7", "RZP6SN7"};

// Codes of seven or more characters are compared on the first seven, so "RZP8HN7-2" matches
// "RZP8HN7". A shorter code must equal the whole answer: "RZP8R1" does not match "RZP8R".
bool Matches(std::string_view answer, std::string_view code) {
    if (code.size() >= kComparedCharacters)
        return answer.substr(0, kComparedCharacters) == code.substr(0, kComparedCharacters);
    return answer == code;
}

template <size_t N>
bool InList(std::string_view answer, const std::array<std::string_view, N>& list) {
    return std::any_of(list.begin(), list.end(),
                       [answer](std::string_view code) { return Matches(answer, code); });
}

}  // namespace

std::string IdentityText(const unsigned char* answer, int count) {
    // The sign is tested before the cast, which would turn -1 into a huge size; such a count gives
    // an empty text.
    const size_t limit =
        std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, kIdentityLimit);
    const auto* begin = reinterpret_cast<const char*>(answer);
    const auto* end = std::find(begin, begin + limit, '\0');
    return std::string(begin, end);
}

int AsciiFamilyIndex(std::string_view answer) {
    if (InList(answer, kFamily0))
        return 0;
    if (InList(answer, kFamily1))
        return 1;
    return -1;
}

bool IsK6Identity(std::string_view answer) {
    // The length test must come first, as operator[] does not check its index.
    return answer.size() >= 4 && answer[2] == 'K' && answer[3] == '6';
}

std::string ShortIdentityModel(std::string_view answer) {
    if (answer.substr(0, 5) == "K77U3")
        return "RZ" + std::string(answer);
    return std::string(answer);
}
