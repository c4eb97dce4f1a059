#pragma once
// The OPC server's station-polling plug-in. Meters of different register maps share one line;
// every read names its station, and a meter's read mode is found from its identity answer
// whenever the stored mode is not one of the five known ones.
#include <array>
#include <cstdint>

#include "drivers/CStationDevice.h"

class CTallybusDevice final : public CStationDevice {
  public:
    CTallybusDevice() = default;
    ~CTallybusDevice() override;
    CTallybusDevice(const CTallybusDevice&) = delete;
    CTallybusDevice& operator=(const CTallybusDevice&) = delete;

    void SetReadMode(int32_t mode) override;
    int32_t ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) override;
    int32_t Attach(CModbusMaster* link) override;
    int32_t ReadTotals(uint8_t station, int16_t first, int16_t count, double* totals) override;
    int32_t ShowMessage(const char* text) override;

  private:
    bool IsLinkOpen() const;
    // Keeps a known mode; otherwise asks the meter. False when no mode could be found.
    bool DetectReadMode(uint8_t station);
    bool RequestRtuIdentity(uint8_t station, uint8_t* identity);
    // Function 3 in RTU framing at the caller's station, in pages, each retried.
    bool ReadStationBytes(uint8_t station, uint16_t firstRegister, uint16_t length,
                          uint8_t* destination);

    CModbusMaster* m_link = nullptr;
    int32_t m_readMode = -1;
    std::array<uint8_t, 32> m_identity{};
};
