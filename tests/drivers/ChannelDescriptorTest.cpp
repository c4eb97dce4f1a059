/*
 * Checks how settings, signal type and text places are read from a channel descriptor in the
 * layouts K, P and KPSettings. KDescriptor builds known bytes for layout K, and the parameterised
 * test reads them under the range rules, which choose between stored and alternate decimals by
 * signal type. The other tests cover what those rules must leave alone and where the P settings
 * lie.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ChannelDescriptor.h"

namespace {

using Descriptor = std::array<uint8_t, kDescriptorSize>;

// K layout: range low 1234 (stored decimals 1, alternate 3), range high -500 (stored 2,
// alternate 4), then the alarms and the hysteresis with decimals 0.
Descriptor KDescriptor(uint8_t signalType) {
    Descriptor d{};
    d[34] = signalType;
    // Seven settings of low byte, high byte and decimals: 0xD2, 0x04 is 0x04D2 = 1234, and 0x0C,
    // 0xFE is 0xFE0C, which is -500 as a signed value.
    const uint8_t settings[] = {0xD2, 0x04, 1, 0x0C, 0xFE, 2, 10, 0, 0, 20, 0,
                                0,    30,   0, 0,    40,   0, 0,  5, 0, 0};
    // The 21 bytes fill 35 to 55, right up to the alternate decimals at 56.
    std::copy(std::begin(settings), std::end(settings), d.begin() + 35);
    d[56] = 3;
    d[57] = 4;
    return d;
}

struct RangeCase {
    const char* name;
    RangeRule rule;
    uint8_t signalType;
    bool alternate;  // decimals from 56 and 57
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RangeRuleTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeRuleTest, ValueFromStoredPlaceDecimalsByRule) {
    const RangeCase& c = GetParam();
    const Descriptor d = KDescriptor(c.signalType);
    const _tagByteFloat low =
        DescriptorSetting(d.data(), DescriptorLayout::K, c.rule, Setting::RangeLow);
    const _tagByteFloat high =
        DescriptorSetting(d.data(), DescriptorLayout::K, c.rule, Setting::RangeHigh);
    // The value bytes must be the same in each case; a rule changes the decimals alone.
    EXPECT_EQ(low.nLow, 0xD2);
    EXPECT_EQ(low.nHigh, 0x04);
    EXPECT_EQ(high.nLow, 0x0C);
    EXPECT_EQ(high.nHigh, 0xFE);
    EXPECT_EQ(low.nDecimals, c.alternate ? 3 : 1);
    EXPECT_EQ(high.nDecimals, c.alternate ? 4 : 2);
}

// Signal type 0 keeps the stored decimals under both A and B. Type 'P' separates them: A turns to
// the alternate places, B does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeRuleTest,
    testing::Values(RangeCase{"AsStoredIgnoresSignalType", RangeRule::AsStored, 1, false},
                    RangeCase{"RuleALinearZeroStored", RangeRule::A, 0, false},
                    RangeCase{"RuleALinearPAlternate", RangeRule::A, 'P', true},
                    RangeCase{"RuleALogOneAlternate", RangeRule::A, 1, true},
                    RangeCase{"RuleALogRAlternate", RangeRule::A, 'R', true},
                    RangeCase{"RuleBLinearZeroStored", RangeRule::B, 0, false},
                    RangeCase{"RuleBLinearPStored", RangeRule::B, 'P', false},
                    RangeCase{"RuleBLogTwoAlternate", RangeRule::B, 2, true},
                    RangeCase{"RuleBLogQAlternate", RangeRule::B, 'Q', true}),
    [](const auto& info) { return info.param.name; });

TEST(ChannelDescriptor, AlarmsAndHysteresisKeepTheirStoredDecimals) {
    const Descriptor d = KDescriptor(1);
    struct Case {
        Setting setting;
        uint8_t value;
    };
    // The alternate places hold 3 and 4, so an alarm that followed the range rule would not show
    // 0.
    for (const Case c : {Case{Setting::LowLow, 10}, Case{Setting::Low, 20}, Case{Setting::High, 30},
                         Case{Setting::HighHigh, 40}, Case{Setting::Hysteresis, 5}}) {
        const _tagByteFloat v =
            DescriptorSetting(d.data(), DescriptorLayout::K, RangeRule::B, c.setting);
        EXPECT_EQ(v.nLow, c.value);
        EXPECT_EQ(v.nDecimals, 0);
    }
}

TEST(ChannelDescriptor, PSettingsFromOffset34InEveryPLikeLayout) {
    Descriptor d{};
    // The values count up with the offset and so name their place: the hysteresis is the seventh
    // triple, at 34 + 18 = 52, so its low byte reads 118 and its decimals, two bytes on, 120.
    for (size_t i = 0; i < 21; ++i)
        d[34 + i] = static_cast<uint8_t>(100 + i);
    d[59] = 'Q';
    for (DescriptorLayout layout : {DescriptorLayout::P, DescriptorLayout::KPSettings}) {
        const _tagByteFloat hysteresis =
            DescriptorSetting(d.data(), layout, RangeRule::AsStored, Setting::Hysteresis);
        EXPECT_EQ(hysteresis.nLow, 118);
        EXPECT_EQ(hysteresis.nDecimals, 120);
        const _tagByteFloat low =
            DescriptorSetting(d.data(), layout, RangeRule::AsStored, Setting::RangeLow);
        EXPECT_EQ(low.nLow, 100);
        EXPECT_EQ(low.nDecimals, 102);
    }
    // Layout P reads byte 59. KPSettings gives 0 although bytes 34 and 59 are both nonzero here.
    EXPECT_EQ(DescriptorSignalType(d.data(), DescriptorLayout::P), 'Q');
    EXPECT_EQ(DescriptorSignalType(d.data(), DescriptorLayout::KPSettings), 0);
}

// Tag and unit adjoin and end just before byte 34: 12 + 22 for P, 1 + 16 + 17 for the others. A
// wider field would run into what starts there.
TEST(ChannelDescriptor, TextFieldsPerLayout) {
    EXPECT_EQ(DescriptorTag(DescriptorLayout::P).offset, 0u);
    EXPECT_EQ(DescriptorTag(DescriptorLayout::P).width, 12u);
    EXPECT_EQ(DescriptorUnit(DescriptorLayout::P).offset, 12u);
    EXPECT_EQ(DescriptorUnit(DescriptorLayout::P).width, 22u);
    for (DescriptorLayout layout : {DescriptorLayout::K, DescriptorLayout::KPSettings}) {
        EXPECT_EQ(DescriptorTag(layout).offset, 1u);
        EXPECT_EQ(DescriptorTag(layout).width, 16u);
        EXPECT_EQ(DescriptorUnit(layout).offset, 17u);
        EXPECT_EQ(DescriptorUnit(layout).width, 17u);
    }
}

}  // namespace
