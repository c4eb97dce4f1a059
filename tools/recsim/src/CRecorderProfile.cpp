/*
 * Builds the byte images and history replies that profiles share, telling the two history requests
 * apart by their data length alone.
 */
#include "recsim/CRecorderProfile.h"

#include <algorithm>

std::vector<uint8_t> CRecorderProfile::DefaultHistory(const CRecorderProfile& profile,
                                                      const SimRequest& request) {
    const auto records = [&profile](size_t size) {
        const size_t count = std::min(size, profile.memory.size());
        return std::vector<uint8_t>(profile.memory.begin(), profile.memory.begin() + count);
    };
    if (request.data.size() == 6) {
        // Three records give the body 0, 24 and 24 data bytes; 32 records would be 256 bytes and
        // are capped at 255 to fit the count byte.
        const size_t size = std::min<size_t>(request.data[5] * 8u, 255);
        std::vector<uint8_t> body{0, static_cast<uint8_t>(size)};
        const std::vector<uint8_t> data = records(size);
        body.insert(body.end(), data.begin(), data.end());
        return body;
    }
    if (request.data.size() == 8) {
        std::vector<uint8_t> body(request.data);
        const std::vector<uint8_t> data = records(request.data[6] * request.data[7] * 2u);
        // Ten records of four channels add 80 bytes to the 8 echoed ones.
        body.insert(body.end(), data.begin(), data.end());
        return body;
    }
    return {};
}

std::vector<uint8_t> CRecorderProfile::PatternImage(size_t size, uint8_t seed) {
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) {
        // With seed 5 the image starts 5, 12, 19; byte 36 is 257, stored as 1.
        image[i] = static_cast<uint8_t>(i * 7 + seed);
    }
    return image;
}
