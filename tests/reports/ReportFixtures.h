#pragma once
// Native files for the report tests: generated, then given chosen raw values where a test
// needs exact ones.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/LittleEndian.h"

// Channels of range 0 .. 327.67 with two decimals: raw 1000 reads as 5.00, 990 as 4.95, 1010
// as 5.05 and 988 as 4.94 (16-bit values, full scale 65535).
inline mkfixture::NativeSpec ExactSpec(int channels, uint32_t records, int interval) {
    mkfixture::NativeSpec spec;
    spec.channels = channels;
    spec.records = records;
    spec.capacity = records;
    spec.interval = interval;
    for (int i = 0; i < channels; ++i) {
        mkfixture::ChannelSpec c = mkfixture::DefaultChannel(i);
        c.setting[kRangeLow] = mkfixture::Packed(0, 2);
        c.setting[kRangeHigh] = mkfixture::Packed(32767, 2);
        spec.channel.push_back(c);
    }
    return spec;
}

struct RawValue {
    int channel;
    uint32_t record;
    uint16_t raw;
};

// The file `spec` describes (256-byte family, ring start 0), every value 0 except the given.
inline bool WriteExactFile(const std::string& path, const mkfixture::NativeSpec& spec,
                           const std::vector<RawValue>& values) {
    std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
    const size_t n = static_cast<size_t>(spec.channels);
    const size_t valuesAt = CQFile::kHeaderSize + CQFile::kRecordSize * n;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(valuesAt),
              bytes.begin() + static_cast<std::ptrdiff_t>(valuesAt + n * spec.capacity * 2), 0);
    for (const RawValue& v : values)
        WriteU16(&bytes[valuesAt + (v.record + size_t{spec.capacity} * v.channel) * 2], v.raw);
    return mkfixture::WriteBytes(path, bytes);
}

inline std::unique_ptr<CQFile> OpenNative(const std::string& path) {
    auto file = std::make_unique<CQFile>();
    return file->Open(path) ? std::move(file) : nullptr;
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where two files' bytes first differ (the shorter length when one is a prefix of the other);
// -1 when they are the same.
inline std::ptrdiff_t FirstDifference(const std::vector<uint8_t>& a,
                                      const std::vector<uint8_t>& b) {
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return inA == a.end() && inB == b.end() ? -1 : inA - a.begin();
}
