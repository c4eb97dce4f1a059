#include "CProgramFolder.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/ProgramSettings.h"

CProgramFolder::CProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-drivers-XXXXXX");
    m_path = std::string(mkdtemp(pattern.data())) + "/";
    std::filesystem::create_directory_symlink(TAVLO_PLUGIN_FOLDER, m_path + "IO_Device");
    SetProgramFolder(m_path);
}

CProgramFolder::~CProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);  // the IO_Device link, not what it names
}
