#pragma once
// What a server gives the toolkit: its address space, reached from the toolkit's threads
// (one a client). The base holds the lock that guards the address space; the server takes it
// for every change of the tree and of item values, the toolkit for every read of them.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "opctoolkit/CTag.h"
#include "opctoolkit/Variant.h"

class COPCBrowser;

// The OPC Data Access code of an identifier that names no item.
inline constexpr HRESULT OPC_E_UNKNOWNITEMID = static_cast<HRESULT>(0xC0040007);
// The OPC Data Access code of a property identifier the item does not have.
inline constexpr HRESULT OPC_E_INVALID_PID = static_cast<HRESULT>(0xC0040203);

// The toolkit's tag record, filled by FillTag when a client adds an item.
struct TagRecord {
    VARTYPE nativeDataType = VT_EMPTY;
    uint16_t accessRights = 0;
};

// What a client reads of an item: one consistent copy taken under the lock.
struct TagSnapshot {
    COpcVariant value;
    FILETIME timestamp = 0;
    uint16_t quality = OPC_QUALITY_BAD;
};

class COPCCallback {
  public:
    COPCCallback() = default;
    virtual ~COPCCallback() = default;
    COPCCallback(const COPCCallback&) = delete;
    COPCCallback& operator=(const COPCCallback&) = delete;

    // An identifier that names no item: OPC_E_UNKNOWNITEMID; else the property count and the
    // item (no reference added).
    virtual HRESULT QueryItem(const std::string& itemId, int* count, CTag** tag) = 0;
    // Fills at most `count` entries of the item's property table.
    virtual HRESULT QueryPropertyList(const std::string& itemId, int count, CTag* tag,
                                      std::vector<uint32_t>* ids,
                                      std::vector<std::string>* descriptions,
                                      std::vector<VARTYPE>* types) = 0;
    virtual HRESULT ReadProperties(const std::string& itemId, const std::vector<uint32_t>& ids,
                                   std::vector<COpcVariant>* values,
                                   std::vector<HRESULT>* errors) = 0;
    // A new browser; the toolkit deletes it.
    virtual COPCBrowser* CreateBrowser() = 0;
    virtual uint32_t AdjustUpdateRate(uint32_t requestedMs) = 0;
    // The item with a reference added for the caller (who releases it), or null.
    virtual CTag* FindTag(const std::string& itemId) = 0;
    virtual HRESULT FillTag(TagRecord* record, const std::string& itemId) = 0;
    virtual std::string GetTagItemID(CTag* tag) = 0;
    // Called under the lock.
    virtual HRESULT WriteValue(CTag* tag, const COpcVariant& value) = 0;
    virtual std::string GetErrorString(HRESULT error) = 0;
    virtual std::string GetVendorString() = 0;

    std::recursive_mutex& Lock() { return m_lock; }

    // The toolkit's own reading and writing of an item, under the lock.
    TagSnapshot Read(CTag* tag);
    HRESULT Write(CTag* tag, const COpcVariant& value);

  private:
    std::recursive_mutex m_lock;
};
