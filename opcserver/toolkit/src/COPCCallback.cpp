/*
 * Reads and writes one item under the address-space lock, which is recursive and may be retaken.
 */
#include "opctoolkit/COPCCallback.h"

TagSnapshot COPCCallback::Read(CTag* tag) {
    std::lock_guard lock(m_lock);
    return {tag->m_value, tag->m_timestamp, tag->m_quality};
}

HRESULT COPCCallback::Write(CTag* tag, const COpcVariant& value) {
    std::lock_guard lock(m_lock);
    return WriteValue(tag, value);
}
