/*
 * Links the plug-ins into a temporary folder, then registers that folder process-wide.
 */
#include "CProgramFolder.h"

#include <filesystem>

#include "platform/ProgramSettings.h"

CProgramFolder::CProgramFolder() {
    std::filesystem::create_directory_symlink(TAVLO_PLUGIN_FOLDER, Path() + "IO_Device");
    SetProgramFolder(Path());
}
