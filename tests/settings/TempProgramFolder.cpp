/*
 * Creates a folder with a unique name, points the program folder at it, and on destruction clears
 * that setting before deleting the folder; two helpers read and write whole files as raw bytes.
 */
#include "TempProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/ProgramSettings.h"

TempProgramFolder::TempProgramFolder() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "tavlo-settings-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_path = std::string(mkdtemp(name.data())) + "/";
    SetProgramFolder(m_path);
}

TempProgramFolder::~TempProgramFolder() {
    SetProgramFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
