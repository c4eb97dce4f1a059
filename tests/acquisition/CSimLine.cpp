/*
 * Builds a test's recorder line in a fixed order: folder, plug-in link, program folder, server,
 * port link. A failure of the last two shows only in IsReady, so a test asks that before it
 * connects.
 */
#include "CSimLine.h"

#include <cstring>
#include <filesystem>

#include "platform/ProgramSettings.h"

CSimLine::CSimLine(const CRecorderProfile& profile, bool withPlugins)
    : m_station(profile.station), m_sim(profile), m_server(m_sim) {
    if (withPlugins)
        std::filesystem::create_directory_symlink(TAVLO_PLUGIN_FOLDER, Folder() + "IO_Device");
    // This setting is process-wide, so the line built last decides it.
    SetProgramFolder(Folder());
    // The port link needs a started server, so a failed start skips it.
    m_ready = m_server.Start() && m_server.MakePortLink(Folder(), "COM7");
}

CSimLine::~CSimLine() {
    m_server.Stop();
}

_tagComParam CSimLine::Param(int interval) const {
    _tagComParam param{};
    std::strcpy(param.szPort, "COM7");
    param.nBaudrate = 115200;
    param.nAddress = m_station;
    param.nReadIntervalTimeout = 20;
    param.nReadTotalTimeoutConstant = 300;
    param.nWriteTotalTimeoutConstant = 300;
    param.nReadErrorTimes = 1;
    param.nWriteErrorTimes = 1;
    param.nInterval = interval;
    return param;
}

CRecorderProfile IdentityOnlyProfile(const std::string& code) {
    CRecorderProfile profile;
    profile.name = "identity-only";
    // EngineTest expects this number back as the file's device address.
    profile.station = 8;
    profile.identityForm = IdentityForm::Ascii;
    profile.identity = code;
    return profile;
}
