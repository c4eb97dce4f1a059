#pragma once
// Test folders: a fresh folder under the system's temporary folder, removed with everything
// in it, and whole-file helpers.
#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
  public:
    TempFolder();
    virtual ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

  private:
    std::string m_path;
};

// A temporary folder that stands in as the program folder while the object lives.
class TempProgramFolder : public TempFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder() override;
};

// The whole file, or "<missing>" when it does not exist.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::string& path);
uint64_t SizeOf(const std::string& path);
bool Exists(const std::string& path);
