/*
 * Checks the built language libraries in two ways: by opening each one directly and parsing the
 * text it exports, and through the program's own loader and lookup functions. Those lookups answer
 * from whichever language was loaded last, so each test first loads, or fails to load, the library
 * it asks about. After a failed load no language is expected to remain, and the lookups come back
 * empty.
 */
#include <gtest/gtest.h>

#include "LanguageLibrary.h"
#include "ResourceTable.h"
#include "lang/Resources.h"
#include "platform/ProgramSettings.h"
#include "platform/SharedLibrary.h"

namespace {

const char* const kLibraries[] = {"chinese", "english", "TradChinese"};

std::string LibraryPath(const char* name) {
    return std::string(TAVLO_DIST_DIR) + "Language/" + name + ".so";
}

// The table a library carries, read the way the loader reads it.
ResourceTable ReadLibrary(const char* name) {
    SharedLibrary library;
    ResourceTable table;
    std::string error;
    EXPECT_TRUE(library.Load(LibraryPath(name))) << library.Error();
    auto resources =
        reinterpret_cast<TavloLanguageResourcesFn>(library.Symbol(TAVLO_LANGUAGE_SYMBOL));
    // ASSERT macros need a function returning void, so this one only records the failure and the
    // check below keeps a null pointer from being called.
    EXPECT_NE(resources, nullptr);
    if (resources) {
        EXPECT_TRUE(table.Parse(resources(), name, error)) << error;
    }
    return table;
}

TEST(LanguageLibraries, CarryTheSameIdsAndMenusAndNoEmptyText) {
    const ResourceTable chinese = ReadLibrary("chinese");
    // Without this floor, tables that are all empty would count as equal shapes.
    EXPECT_GT(chinese.Shape().size(), 100u);
    for (const char* name : kLibraries) {
        SCOPED_TRACE(name);
        const ResourceTable table = ReadLibrary(name);
        EXPECT_EQ(table.Shape(), chinese.Shape());
        for (const std::string& text : table.Texts())
            EXPECT_FALSE(text.empty());
    }
}

TEST(LanguageLibraries, LoadByLanguageIndexFromTheProgramFolder) {
    SetProgramFolder(TAVLO_DIST_DIR);
    const char* const titles[] = {"历史趋势曲线", "History Trend", "歷史趨勢曲線"};
    for (int language = 0; language < 3; ++language) {
        ASSERT_TRUE(LoadLanguageLibrary(language));
        EXPECT_EQ(LoadResString(61228), titles[language]);
        EXPECT_EQ(LoadResString(61275), "PLR");
        EXPECT_EQ(LoadResAccelerators(128).size(), 13u);
        EXPECT_FALSE(LoadResDialogText(100, 0).empty());
    }
    // A number outside 0 to 2 fails and also drops language 2, which the loop left loaded.
    EXPECT_FALSE(LoadLanguageLibrary(3));
    EXPECT_FALSE(IsLanguageLoaded());
    EXPECT_FALSE(LoadLanguageLibrary(-1));
    EXPECT_TRUE(LoadedStringIds().empty());
    SetProgramFolder("");
}

TEST(LanguageLibraries, MissingOrForeignLibraryIsNotLoaded) {
    EXPECT_FALSE(LoadLanguageLibraryFrom(LibraryPath("klingon")));
    EXPECT_FALSE(IsLanguageLoaded());
    EXPECT_EQ(LoadResString(61228), "");
    // A shared library without the resource symbol.
    EXPECT_FALSE(LoadLanguageLibraryFrom("libm.so.6"));
    EXPECT_FALSE(IsLanguageLoaded());
}

TEST(LanguageLibraries, ContextMenuHoldsTheViewPopupsInOrder) {
    ASSERT_TRUE(LoadLanguageLibraryFrom(LibraryPath("chinese")));
    std::vector<std::string> popups;
    int depth = 0;
    for (const auto& entry : LoadResMenu(158)) {
        // The depth rises only for popups, since && skips the increment for other kinds; a popup
        // nested in the first one is met at depth 1 and left out.
        if (entry.kind == LangMenuEntry::Popup && depth++ == 0)
            popups.push_back(entry.text);
        if (entry.kind == LangMenuEntry::End)
            --depth;
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"HC", "RC", "RL", "HL", "RR", "TC"}));
}

}  // namespace
