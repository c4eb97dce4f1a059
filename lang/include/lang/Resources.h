#pragma once
// The texts of the loaded language resource library, by id. Plain C++; the Qt layer turns the
// UTF-8 texts into QStrings. Loaded once at start, before any window exists.
#include <cstdint>
#include <string>
#include <vector>

struct LangMenuEntry {
    enum Kind { Item, Separator, Popup, End } kind;
    uint32_t id;       // command id of an item
    std::string text;  // item or popup text, UTF-8 ("\t" separates the accelerator text)
};

struct LangAccel {
    std::string keys;  // "Ctrl+A", "F3", "Ctrl+Left"
    uint32_t command;
};

// Loads "Language/<name>.so" of the program folder for the language index (0 chinese,
// 1 english, 2 TradChinese); false when it is missing or not a language library.
bool LoadLanguageLibrary(int language);
// Loads a language library from an explicit path (tests).
bool LoadLanguageLibraryFrom(const std::string& path);
bool IsLanguageLoaded();

// The string of the id; empty when the library has none.
std::string LoadResString(uint32_t id);
// A menu as a flat list: Popup ... End brackets a popup's entries.
std::vector<LangMenuEntry> LoadResMenu(uint32_t id);
std::vector<LangAccel> LoadResAccelerators(uint32_t id);
// Caption (control 0) or a control's text of a dialog template.
std::string LoadResDialogText(uint32_t dialog, uint32_t control);
// The icon of the id as an XPM image; empty when the library has none.
std::string LoadResIcon(uint32_t id);

// Every string id the loaded library carries (tests compare the three libraries).
std::vector<uint32_t> LoadedStringIds();
