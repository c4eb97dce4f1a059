#pragma once
// Shared helpers of the segmented-file tests: files as bytes, and guards that pin the time
// zone, the program folder and the interface language for one test.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZoneScope.h"
#include "mkfixture/SegmentedFixture.h"
#include "platform/LittleEndian.h"
#include "platform/ProgramSettings.h"

using mkfixture::Bytes;
using mkfixture::DisplayBlock;
using mkfixture::K77Channel;
using mkfixture::K77Config;
using mkfixture::K77SetPoint;
using mkfixture::MeterChannel;
using mkfixture::SegmentedFixture;
using mkfixture::SegmentedSample;

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t U32At(const Bytes& bytes, size_t at) {
    return ReadU32(&bytes[at]);
}

using TimeZoneGuard = CZoneScope;

// A program folder of the test's own (for "QViewDef.ini") and a chosen interface language.
class ProgramGuard {
  public:
    explicit ProgramGuard(const TempFolder& folder, int language = 0)
        : m_language(GetInterfaceLanguage()) {
        SetProgramFolder(folder.Path());
        SetInterfaceLanguage(language);
    }
    ~ProgramGuard() {
        SetProgramFolder("");
        SetInterfaceLanguage(m_language);
    }

  private:
    int m_language;
};
