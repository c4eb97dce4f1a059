/*
 * Puts a simulated recorder behind a port link in a temporary folder, so that upload tests can go
 * through a serial port name. The constructor turns the history into a profile, builds the
 * simulator from it, and then starts a server that refers to that simulator. Unplugging and
 * plugging replace the server while the simulator lives on, which keeps its state across a lost
 * line. The free functions let a test look at open descriptors and at the files left behind.
 */
#include "UploadRig.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/ProgramSettings.h"

UploadRig::UploadRig(const SimHistory& history) : m_history(history) {
    SetProgramFolder(m_folder.Path());
    CRecorderProfile profile;
    if (!MakeHistoryProfile(history, &profile))
        throw std::runtime_error("no history profile for " + history.plugin);
    m_sim = std::make_unique<CRecorderSim>(profile);
    Plug();
}

void UploadRig::Unplug() {
    m_server.reset();
}

void UploadRig::Plug() {
    m_server = std::make_unique<CSimServer>(*m_sim);
    if (!m_server->Start() || !m_server->MakePortLink(m_folder.Path(), "COM5"))
        throw std::runtime_error("cannot start the simulated recorder");
}

// At 57600 baud the time-outs stand as given: a silent recorder costs 300 ms a request, and
// 5 ms of silence end a reply (the simulator writes each reply at once).
_tagComParam UploadRig::Param() const {
    _tagComParam param{};
    // The zeroed structure and the byte held back keep szPort terminated.
    std::strncpy(param.szPort, "COM5", sizeof param.szPort - 1);
    param.nBaudrate = 57600;
    param.nAddress = m_history.station;
    param.nReadIntervalTimeout = 5;
    param.nReadTotalTimeoutConstant = 300;
    param.nWriteTotalTimeoutConstant = 200;
    param.nWriteTotalTimeoutMultiplier = 1;
    param.nReadErrorTimes = 1;
    param.nWriteErrorTimes = 1;
    param.nInterval = 1;
    return param;
}

SimHistory HistoryOf(const std::string& plugin, int channels, int interval, uint32_t ringPointer) {
    SimHistory history;
    history.plugin = plugin;
    history.channels = channels;
    history.interval = interval;
    history.last = kNewestRecord;
    history.ringPointer = ringPointer;
    history.station = 8;
    return history;
}

void RecordingProgress::OnProgress(int position) {
    positions.push_back(position);
    // The position is stored first, so it is already in the list when the callback runs.
    if (position == cancelAt && onCancel)
        onCancel();
}

int DescriptorsOn(const std::string& device) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that cannot be read is skipped instead of throwing out of the
        // count.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // A removed device reads "<path> (deleted)".
        count += !error && (target == device || target == device + " (deleted)") ? 1 : 0;
    }
    return count;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::string& path) {
    // stat follows links, so a link whose target is gone counts as absent.
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}
