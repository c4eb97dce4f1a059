#pragma once
// One item of a server's address space. The server creates it with one reference and owns
// that one; the toolkit adds its own while it uses the item (AddRef, Release), so an item
// lives until the last holder lets it go. Value, timestamp and quality are written and read
// under the lock of the server's callback (COPCCallback::Lock).
#include <atomic>
#include <cstdint>

#include "opctoolkit/FileTime.h"
#include "opctoolkit/Variant.h"

// Qualities of the OPC Data Access standard.
inline constexpr uint16_t OPC_QUALITY_BAD = 0x00;
inline constexpr uint16_t OPC_QUALITY_COMM_FAILURE = 0x18;
inline constexpr uint16_t OPC_QUALITY_GOOD = 0xC0;

class CTag {
  public:
    CTag() = default;
    virtual ~CTag() = default;
    CTag(const CTag&) = delete;
    CTag& operator=(const CTag&) = delete;

    long AddRef();
    // Deletes the item when the last reference goes.
    long Release();

    VARTYPE m_nativeDataType = VT_EMPTY;
    COpcVariant m_value;                   // VT_EMPTY until first written
    FILETIME m_timestamp = 0;              // 0 until first written
    uint16_t m_quality = OPC_QUALITY_BAD;  // bad until first written
    uint16_t m_accessRights = 3;           // copied by FillTag, not interpreted

  private:
    std::atomic<long> m_references{1};
};
