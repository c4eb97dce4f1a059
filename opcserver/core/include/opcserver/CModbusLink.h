#pragma once
// The service's line: the recorder link on the port of the serial parameters.
#include "link/CModbusMaster.h"
#include "opcserver/ServiceParts.h"

class CModbusLink : public CServiceLink {
  public:
    bool Open(const _tagComParam& param) override { return m_link.Open(&param) != 0; }
    void Close() override { m_link.Close(); }
    void Interrupt() override { m_link.Interrupt(); }
    CModbusMaster* Master() override { return &m_link; }

  private:
    CModbusMaster m_link;
};
