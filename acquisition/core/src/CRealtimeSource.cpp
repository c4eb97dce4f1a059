/*
 * Runs unit-text reads and header writes of the file source under the engine's lock on the values
 * once an engine is set, and directly while there is none.
 */
#include "acquisition/CRealtimeSource.h"

#include "acquisition/CAcqEngine.h"

// Reading a unit may rewrite it and store the header.
std::string CRealtimeSource::GetUnitText(int ch) const {
    if (m_engine == nullptr)
        return CQFileSource::GetUnitText(ch);
    std::string text;
    m_engine->WithValuesLocked([&] { text = CQFileSource::GetUnitText(ch); });
    return text;
}

bool CRealtimeSource::WriteHeader() {
    if (m_engine == nullptr)
        return CQFileSource::WriteHeader();
    bool written = false;
    m_engine->WithValuesLocked([&] { written = CQFileSource::WriteHeader(); });
    return written;
}
