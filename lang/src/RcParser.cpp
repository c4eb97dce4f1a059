/*
 * Reads a resource text line by line: each line is cut into tokens, matched by keyword, token
 * count and token kind, and stored straight into the table. The open menu is the state that
 * outlives a line: while m_menu is set, lines are read as menu entries, until the END that closes
 * the menu clears it. The first fault stops the parse. Entries added before it stay in the table,
 * so a caller that wants all or nothing must parse into a table it can discard.
 */
#include "RcParser.h"

#include <charconv>

namespace {

// Counting '\r' as blank lets files with CRLF line ends parse like the others.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The character an escape stands for, 0 when the escape is not one of ours.
char Unescape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case '"':
            return '"';
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

}  // namespace

bool RcParser::Parse(std::string_view text, std::string& error) {
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline. Then the rest is consumed whole, because npos + 1
        // wraps to 0 and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!ParseLine(line, error)) {
            error = std::to_string(lineNumber) + ": " + error;
            return false;
        }
    }
    // The number reported here is that of the text's last line, not of the MENU line left open.
    if (m_menu != nullptr) {
        error = std::to_string(lineNumber) + ": MENU without END";
        return false;
    }
    return true;
}

bool RcParser::ParseLine(std::string_view line, std::string& error) {
    std::vector<Token> tokens;
    if (!Tokenize(line, tokens, error))
        return false;
    // Blank lines and pure comment lines give no tokens and are accepted, inside a menu too.
    if (tokens.empty())
        return true;
    return m_menu != nullptr ? MenuEntry(tokens, error) : Entry(tokens, error);
}

// Quotes and escapes are resolved here, and the quoted flag keeps the text "12" apart from the id
// 12. For example, ITEM 5 "A\tB" # x gives three tokens: ITEM, 5 and a quoted text of A, a tab and
// B.
bool RcParser::Tokenize(std::string_view line, std::vector<Token>& tokens,
                        std::string& error) const {
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            Token token{true, {}};
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') {
                    // A backslash at the end of the line has no partner and counts as an unknown
                    // escape.
                    char c = i + 1 < line.size() ? Unescape(line[i + 1]) : 0;
                    if (c == 0) {
                        error = "unknown escape in a text";
                        return false;
                    }
                    token.text += c;
                    // Skips the escaped character as well, so that \" does not close the text.
                    ++i;
                } else {
                    token.text += line[i];
                }
            }
            if (i == line.size()) {
                error = "text without its closing quote";
                return false;
            }
            ++i;
            tokens.push_back(std::move(token));
        } else {
            size_t start = i;
            // A quote or # also ends a bare word, so STRING 1"A" still gives three tokens.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '"' && line[i] != '#')
                ++i;
            tokens.push_back({false, std::string(line.substr(start, i - start))});
        }
    }
    return true;
}

bool RcParser::Entry(const std::vector<Token>& tokens, std::string& error) {
    // A quoted first token leaves the keyword empty, which matches no entry.
    std::string_view keyword = tokens[0].quoted ? std::string_view() : tokens[0].text;
    uint32_t id = 0;
    uint32_t second = 0;
    std::string text;
    if (keyword == "STRING" && tokens.size() == 3 && ReadId(tokens[1], id) &&
        ReadText(tokens[2], text, error)) {
        if (m_table.AddString(id, text))
            return true;
        error = "STRING " + tokens[1].text + " is defined twice";
        return false;
    }
    if (keyword == "MENU" && tokens.size() == 2 && ReadId(tokens[1], id)) {
        // The pointer stays valid while the menu is filled, since map nodes do not move. For a
        // duplicate id it is null, so the parser stays outside a menu.
        m_menu = m_table.AddMenu(id);
        m_depth = 0;
        if (m_menu != nullptr)
            return true;
        error = "MENU " + tokens[1].text + " is defined twice";
        return false;
    }
    if (keyword == "ACCEL" && tokens.size() == 4 && ReadId(tokens[1], id) &&
        ReadText(tokens[2], text, error) && ReadId(tokens[3], second)) {
        // A repeated id is no fault here: each ACCEL line adds one key to the table of that id.
        m_table.AddAccel(id, {text, second});
        return true;
    }
    if (keyword == "ICON" && tokens.size() == 3 && ReadId(tokens[1], id) &&
        ReadText(tokens[2], text, error)) {
        if (m_table.AddIcon(id, text))
            return true;
        error = "ICON " + tokens[1].text + " is defined twice";
        return false;
    }
    if (keyword == "DIALOG" && tokens.size() == 4 && ReadId(tokens[1], id) &&
        ReadId(tokens[2], second) && ReadText(tokens[3], text, error)) {
        if (m_table.AddDialogText(id, second, text))
            return true;
        error = "DIALOG " + tokens[1].text + " " + tokens[2].text + " is defined twice";
        return false;
    }
    // ReadText may already have set "empty text"; that reason is kept in place of the general one.
    if (error.empty())
        error = "not a resource entry";
    return false;
}

bool RcParser::MenuEntry(const std::vector<Token>& tokens, std::string& error) {
    std::string_view keyword = tokens[0].quoted ? std::string_view() : tokens[0].text;
    uint32_t id = 0;
    std::string text;
    if (keyword == "ITEM" && tokens.size() == 3 && ReadId(tokens[1], id) &&
        ReadText(tokens[2], text, error)) {
        m_menu->push_back({LangMenuEntry::Item, id, text});
    } else if (keyword == "SEPARATOR" && tokens.size() == 1) {
        m_menu->push_back({LangMenuEntry::Separator, 0, {}});
    } else if (keyword == "POPUP" && tokens.size() == 2 && ReadText(tokens[1], text, error)) {
        m_menu->push_back({LangMenuEntry::Popup, 0, text});
        ++m_depth;
    } else if (keyword == "END" && tokens.size() == 1) {
        // The END at depth 0 closes the menu and is not stored; deeper ones are. MENU, POPUP,
        // ITEM, END, END therefore stores Popup, Item and End.
        if (m_depth == 0) {
            m_menu = nullptr;  // the menu itself ends
            return true;
        }
        m_menu->push_back({LangMenuEntry::End, 0, {}});
        --m_depth;
    } else {
        if (error.empty())
            error = "not a menu entry";
        return false;
    }
    return true;
}

// The whole token must be decimal digits that fit 32 bits: "12a", "-1" and 4294967296 all fail.
bool RcParser::ReadId(const Token& token, uint32_t& id) {
    const char* end = token.text.data() + token.text.size();
    auto [ptr, ec] = std::from_chars(token.text.data(), end, id);
    return !token.quoted && !token.text.empty() && ec == std::errc() && ptr == end;
}

// An unquoted token fails without a reason, leaving the caller's general message to apply.
bool RcParser::ReadText(const Token& token, std::string& text, std::string& error) {
    if (!token.quoted)
        return false;
    if (token.text.empty()) {
        error = "empty text";
        return false;
    }
    text = token.text;
    return true;
}
