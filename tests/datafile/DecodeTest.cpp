// Settings and values decoded by signal type, value formats, unit texts and the value search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ByteReads.h"
#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/Numeric.h"
#include "platform/ProgramSettings.h"

namespace {

// The number is cut to 16 bits. In logarithmic settings the decimals argument may instead carry a
// signed exponent, for example 0xFD for -3.
_tagByteFloat B(int number, uint8_t decimals) {
    return mkfixture::Packed(static_cast<int16_t>(number), decimals);
}

// A single-channel object with no file, for the setting decoders.
void OneChannel(CQFile& file, const char* model, uint8_t type, _tagByteFloat low,
                _tagByteFloat high) {
    // The model field is cleared first so that a shorter name leaves no tail of a longer one.
    // Resetting the channel likewise drops settings from an earlier call, since some tests call
    // this repeatedly on one object.
    std::memset(file.m_szModel, 0, sizeof file.m_szModel);
    std::strcpy(file.m_szModel, model);
    file.m_nChannels = 1;
    file.m_Chnl[0] = {};
    file.m_Chnl[0].nType = type;
    file.m_Chnl[0].bfSetting[kRangeLow] = low;
    file.m_Chnl[0].bfSetting[kRangeHigh] = high;
}

// The temporary file of a one-channel acquisition holding the given raw values, one per second.
class TempValues : public ::testing::Test {
  protected:
    // CreateTempFile puts its file in the program folder, so the folder must be set before Record
    // runs. TearDown resets this process-wide setting for the tests that follow.
    void SetUp() override { SetProgramFolder(m_dir.Path()); }
    void TearDown() override { SetProgramFolder({}); }

    // The model and channel count must already be set through OneChannel, because creating the
    // temporary file depends on them. Calling this again on the same object starts a new
    // recording.
    void Record(const std::vector<uint32_t>& raws, uint8_t valueSize = 2) {
        m_file.m_nValueSize = valueSize;
        m_file.m_nCapacity = static_cast<uint32_t>(std::max<size_t>(100, raws.size()));
        m_file.m_nInterval = 1;
        ASSERT_TRUE(m_file.CreateTempFile());
        for (size_t i = 0; i < raws.size(); ++i) {
            const uint8_t sample[2] = {static_cast<uint8_t>(raws[i]),
                                       static_cast<uint8_t>(raws[i] >> 8)};
            m_file.WriteSample(sample, static_cast<int>(i));
        }
        // The start time goes first: the end time is worked out from it, the record count and the
        // interval, and the argument of SetEndTime has no effect on the result.
        m_file.SetStartTime(1'600'000'000);
        m_file.SetEndTime(0);
    }
    // With an interval of one second, the index of a sample is also its offset in seconds from the
    // start.
    float Value(int index, float* percent = nullptr) {
        float value = -1;
        EXPECT_TRUE(m_file.GetValue(0, m_file.GetStartTime() + index, &value, percent));
        return value;
    }

    // Members are destroyed in reverse order, so the file object goes before the folder that holds
    // its temporary file.
    TempFolder m_dir;
    CQFile m_file;
};

}  // namespace

TEST(Settings, DecodedBySignalType) {
    struct Case {
        const char* why;
        const char* model;
        uint8_t type;
        _tagByteFloat low, high;
        float rangeLow, rangeHigh;
    };
    // Worked values: -150 with two decimals is -1.5. For type 1 the number 7 is ignored and 0xFD
    // is the exponent -3, giving 1e-3. For type 2, 0x0FFE splits into mantissa 15 and exponent -2,
    // so 15 x 0.1 x 0.01 = 0.015, and 0x2001 gives 32 x 0.1 x 10 = 32. For 'Q', -35 with one
    // decimal is the exponent -3.5, or about 3.16e-4.
    const Case cases[] = {
        {"linear: range high takes the range low's decimals", "RZP4HN", 0, B(0, 1), B(1000, 0),
         0.0f, 100.0f},
        {"linear 'P' with two decimals", "RZP4HN", 'P', B(-150, 2), B(2000, 0), -1.5f, 20.0f},
        {"type 1: exponent bytes in the decimals", "RZP4HN", 1, B(7, 0xFD), B(0, 2), 1e-3f, 100.0f},
        {"type 2, loose four-channel model: exponent and mantissa in the number", "K77U3", 2,
         B(0x0FFE, 0), B(0x2001, 0), 0.015f, 32.0f},
        {"type 'Q': decimal exponents", "RZK9HN3", 'Q', B(-35, 1), B(2, 0), 3.1622777e-4f, 100.0f},
        {"undefined type: ranges read 0", "RZK9HN3", 'Z', B(5, 0), B(9, 0), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CQFile file;
        OneChannel(file, c.model, c.type, c.low, c.high);
        EXPECT_FLOAT_EQ(file.GetRangeLow(0), c.rangeLow) << c.why;
        EXPECT_FLOAT_EQ(file.GetRangeHigh(0), c.rangeHigh) << c.why;
        EXPECT_EQ(file.GetRangeLow(1), 0.0f) << "beyond the channel count";
    }
}

TEST(Settings, LimitsAndHysteresis) {
    CQFile file;
    OneChannel(file, "RZP4HN", 0, B(0, 1), B(1000, 1));
    // The limit's own three decimals would give 0.9; the range low's single decimal gives 90.0.
    // The hysteresis of 5 becomes 0.5 in the same way.
    file.m_Chnl[0].bfSetting[kAlarmHigh] = B(900, 3);
    file.m_Chnl[0].bfSetting[kHysteresis] = B(5, 0);
    EXPECT_FLOAT_EQ(file.GetAlarmHigh(0), 90.0f) << "linear limits use the range low's decimals";
    EXPECT_FLOAT_EQ(file.GetHysteresis(0), 0.5f);
    file.m_Chnl[0].nType = 'Z';
    // As a signed exponent 0xFE is -2, hence 0.01, and the hysteresis exponent 1 gives 10. The
    // numbers themselves are 0 and play no part.
    file.m_Chnl[0].bfSetting[kAlarmLow] = B(0, 0xFE);
    file.m_Chnl[0].bfSetting[kHysteresis] = B(0, 1);
    EXPECT_FLOAT_EQ(file.GetAlarmLow(0), 0.01f) << "undefined types: limits by the type 1 rule";
    EXPECT_FLOAT_EQ(file.GetHysteresis(0), 10.0f);
}

TEST(Settings, LogRangeExponents) {
    CQFile file;
    // In 0x05FD the low byte 0xFD is -3, and in 0x0102 it is 2. The high bytes and the decimals 4
    // and 6 are there to be ignored.
    OneChannel(file, "RZK77U3", 1, B(0x05FD, 4), B(0x0102, 6));
    EXPECT_EQ(file.LogRangeLowExponent(0), -3.0f) << "strict four-channel: the number's low byte";
    EXPECT_EQ(file.LogRangeHighExponent(0), 2.0f);
    // The short name "K77U3" is enough for GetRangeLow to use the exponent-and-mantissa decoding
    // of type 2, but not for this function, which falls back to the decimals byte.
    OneChannel(file, "K77U3", 1, B(0x05FD, 4), B(0x0102, 6));
    EXPECT_EQ(file.LogRangeLowExponent(0), 4.0f) << "other models: the decimals byte";
    OneChannel(file, "RZK9HN3", 'R', B(-25, 1), B(3, 0));
    EXPECT_FLOAT_EQ(file.LogRangeLowExponent(0), -2.5f);
    OneChannel(file, "RZK9HN3", 0, B(-25, 1), B(3, 0));
    EXPECT_EQ(file.LogRangeHighExponent(0), 0.0f) << "linear channels have none";
}

TEST(Settings, DecodeLogValueOfSegmentedFiles) {
    // The high byte is a signed mantissa in tenths and the low byte a signed exponent: 0x0FF7 is
    // 1.5 x 10^-9. In the second line both parts are beyond their limits, so mantissa 127 counts
    // as 99 and exponent 12 as 9.
    EXPECT_FLOAT_EQ(CQFile::DecodeLogValue(0x0FF7), 1.5e-9f);
    EXPECT_FLOAT_EQ(CQFile::DecodeLogValue(127 << 8 | 12), 1e9f * 99 * 0.1f);
    EXPECT_FLOAT_EQ(CQFile::DecodeLogValue(0xF102), -15 * 100 * 0.1f) << "signed mantissa";
}

TEST(Settings, ValueFormat) {
    CQFile file;
    OneChannel(file, "RZP4HN", 0, B(0, 2), B(100, 0));
    char format[8] = "unset";
    // A failed call must leave the caller's buffer alone, which the "unset" text makes visible.
    EXPECT_FALSE(file.GetValueFormat(1, format));
    EXPECT_STREQ(format, "unset");
    ASSERT_TRUE(file.GetValueFormat(0, format));
    EXPECT_STREQ(format, "%.2f");
    file.m_Chnl[0].nType = 'Q';
    file.GetValueFormat(0, format);
    EXPECT_STREQ(format, "%.1E");
    // The scientific format of type 'Q' depends on this flag. Once it is cleared, the range low's
    // two decimals decide the format, as for a linear channel.
    file.m_bScientific = 0;
    file.GetValueFormat(0, format);
    EXPECT_STREQ(format, "%.2f");
}

TEST(Settings, RingArithmetic) {
    struct Case {
        uint32_t a, b, n, sum, difference;
    };
    // Operands must lie below the ring size; an operand equal to it yields 0 from both functions.
    // In the last row the plain sum exceeds 32 bits: 0x100000010 less 0xFFFFFFFF is 0x11, while
    // arithmetic that wrapped at 32 bits would lose the carry.
    const Case cases[] = {
        {3, 4, 10, 7, 9},
        {9, 1, 10, 0, 8},
        {10, 1, 10, 0, 0},
        {1, 10, 10, 0, 0},
        {0xFFFFFFF0u, 0x20, 0xFFFFFFFFu, 0x11, 0xFFFFFFD0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQFile::RingAdd(c.a, c.b, c.n), c.sum) << c.a << "+" << c.b;
        EXPECT_EQ(CQFile::RingSub(c.a, c.b, c.n), c.difference) << c.a << "-" << c.b;
    }
}

TEST(Settings, FitTextNeverSplitsADoubleByteCharacter) {
    char field[16];
    // Sixteen bytes hold 15 characters and a terminator. Fourteen letters leave room for only the
    // first half of the two-byte character, so both halves are dropped; thirteen letters leave
    // room for the whole character.
    CQFile::FitText(field, "ABCDEFGHIJKLMN\xCE\xC2", 16);
    EXPECT_EQ(std::string(field), "ABCDEFGHIJKLMN");
    CQFile::FitText(field, "ABCDEFGHIJKLMNOPQRST", 16);
    EXPECT_EQ(std::string(field), "ABCDEFGHIJKLMNO");
    CQFile::FitText(field, "ABCDEFGHIJKLM\xCE\xC2", 16);
    EXPECT_EQ(std::string(field), "ABCDEFGHIJKLM\xCE\xC2");
}

TEST_F(TempValues, LinearValuesCarryTheDisplayedDecimals) {
    OneChannel(m_file, "RZP4HN", 0, B(0, 1), B(1000, 1));
    // Raw values span the range linearly over 65535, so 0 and 65535 must hit the range ends
    // exactly and 32768 falls just above the middle.
    Record({32768, 0, 65535});
    float percent = 0;
    EXPECT_EQ(Value(0, &percent), 50.0f) << "50.0008 shown as 50.0";
    EXPECT_EQ(percent, 50.0f);
    EXPECT_EQ(Value(1), 0.0f);
    EXPECT_EQ(Value(2), 100.0f);
}

TEST_F(TempValues, SpanEndsAreInclusive) {
    OneChannel(m_file, "RZP4HN", 0, B(0, 1), B(1000, 1));
    // Three records one second apart cover start to start + 2. The end call passes null for both
    // outputs, so a time can be tested without fetching anything.
    Record({1, 2, 3});
    float value;
    EXPECT_TRUE(m_file.GetValue(0, m_file.GetStartTime(), &value, nullptr));
    EXPECT_TRUE(m_file.GetValue(0, m_file.GetEndTime(), nullptr, nullptr));
    EXPECT_FALSE(m_file.GetValue(0, m_file.GetStartTime() - 1, &value, nullptr));
    EXPECT_FALSE(m_file.GetValue(0, m_file.GetEndTime() + 1, &value, nullptr));
    EXPECT_FALSE(m_file.GetValue(1, m_file.GetStartTime(), &value, nullptr)) << "no channel 1";
}

TEST_F(TempValues, FourChannelModelMarksAndSignedValues) {
    OneChannel(m_file, "RZK77U3", 0, B(0, 1), B(1000, 1));
    // On this model a linear raw value is the number itself, scaled by the range low's decimals,
    // not a fraction of 65535: 250 is 25.0, and 0xFFFF is -1, hence -0.1. 0x8080 and 0x8686 are
    // marks that read as 0.
    Record({0x8080, 0x8686, 0xFFFF, 0x8000, 250});
    float percent = -1;
    EXPECT_EQ(Value(0, &percent), 0.0f) << "missing-value mark";
    EXPECT_EQ(percent, 0.0f);
    EXPECT_EQ(Value(1), 0.0f);
    EXPECT_FLOAT_EQ(Value(2), -0.1f) << "signed raw value / 10^d0";
    EXPECT_FLOAT_EQ(Value(3), 3276.8f) << "0x8000 itself counts as 32768";
    EXPECT_FLOAT_EQ(Value(4, &percent), 25.0f);
    EXPECT_FLOAT_EQ(percent, 25.0f);
}

TEST_F(TempValues, OtherModelsDecodeTheMarkNormally) {
    // The range high of 13107 is a fifth of 65535, so the value is raw / 5: 0x8080 = 32896 gives
    // 6579.2. The tolerance covers rounding to zero decimals.
    OneChannel(m_file, "RZK9HN3", 0, B(0, 0), B(65535 / 5, 0));
    Record({0x8080});
    EXPECT_NEAR(Value(0), 0x8080 / 5.0f, 0.5f);
}

TEST_F(TempValues, LogarithmicValues) {
    OneChannel(m_file, "RZK9HN3", 1, B(0, 0xFD), B(0, 2));
    // The range runs from exponent -3 to 2, five decades. Raw 13107 is a fifth of 65535, one
    // decade up, which gives 10^-2 and 20 %.
    Record({0, 65535, 13107});
    float percent = 0;
    EXPECT_FLOAT_EQ(Value(0), 1e-3f);
    EXPECT_FLOAT_EQ(Value(1, &percent), 100.0f);
    EXPECT_FLOAT_EQ(percent, 100.0f);
    EXPECT_FLOAT_EQ(Value(2, &percent), 1e-2f) << "a fifth of five decades above 1e-3";
    EXPECT_FLOAT_EQ(percent, 20.0f);
}

TEST_F(TempValues, LogarithmicOneByteValuesUseTheConstant65535) {
    OneChannel(m_file, "RZK9HN3", 1, B(0, 0xFD), B(0, 2));
    // The divisor stays 65535 for one-byte values as well, so even the largest byte climbs only 5
    // x 255 / 65535, about 0.02 of a decade, above the low end.
    Record({255}, 1);
    EXPECT_FLOAT_EQ(Value(0), std::pow(10.0f, -3.0f + 5.0f * 255 / 65535));
}

TEST_F(TempValues, FourChannelLogValuesFromExponentAndMantissa) {
    OneChannel(m_file, "RZK77U3", 1, B(0, 0), B(0, 0));
    // 0x0FFD is mantissa 15 and exponent -3, so 1.5 x 10^-3; 0x2002 is 3.2 x 10^2. The range
    // settings are zero because this decoding takes nothing from them.
    Record({0x0FFD, 0x2002});
    EXPECT_FLOAT_EQ(Value(0), 0.0015f);
    EXPECT_FLOAT_EQ(Value(1), 320.0f);
}

// The four-channel model's logarithmic percent is the value's place on the range's decades;
// a value or a range with no place on them reads 0 %.
TEST_F(TempValues, FourChannelLogPercentIsTheValuesPlaceOnTheDecades) {
    struct Case {
        const char* name;
        _tagByteFloat low, high;
        uint32_t raw;
        float value;
        float percent;
    };
    const _tagByteFloat milli = B(0x0AFD, 0);  // 1.0E-03
    const _tagByteFloat kilo = B(0x0A03, 0);   // 1.0E+03
    // The percent is log(value / low) over log(high / low). With ends of 0x14FE = 0.02 and 0x3202
    // = 500, the value 1 gives log 50 / log 25000, about 38.6 %. Values above the range are not
    // clamped: seven decades on a six-decade range read 116.7 %. Zero mantissas and empty ranges
    // have no usable logarithm, hence their 0 %.
    const Case cases[] = {
        {"the low end", milli, kilo, 0x0AFD, 1e-3f, 0.0f},
        {"the middle decade", milli, kilo, 0x0A00, 1.0f, 50.0f},
        {"the high end", milli, kilo, 0x0A03, 1e3f, 100.0f},
        {"between decades", milli, kilo, 0x0FFD, 0.0015f, 100.0f * std::log10(1.5f) / 6.0f},
        {"range ends with mantissas of their own", B(0x14FE, 0), B(0x3202, 0), 0x0A00, 1.0f,
         100.0f * std::log10(50.0f) / std::log10(25000.0f)},
        {"above the range", milli, kilo, 0x0A04, 1e4f, 100.0f * 7.0f / 6.0f},
        {"a zero mantissa", milli, kilo, 0x0000, 0.0f, 0.0f},
        {"a range of no width", kilo, kilo, 0x0A03, 1e3f, 0.0f},
        {"a range from zero", B(0, 0), kilo, 0x0A00, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneChannel(m_file, "RZK77U3", 1, c.low, c.high);
        Record({c.raw});
        // Starting from -1 proves that the cases expecting 0 % really write the output.
        float percent = -1.0f;
        EXPECT_FLOAT_EQ(Value(0, &percent), c.value);
        EXPECT_NEAR(percent, c.percent, 1e-4f);
        float alone = -1.0f;
        // A null value pointer must not skip the decoding that the percent depends on.
        ASSERT_TRUE(m_file.GetValue(0, m_file.GetStartTime(), nullptr, &alone));
        EXPECT_EQ(alone, percent) << "the percent asked for alone";
    }
}

TEST_F(TempValues, FindValueForwardsBackwardsAndAnyChannel) {
    OneChannel(m_file, "RZP4HN", 0, B(0, 0), B(100, 0));
    // Values 0, 10, 20, ... 90, then 50 again: raw = value x 655.35.
    std::vector<uint32_t> raws;
    // Adding 0.5 rounds to the nearest raw value: 10 x 655.35 becomes 6554. With zero decimals
    // each sample then reads back as a whole number, which lets the searches below match with no
    // tolerance.
    for (int v : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 50})
        raws.push_back(static_cast<uint32_t>(v * 655.35 + 0.5));
    Record(raws);
    const int64_t start = m_file.GetStartTime();
    FindCriteria criteria;
    criteria.fValue = 50.0f;
    criteria.fTolerance = 0.0f;
    criteria.tCurrent = start;
    ASSERT_TRUE(m_file.FindValue(&criteria));
    EXPECT_EQ(criteria.tCurrent, start + 5);
    ASSERT_TRUE(m_file.FindValue(&criteria)) << "the current time itself is examined first";
    EXPECT_EQ(criteria.tCurrent, start + 5);
    // Starting one second past the first hit moves the search on to the second 50, at index 10. To
    // find the next match a caller has to step forward itself.
    criteria.tCurrent = start + 6;
    ASSERT_TRUE(m_file.FindValue(&criteria));
    EXPECT_EQ(criteria.tCurrent, start + 10);
    // Direction 1 searches backwards: from index 9, holding 90, it passes 80, 70 and 60 and stops
    // at index 5.
    criteria.nDirection = 1;
    criteria.tCurrent = start + 9;
    ASSERT_TRUE(m_file.FindValue(&criteria));
    EXPECT_EQ(criteria.tCurrent, start + 5);
    // The tolerance accepts 49 to 59, so the 40 at the starting point fails and the 50 after it
    // matches. Channel numbers in the criteria count from 1.
    criteria.fValue = 54.0f;
    criteria.fTolerance = 5.0f;
    criteria.nChannel = 1;
    criteria.nDirection = 0;
    criteria.tCurrent = start + 4;
    ASSERT_TRUE(m_file.FindValue(&criteria)) << "tolerance, channel 1 = channel index 0";
    EXPECT_EQ(criteria.tCurrent, start + 5);
    // No sample is exactly 55, so the search runs out, and a failed search sets tCurrent to 0
    // instead of leaving the old time.
    criteria.fValue = 55.0f;
    criteria.fTolerance = 0.0f;
    criteria.nDirection = 1;
    criteria.tCurrent = start + 10;
    EXPECT_FALSE(m_file.FindValue(&criteria)) << "runs past the file start";
    EXPECT_EQ(criteria.tCurrent, 0);
    criteria.nChannel = 2;
    criteria.fValue = 50.0f;
    criteria.tCurrent = start + 10;
    EXPECT_FALSE(m_file.FindValue(&criteria)) << "a channel that cannot be read never matches";
}

TEST(UnitText, SuperscriptCodesOfSixModelsAreRewrittenAndStored) {
    TempFolder dir;
    mkfixture::NativeSpec spec;
    spec.model = "RZP6HN7";
    spec.channels = 1;
    spec.records = spec.capacity = 10;
    spec.channel.push_back(mkfixture::DefaultChannel(0));
    // Each 0x80 pair is replaced by two other bytes, so the text keeps its length in the unit
    // field.
    spec.channel[0].unit = "m\x80\x03/\x80\x0C\x80\x15";
    const std::string path = dir.File("six.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
    {
        CQFile file;
        ASSERT_TRUE(file.Open(path));
        // The expected literals are split because a hex escape swallows every hex digit after it:
        // "\x1D3" would be read as a single escape.
        EXPECT_EQ(file.GetUnitText(0),
                  "m\x1D"
                  "3/\x1C"
                  "2\xA6\xCC");
    }
    // The first object has been destroyed by now, and this one reads szUnit directly without
    // calling GetUnitText, so the new bytes can only have come from the file.
    CQFile again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(std::string(again.m_Chnl[0].szUnit),
              "m\x1D"
              "3/\x1C"
              "2\xA6\xCC")
        << "stored";
}

TEST(UnitText, FourChannelUnitsInEnglish) {
    struct Case {
        const char* unit;
        int language;
        const char* shown;
    };
    const Case cases[] = {
        {"\xA1\xE6", 1, "C"},        {"\xA3\xC6", 1, "F"}, {"\xA6\xB8", 1, "Ohm"},
        {"\xA1\xE6", 0, "\xA1\xE6"}, {"kPa", 1, "kPa"},
    };
    for (const Case& c : cases) {
        // The language is a process-wide setting, so it is put back to 0 after the loop; in
        // language 0 the stored bytes come back unchanged.
        SetInterfaceLanguage(c.language);
        CQFile file;
        OneChannel(file, "RZK77U3", 0, B(0, 0), B(1, 0));
        std::strcpy(file.m_Chnl[0].szUnit, c.unit);
        EXPECT_EQ(file.GetUnitText(0), c.shown);
    }
    SetInterfaceLanguage(0);
}

// The interface language changes what a unit reads as, never what a header write stores.
TEST(UnitText, LanguageRewritesAreShownButNeverStored) {
    struct Case {
        const char* unit;
        int language;
        const char* shown;
    };
    const Case cases[] = {
        {"\xA1\xE6", 1, "'C"},
        {"m\x1D"
         "3/h",
         1, "m 3/h"},
        {"\xA6\xCC"
         "A",
         1,
         " \xB5"
         "A"},
        {"\xA1\xEB", 2, "%."},
        {"\xA1\xE6", 0, "\xA1\xE6"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        mkfixture::NativeSpec spec;
        spec.channels = 1;
        spec.records = spec.capacity = 10;
        spec.channel.push_back(mkfixture::DefaultChannel(0));
        spec.channel[0].unit = c.unit;
        spec.labels.push_back({mkfixture::StartOf(spec), "mark"});  // the file ends after it
        const std::string path = dir.File("units.plr");
        ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
        const std::vector<uint8_t> before = ReadBytes(path);
        SetInterfaceLanguage(c.language);
        {
            CQFile file;
            ASSERT_TRUE(file.Open(path));
            // GetUnitText runs before the header write on purpose: if it altered szUnit in memory,
            // WriteHeader would carry the translated text into the file and the byte comparison
            // below would fail.
            EXPECT_EQ(file.GetUnitText(0), c.shown);
            file.m_Chnl[0].nState = kChannelShown;
            EXPECT_TRUE(file.WriteHeader());
        }
        // The inner block has already ended, so the comparison also covers whatever closing the
        // file does to it.
        SetInterfaceLanguage(0);
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST(UnitText, OtherModelsReturnTheUnitAndWriteNothing) {
    TempFolder dir;
    mkfixture::NativeSpec spec;
    spec.channels = 1;
    spec.records = spec.capacity = 10;
    spec.channel.push_back(mkfixture::DefaultChannel(0));
    spec.channel[0].unit = "m\x80\x03";
    const std::string path = dir.File("p.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
    const std::vector<uint8_t> before = ReadBytes(path);
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    // The unit holds one of the codes that the RZP6HN7 test sees rewritten; here it must come back
    // as stored.
    EXPECT_EQ(file.GetUnitText(0), "m\x80\x03");
    EXPECT_EQ(file.GetUnitText(1), "");
    EXPECT_EQ(ReadBytes(path), before);
}

// Linear values are exactly what printing them with the channel's format and reading the text
// back gives, for every decimal count.
TEST_F(TempValues, LinearValuesEqualTheirPrintedText) {
    // Steps of 661 give 100 raw values spread over the 16-bit range; 32768 is added for the point
    // just past the middle.
    std::vector<uint32_t> raws;
    for (uint32_t raw = 0; raw < 65536; raw += 661)
        raws.push_back(raw);
    raws.push_back(32768);
    OneChannel(m_file, "RZP4HN", 0, B(0, 0), B(0, 0));
    Record(raws);
    for (int decimals : {0, 1, 2, 3, 4, 5, 8, 12, 13, 30}) {
        // Only the in-memory settings change between rounds, so one recording serves every decimal
        // count. The range high takes the low's decimals: with two, the range is -123.45 to
        // 311.11.
        m_file.m_Chnl[0].bfSetting[kRangeLow] = B(-12345, static_cast<uint8_t>(decimals));
        m_file.m_Chnl[0].bfSetting[kRangeHigh] = B(31111, 0);
        const float lo = m_file.GetRangeLow(0);
        const float hi = m_file.GetRangeHigh(0);
        char format[8];
        ASSERT_TRUE(m_file.GetValueFormat(0, format));
        for (size_t i = 0; i < raws.size(); ++i) {
            // This stays in float because the comparison below is exact: working in double could
            // land on the other side of a rounding step.
            const float exact = lo + (hi - lo) * static_cast<float>(raws[i]) / 65535.0f;
            const float printed = static_cast<float>(ParseDouble(FormatDouble(format, exact)));
            const float percent = static_cast<float>(
                ParseDouble(FormatDouble(format, static_cast<float>(raws[i]) * 100.0f / 65535)));
            float shown = 0;
            float shownPercent = 0;
            ASSERT_TRUE(m_file.GetValue(0, m_file.GetStartTime() + static_cast<int64_t>(i), &shown,
                                        &shownPercent));
            EXPECT_EQ(shown, printed) << decimals << " decimals, raw " << raws[i];
            EXPECT_EQ(shownPercent, percent) << decimals << " decimals, raw " << raws[i];
        }
    }
}
