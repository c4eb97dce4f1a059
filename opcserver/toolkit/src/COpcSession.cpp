/*
 * Answers one client's text commands through the server's callback and reports changes of the
 * items it watches. Execute splits a line, converts its argument to GBK and picks the call;
 * answers go back as UTF-8. The browser keeps the client's place in the tree between lines.
 * AddWatch, TakeChanges and ClearWatches share the watch list, whose entries each hold a tag
 * reference, and MsToNextReport tells the caller how long it may sleep before the next
 * TakeChanges. The session has no lock of its own, so its methods must be called one at a time.
 */
#include "opctoolkit/COpcSession.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "platform/CodePage.h"

namespace {

constexpr const char* kOk = "ok\n";
constexpr uint32_t kDefaultWatchMs = 100;
// A listing is converted to UTF-8 a piece of whole entries at a time as it is walked: a
// converter opened for every entry would queue the listings of all clients on the C library's
// lock of its converters, and one for the whole listing would keep a cancelled client (or a
// stop) waiting for megabytes of conversion. Between two pieces the walk looks at the cancel.
constexpr size_t kConvertedPiece = 64 * 1024;

// The first word and the rest, blanks around both removed.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    const size_t end = line.find_first_of(" \t\r\n", start);
    std::string word =
        line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string rest;
    if (end != std::string::npos) {
        const size_t from = line.find_first_not_of(" \t\r\n", end);
        const size_t to = line.find_last_not_of(" \t\r\n");
        if (from != std::string::npos)
            rest = line.substr(from, to - from + 1);
    }
    return {word, rest};
}

// The last word of a text holding an item identifier and a value: identifiers may hold blanks.
std::pair<std::string, std::string> SplitLastWord(const std::string& text) {
    const size_t blank = text.find_last_of(" \t");
    if (blank == std::string::npos)
        return {text, ""};
    const size_t idEnd = text.find_last_not_of(" \t", blank);
    return {text.substr(0, idEnd == std::string::npos ? 0 : idEnd + 1), text.substr(blank + 1)};
}

std::string HexCode(HRESULT code) {
    char hex[16];
    snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(code));
    return hex;
}

const char* QualityName(uint16_t quality) {
    // The top two bits of the low byte decide: 0xC0 is good, while 0x18 (communication failure)
    // has neither bit and is bad.
    if ((quality & 0xC0) == 0xC0)
        return "good";
    return (quality & 0xC0) == 0x40 ? "uncertain" : "bad";
}

}  // namespace

COpcSession::COpcSession(COPCCallback* callback, const std::atomic<bool>* stopping)
    : m_pCallback(callback), m_pStopping(stopping) {}

// The cancel flag is set before anyone gets the browser, so even the first listing can be cut
// short.
COPCBrowser& COpcSession::Browser() {
    if (!m_browser) {
        m_browser.reset(m_pCallback->CreateBrowser());
        m_browser->SetCancel(m_pStopping);
    }
    return *m_browser;
}

// The watches hold plain pointers, so their references must be given back by hand.
COpcSession::~COpcSession() {
    ClearWatches();
}

std::string COpcSession::Execute(const std::string& line) {
    const auto [command, rest] = SplitWord(line);
    // The command word is compared as it came; only the argument is converted, as identifiers and
    // filters are GBK beyond this point.
    const std::string argument = Utf8ToGbk(rest);
    if (command.empty())
        return kOk;  // a blank line asks nothing, and gets its answer as every line does
    if (command == "branches" || command == "items" || command == "flat") {
        const int type = command == "branches" ? BrowseBranches
                         : command == "items"  ? BrowseItems
                                               : BrowseFlat;
        return Browse(type, argument);
    }
    if (command == "up" || command == "down") {
        const int moved = command == "up" ? Browser().MoveUp() : Browser().MoveDown(argument);
        return moved != 0 ? kOk : "error: no such branch\n";
    }
    if (command == "id") {
        // Copied at once, because the browser's text is valid only until its next call.
        const std::string id = Browser().GetItemID(argument);
        return id.empty() ? "error: no such item\n" : GbkToUtf8(id) + "\n" + kOk;
    }
    if (command == "read")
        return ReadItem(argument);
    if (command == "write") {
        const auto [id, value] = SplitLastWord(argument);
        return WriteItem(id, value);
    }
    if (command == "props")
        return Properties(argument);
    if (command == "watch") {
        const auto [id, period] = SplitLastWord(argument);
        // The last word counts as a period only when it is all digits and an identifier stands
        // before it. Otherwise the whole argument is the identifier, so "watch 12" watches the
        // item "12".
        const bool hasPeriod =
            !period.empty() && !id.empty() &&
            std::all_of(period.begin(), period.end(), [](char c) { return c >= '0' && c <= '9'; });
        return hasPeriod ? AddWatch(id, period) : AddWatch(argument, "");
    }
    if (command == "unwatch") {
        ClearWatches();
        return kOk;
    }
    if (command == "vendor")
        return GbkToUtf8(m_pCallback->GetVendorString()) + "\n" + kOk;
    if (command == "help")
        return "branches|items|flat [filter], up, down <branch>, id <name>, read <id>,\n"
               "write <id> <value>, props <id>, watch <id> [ms], unwatch, vendor, quit\nok\n";
    return "error: unknown command \"" + command + "\" (help)\n";
}

std::string COpcSession::Browse(int type, const std::string& filter) {
    if (filter.size() > kMaxFilter)
        return "error: filter longer than " + std::to_string(kMaxFilter) + " bytes\n";
    COPCBrowser& browser = Browser();
    browser.BeginBrowse(type, filter, VT_EMPTY, 0);
    std::string answer;
    std::string piece;
    for (const char* entry = browser.Next(); entry[0] != '\0'; entry = browser.Next()) {
        piece += entry;
        piece += '\n';
        // Cutting only after a whole entry keeps a double-byte character from being split between
        // two conversions.
        if (piece.size() >= kConvertedPiece) {
            answer += GbkToUtf8(piece);
            piece.clear();
        }
    }
    // An empty entry means either the end or a cancelled walk, so the flag is looked at here: a
    // partial listing is dropped rather than answered with "ok".
    if (m_pStopping != nullptr && *m_pStopping)
        return "error: the server is stopping\n";
    return answer + GbkToUtf8(piece) + kOk;
}

std::string COpcSession::Describe(const std::string& id, const TagSnapshot& snapshot) {
    char quality[48];
    // The quality is printed in decimal, so 0xC0 reads "quality 192 good". The longest text, with
    // 65535 and "uncertain", takes 25 characters and fits.
    snprintf(quality, sizeof quality, " quality %u %s ", snapshot.quality,
             QualityName(snapshot.quality));
    return GbkToUtf8(id) + " = " + VariantToText(snapshot.value) + " " +
           VarTypeName(snapshot.value.vt) + quality + FileTimeToText(snapshot.timestamp) + "\n";
}

std::string COpcSession::Error(HRESULT code) {
    return "error: " + HexCode(code) + " " + GbkToUtf8(m_pCallback->GetErrorString(code)) + "\n";
}

std::string COpcSession::ReadItem(const std::string& id) {
    CTag* tag = m_pCallback->FindTag(id);
    if (tag == nullptr)
        return Error(OPC_E_UNKNOWNITEMID);
    // The reference from FindTag keeps the item alive until Release; the lock is held only for the
    // copy, not while the text is built.
    const std::string answer = Describe(id, m_pCallback->Read(tag));
    tag->Release();
    return answer + kOk;
}

std::string COpcSession::WriteItem(const std::string& id, const std::string& value) {
    CTag* tag = m_pCallback->FindTag(id);
    if (tag == nullptr)
        return Error(OPC_E_UNKNOWNITEMID);
    // The value goes to the callback as text whatever the item's type, and back in UTF-8, which
    // variant texts use.
    const HRESULT result = m_pCallback->Write(tag, COpcVariant::Text(GbkToUtf8(value)));
    tag->Release();
    return result == S_OK ? kOk : Error(result);
}

// Each step runs only if the one before it succeeded, and the first failure becomes the whole
// answer. QueryItem adds no reference, so nothing is released here.
std::string COpcSession::Properties(const std::string& id) {
    int count = 0;
    CTag* tag = nullptr;
    HRESULT result = m_pCallback->QueryItem(id, &count, &tag);
    std::vector<uint32_t> ids;
    std::vector<std::string> descriptions;
    std::vector<VARTYPE> types;
    if (result == S_OK)
        result = m_pCallback->QueryPropertyList(id, count, tag, &ids, &descriptions, &types);
    std::vector<COpcVariant> values;
    std::vector<HRESULT> errors;
    if (result == S_OK)
        result = m_pCallback->ReadProperties(id, ids, &values, &errors);
    if (result != S_OK)
        return Error(result);
    std::string answer;
    // The five lists run in parallel by index. A property that cannot be read shows its own error
    // code in its line, and the others are still listed.
    for (size_t i = 0; i < ids.size(); ++i) {
        answer += std::to_string(ids[i]) + " " + GbkToUtf8(descriptions[i]) + " (" +
                  VarTypeName(types[i]) + "): " +
                  (errors[i] == S_OK ? VariantToText(values[i]) : "error " + HexCode(errors[i])) +
                  "\n";
    }
    return answer + kOk;
}

// On success the reference from FindTag passes to the new watch, so it is not released here.
// Watching an item twice makes two independent entries, each counted against the limit.
std::string COpcSession::AddWatch(const std::string& id, const std::string& period) {
    if (m_watches.size() >= kMaxWatches)
        return "error: at most " + std::to_string(kMaxWatches) +
               " watches a client (unwatch ends them)\n";
    uint32_t requested = kDefaultWatchMs;
    if (!period.empty()) {
        const auto [end, error] =
            std::from_chars(period.data(), period.data() + period.size(), requested);
        // Both checks are needed: the first catches overflow, such as 4294967296, the second
        // anything left over after the digits.
        if (error != std::errc() || end != period.data() + period.size())
            return "error: period \"" + period + "\" is not 0 to 4294967295 ms\n";
    }
    CTag* tag = m_pCallback->FindTag(id);
    if (tag == nullptr)
        return Error(OPC_E_UNKNOWNITEMID);
    TagRecord record;
    m_pCallback->FillTag(&record, id);
    const uint32_t periodMs = m_pCallback->AdjustUpdateRate(requested);
    // A due time of 0 with nothing reported yet makes the next TakeChanges report the item,
    // whatever its value.
    m_watches.push_back({tag, id, periodMs, {}, false, 0});
    return "watching " + GbkToUtf8(m_pCallback->GetTagItemID(tag)) + " (" +
           VarTypeName(record.nativeDataType) + ") every " + std::to_string(periodMs) + " ms\n" +
           kOk;
}

void COpcSession::ClearWatches() {
    for (Watch& watch : m_watches)
        watch.tag->Release();
    m_watches.clear();
}

std::string COpcSession::TakeChanges(uint64_t nowMs) {
    std::string lines;
    for (Watch& watch : m_watches) {
        if (watch.dueMs > nowMs)
            continue;
        // Counted from now, not from the missed due time, so a late call causes no burst: with a
        // period of 100, an item due at 1000 and looked at at 1030 is next due at 1130. Changes
        // between two looks merge into one report.
        watch.dueMs = nowMs + watch.periodMs;
        const TagSnapshot now = m_pCallback->Read(watch.tag);
        // The text stands in for the value, whatever its type; the type is compared too, since 5
        // reads the same as VT_I2 and VT_I4. A new timestamp alone is no change.
        const bool changed = !watch.reported || now.quality != watch.last.quality ||
                             VariantToText(now.value) != VariantToText(watch.last.value) ||
                             now.value.vt != watch.last.value.vt;
        if (!changed)
            continue;
        watch.last = now;
        watch.reported = true;
        lines += "* " + Describe(watch.id, now);
    }
    return lines;
}

int COpcSession::MsToNextReport(uint64_t nowMs) const {
    if (m_watches.empty())
        return -1;
    // An overdue item gives 0, as the unsigned subtraction would wrap. A wait beyond INT_MAX is
    // cut to it, so the caller may wake early and simply asks again.
    uint64_t due = UINT64_MAX;
    for (const Watch& watch : m_watches)
        due = std::min(due, watch.dueMs);
    const uint64_t wait = due > nowMs ? due - nowMs : 0;
    return static_cast<int>(std::min<uint64_t>(wait, INT_MAX));
}
