#pragma once
// The program folder and the main program's own settings in "Config.ini".
#include <cstdint>
#include <string>

// The folder of the running executable with a trailing '/', from /proc/self/exe; never the
// working directory.
std::string GetProgramFolder();
// Tests and tools may point the program folder elsewhere for the whole process.
void SetProgramFolder(const std::string& folder);

std::string GetConfigIniPath();  // program folder + "Config.ini"

// 0 Simplified Chinese, 1 English, 2 Traditional Chinese. Set once at start and by the
// language commands; read from any thread.
int GetInterfaceLanguage();
void SetInterfaceLanguage(int language);

// [LanguageSetting] Language; anything outside 0 to 2 reads as 0.
int ReadLanguageSetting();
bool WriteLanguageSetting(int language);

// Creates "Data" in the program folder, then reads [FileSetting] LastDir with that folder
// (no trailing '/') as the default.
std::string ReadLastDir();
bool WriteLastDir(const std::string& path);
// The folder a file dialog starts in. "LastDir" holds the last file opened or saved: a folder
// it names is that folder, a file its folder; a folder that no longer exists, or no text,
// gives the "Data" folder of ReadLastDir. No trailing '/'.
std::string ReadLastDirFolder();
