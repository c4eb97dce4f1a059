#pragma once
// A fresh folder for one test, removed with everything in it, and whole-file helpers.
#include <cstdint>
#include <string>
#include <vector>

class TestFolder {
  public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    // The folder with a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

  private:
    std::string m_path;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
uint64_t SizeOf(const std::string& path);
bool Exists(const std::string& path);
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at);
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at);
