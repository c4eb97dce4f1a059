#include "CRecorderBench.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// An RTU frame ends when the line stays quiet this long; the link writes a frame at once.
constexpr int kFrameGapMs = 5;
constexpr int kStopCheckMs = 50;
}  // namespace

CRecorderBench::CRecorderBench(std::vector<CRecorderProfile> profiles) {
    const uint8_t station = profiles.empty() ? 1 : profiles.front().station;
    for (CRecorderProfile& profile : profiles)
        m_sims.push_back(std::make_unique<CRecorderSim>(std::move(profile)));
    if (!m_terminal.Open() || !m_terminal.MakePortLink(m_folder.Path(), "COM7"))
        return;
    m_thread = std::thread(&CRecorderBench::Run, this);
    _tagComParam param{};
    std::strcpy(param.szPort, "COM7");
    param.nBaudrate = 115200;
    param.nAddress = station;
    param.nReadIntervalTimeout = 50;
    param.nReadTotalTimeoutConstant = 1000;  // generous on a loaded machine
    param.nWriteTotalTimeoutConstant = 300;
    param.nReadErrorTimes = 1;
    param.nInterval = 1;
    m_link.Open(&param);
}

CRecorderBench::~CRecorderBench() {
    m_link.Close();
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

size_t CRecorderBench::TakeRequestCount() {
    return m_requests.exchange(0);
}

void CRecorderBench::Run() {
    std::vector<uint8_t> frame;
    while (!m_stop) {
        pollfd fd{m_terminal.MasterFd(), POLLIN, 0};
        const int ready = poll(&fd, 1, frame.empty() ? kStopCheckMs : kFrameGapMs);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready == 0 && !frame.empty()) {
            Serve(frame);  // the line fell quiet: an RTU frame is complete
            frame.clear();
        }
        if (ready <= 0)
            continue;
        uint8_t buffer[512];
        const ssize_t got = read(m_terminal.MasterFd(), buffer, sizeof buffer);
        for (ssize_t i = 0; i < got; ++i) {
            frame.push_back(buffer[i]);
            if (frame[0] == ':' && buffer[i] == '\n') {
                Serve(frame);
                frame.clear();
            }
        }
    }
}

void CRecorderBench::Serve(const std::vector<uint8_t>& frame) {
    ++m_requests;
    for (auto& sim : m_sims) {
        const SimAnswer answer = sim->Handle(frame);
        if (answer.bytes.empty())
            continue;
        size_t sent = 0;
        while (sent < answer.bytes.size()) {
            const ssize_t put = write(m_terminal.MasterFd(), answer.bytes.data() + sent,
                                      answer.bytes.size() - sent);
            if (put > 0) {
                sent += static_cast<size_t>(put);
                continue;
            }
            if (errno != EAGAIN && errno != EINTR)
                return;
            pollfd out{m_terminal.MasterFd(), POLLOUT, 0};
            poll(&out, 1, 100);
        }
    }
}
