#pragma once
// A fresh folder that stands in as the program folder while the object lives, removed with
// everything in it afterwards.
#include <string>

class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

  private:
    std::string m_path;
};

// The whole file, or "<missing>" when it does not exist.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
