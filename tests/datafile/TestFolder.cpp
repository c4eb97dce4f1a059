/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it when the
 * object dies; the free functions load file bytes and decode little-endian numbers.
 */
#include "TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TestFolder::TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-df-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated string.
    name.push_back('\0');
    m_path = std::string(mkdtemp(name.data())) + "/";
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // A folder left without write permission could not be emptied. Errors are dropped because a
    // destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened first, as 0x80 << 24 does not fit an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
