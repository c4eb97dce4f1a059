/*
 * Puts simulated recorders behind one server and opens a Modbus link to them. If the server or its
 * port fails to start, the link stays unopened, which IsReady reports.
 */
#include "CRecorderBench.h"

#include <cstring>

CRecorderBench::CRecorderBench(std::vector<CRecorderProfile> profiles) {
    // Read before the loop moves the profiles away; an empty list falls back to 1.
    const uint8_t station = profiles.empty() ? 1 : profiles.front().station;
    for (CRecorderProfile& profile : profiles)
        m_sims.push_back(std::make_unique<CRecorderSim>(std::move(profile)));
    m_server = std::make_unique<CSimServer>(Pointers(m_sims));
    m_server->SetObserver([this](const std::vector<uint8_t>&, const SimAnswer&) { ++m_requests; });
    if (!m_server->Start() || !m_server->MakePortLink(m_folder.Path(), "COM7"))
        return;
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
    // The link goes first, while the server behind its port still runs.
    m_link.Close();
    m_server->Stop();
}

std::vector<CRecorderSim*> CRecorderBench::Pointers(
    const std::vector<std::unique_ptr<CRecorderSim>>& sims) {
    std::vector<CRecorderSim*> pointers;
    for (const auto& sim : sims)
        pointers.push_back(sim.get());
    return pointers;
}

size_t CRecorderBench::TakeRequestCount() {
    // Reading and zeroing in one step loses no request counted in between.
    return m_requests.exchange(0);
}
