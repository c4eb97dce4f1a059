/*
 * Builds a simulated recorder from a named profile, serves it under the port name COM5 and opens a
 * master on it with the profile's station number.
 */
#include "SimulatedRecorder.h"

#include <stdexcept>

#include "recsim/ProfileTable.h"

SimulatedRecorder::SimulatedRecorder(const std::string& profileName) {
    if (!FindRecorderProfile(profileName, &m_profile)) {
        throw std::runtime_error("no recorder profile " + profileName);
    }
    m_sim = std::make_unique<CRecorderSim>(m_profile);
    m_server = std::make_unique<CSimServer>(*m_sim);
    // The port link is made only after the server has started.
    if (!m_server->Start() || !m_server->MakePortLink(m_port.Folder(), "COM5")) {
        throw std::runtime_error("cannot start the simulated recorder");
    }
}

bool SimulatedRecorder::Connect(CModbusMaster& link, int32_t retries) {
    const _tagComParam param = LinkTestPort::Param("COM5", m_profile.station, retries);
    return link.Open(&param) == 1;
}
