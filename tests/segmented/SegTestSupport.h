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

class TimeZoneGuard {
  public:
    explicit TimeZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard() {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_hadOld = false;
    std::string m_old;
};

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
