// The three identification probes against simulated recorders of each identity form, asked
// in the order the program asks them.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "RecordingSleeper.h"
#include "SimulatedRecorder.h"

namespace {

struct Probe {
    int32_t count = 0;
    std::string code;
    int probes = 0;  // how many probes were asked
};

Probe IdentifyInOrder(CModbusMaster& link) {
    uint8_t answer[257] = {};
    Probe probe;
    int32_t (CModbusMaster::*const probes[])(uint8_t*) = {
        &CModbusMaster::IdentifyAscii, &CModbusMaster::Identify, &CModbusMaster::IdentifyShort};
    for (auto ask : probes) {
        ++probe.probes;
        probe.count = (link.*ask)(answer);
        if (probe.count != 0) {
            break;
        }
    }
    probe.code.assign(reinterpret_cast<const char*>(answer), static_cast<size_t>(probe.count));
    return probe;
}

struct Case {
    const char* profile;
    int32_t count;
    const char* code;
    int probes;
    std::vector<uint32_t> pauses;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.profile;
}

class IdentifyTest : public ::testing::TestWithParam<Case> {};

TEST_P(IdentifyTest, FirstAnsweringProbeGivesTheModelCode) {
    const Case& c = GetParam();
    RecordingSleeper sleeper;
    SimulatedRecorder recorder(c.profile);
    CModbusMaster link;
    ASSERT_TRUE(recorder.Connect(link));
    const Probe probe = IdentifyInOrder(link);
    EXPECT_EQ(probe.count, c.count);
    EXPECT_EQ(probe.code, c.code);
    EXPECT_EQ(probe.probes, c.probes);
    EXPECT_EQ(sleeper.Take(), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(Forms, IdentifyTest,
                         ::testing::Values(
                             // The ASCII probe waits 200 ms; 30 ms follow a good answer.
                             Case{"demo-ascii", 7, "RZP6HN7", 1, {200, 30}},
                             // The RTU probes wait 1000 ms each.
                             Case{"demo-rtu10", 10, "RZK9HN3000", 2, {200, 1000, 30}},
                             // Count 8 is refused by the 10-byte probe and taken by the short one.
                             Case{"demo-rtu8", 8, "K77U3535", 3, {200, 1000, 1000, 30}}),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

TEST(IdentifyShort, TheTwoBytesAfterTheIdentityAreItsCrc) {
    RecordingSleeper sleeper;
    SimulatedRecorder recorder("demo-rtu8");
    CModbusMaster link;
    ASSERT_TRUE(recorder.Connect(link));
    uint8_t answer[10] = {};
    ASSERT_EQ(link.IdentifyShort(answer), 8);
    EXPECT_EQ(memcmp(answer, "K77U3535", 8), 0);
    EXPECT_EQ(answer[8], link.m_nCheckLow);
    EXPECT_EQ(answer[9], link.m_nCheckHigh);
}

}  // namespace
