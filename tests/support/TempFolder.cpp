/*
 * Ties a uniquely named folder to an object's lifetime, with a variant that also passes it to
 * SetProgramFolder. The reading helpers signal a missing file by value: marker text, empty vector,
 * 0 or false.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ProgramSettings.h"

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_path = std::string(mkdtemp(name.data())) + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;  // a test may have taken the write bit away
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

TempProgramFolder::TempProgramFolder() {
    SetProgramFolder(Path());
}

// Runs before the base destructor, so the program folder is switched while this one still exists.
TempProgramFolder::~TempProgramFolder() {
    SetProgramFolder("");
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

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// 0 stands for an empty file as well as a missing one; Exists tells them apart.
uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    uint64_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}
