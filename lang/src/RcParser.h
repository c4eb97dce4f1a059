#pragma once
// Reads the entries of one resource file into a ResourceTable (format in lang/README.md).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ResourceTable.h"

class RcParser {
  public:
    explicit RcParser(ResourceTable& table) : m_table(table) {}

    // Parses the whole text; false with "line N: reason" in error on the first fault.
    bool Parse(std::string_view text, std::string& error);

  private:
    struct Token {
        bool quoted;
        std::string text;
    };

    bool ParseLine(std::string_view line, std::string& error);
    bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) const;
    bool Entry(const std::vector<Token>& tokens, std::string& error);
    bool MenuEntry(const std::vector<Token>& tokens, std::string& error);
    static bool ReadId(const Token& token, uint32_t& id);
    static bool ReadText(const Token& token, std::string& text, std::string& error);

    ResourceTable& m_table;
    std::vector<LangMenuEntry>* m_menu = nullptr;  // the menu being read, null outside one
    int m_depth = 0;                               // open POPUPs inside it
};
