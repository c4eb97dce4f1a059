#pragma once
// The parsed contents of one language's resource files: strings, menus, accelerator tables
// and dialog texts by id. Used by the generator (to reject a faulty file at build time) and by
// the loader (to read the text a language library carries).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/Resources.h"

class ResourceTable {
  public:
    // Adds the entries of one resource file. On a fault nothing is kept of this file and
    // error says where ("app.rc:12: ...").
    bool Parse(std::string_view text, const std::string& fileName, std::string& error);

    const std::string* FindString(uint32_t id) const;
    const std::vector<LangMenuEntry>* FindMenu(uint32_t id) const;
    std::vector<LangAccel> Accelerators(uint32_t id) const;
    const std::string* FindDialogText(uint32_t dialog, uint32_t control) const;
    const std::string* FindIcon(uint32_t id) const;

    std::vector<uint32_t> StringIds() const;
    // Every id and every menu entry without its text, in a fixed order ("MENU 128 ITEM 57601",
    // "ACCEL 128 Ctrl+A 32833"): two languages with equal shapes carry the same resources.
    std::vector<std::string> Shape() const;
    // Every text the table carries (strings, menu entries, dialog texts), for checks.
    std::vector<std::string> Texts() const;

    // Builders for the parser; false (or null) when the id is already taken.
    bool AddString(uint32_t id, std::string text);
    std::vector<LangMenuEntry>* AddMenu(uint32_t id);
    void AddAccel(uint32_t table, LangAccel accel);
    bool AddDialogText(uint32_t dialog, uint32_t control, std::string text);
    bool AddIcon(uint32_t id, std::string image);

  private:
    // Moves every entry of other in; false with the first id both carry.
    bool Merge(ResourceTable& other, std::string& duplicate);

    std::map<uint32_t, std::string> m_strings;
    std::map<uint32_t, std::vector<LangMenuEntry>> m_menus;
    std::map<uint32_t, std::vector<LangAccel>> m_accels;
    std::map<std::pair<uint32_t, uint32_t>, std::string> m_dialogs;
    std::map<uint32_t, std::string> m_icons;  // XPM images
};
