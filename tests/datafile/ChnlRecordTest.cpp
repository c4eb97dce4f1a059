/*
 * Checks how a three-byte packed number decodes and how a channel's settings travel between memory
 * and the packed channel record in its normal and extended layouts. SampleInfo supplies one fully
 * populated channel; the record tests write it with a static CQFile converter, probe raw byte
 * offsets, and then read it back into a fresh struct. Offsets are checked separately from the
 * round trip because a writer and a reader sharing the same wrong offset would still agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "datafile/CByteFloat.h"
#include "datafile/CQFile.h"

TEST(CByteFloat, DecodesSignedNumberAndDecimalCount) {
    struct Case {
        const char* why;
        uint8_t low, high, decimals;
        float value;
    };
    // Low and high byte form a signed 16-bit number that is divided by ten to the decimal count:
    // 0x10, 0x27 is 0x2710 = 10000, and three decimals make it 10. A count of 200 underflows a
    // float to 0, whereas a signed reading (-56) would give an enormous value.
    const Case cases[] = {
        {"most negative number", 0x00, 0x80, 0, -32768.0f},
        {"minus one with two decimals", 0xFF, 0xFF, 2, -0.01f},
        {"10000 with three decimals", 0x10, 0x27, 3, 10.0f},
        {"largest positive number", 0xFF, 0x7F, 0, 32767.0f},
        {"decimal count read unsigned", 0x01, 0x00, 200, 0.0f},
    };
    for (const Case& c : cases) {
        CByteFloat b;
        EXPECT_EQ(b.GetValue(), 0.0f);
        b.Init(c.low, c.high, c.decimals);
        EXPECT_FLOAT_EQ(b.GetValue(), c.value) << c.why;
    }
}

namespace {

_tagChnlInfo SampleInfo() {
    _tagChnlInfo info{};
    std::strcpy(info.szName, "Flow 1");
    std::strcpy(info.szUnit, "m3/h");
    // The second text sits 16 bytes into szUnit and must reach record offset 48, so the whole
    // field has to be copied, not just the string up to its first terminator.
    std::strcpy(info.szUnit + 16, "4-20mA");
    // Every setting gets its own byte values, so a swapped setting or swapped byte shows up in the
    // comparisons.
    for (int k = 0; k < kSettingCount; ++k)
        info.bfSetting[k] = {static_cast<uint8_t>(0x10 + k), static_cast<uint8_t>(0x80 + k),
                             static_cast<uint8_t>(k)};
    info.nTotal = (int64_t{5} << 32) | 0x12345678;
    info.clrChnl = 0x00A0B0C0;
    info.nState = kChannelOff;
    info.nPenWidth = 3;
    info.nType = 'Z';  // undefined types travel unchanged
    return info;
}

}  // namespace

TEST(ChannelRecord, NormalFormPlacesFieldsAndDropsHighTotal) {
    const _tagChnlInfo info = SampleInfo();
    _tagChnlRecord record{};
    CQFile::InfoToRecord(info, record);
    const uint8_t* r = record.bytes;
    EXPECT_STREQ(reinterpret_cast<const char*>(r), "Flow 1");
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 48), "4-20mA");
    // Settings start at offset 64 with a stride of four bytes: low, high, decimals and one byte
    // the writer skips, which is 0 here because the record began zeroed.
    EXPECT_EQ(r[64 + 4 * kAlarmHigh], 0x15);
    EXPECT_EQ(r[65 + 4 * kAlarmHigh], 0x85);
    EXPECT_EQ(r[66 + 4 * kAlarmHigh], 5);
    EXPECT_EQ(r[67 + 4 * kAlarmHigh], 0);
    EXPECT_EQ(r[92], 0x78);
    EXPECT_EQ(r[96], 0) << "colour lies at the unaligned offset 97";
    EXPECT_EQ(r[97], 0xC0);
    EXPECT_EQ(r[100], 0x00);
    EXPECT_EQ(r[101], kChannelOff);
    EXPECT_EQ(r[102], 3);
    EXPECT_EQ(r[103], 'Z');

    _tagChnlInfo fresh{};
    CQFile::RecordToInfo(record, fresh);
    EXPECT_EQ(fresh.nTotal, 0x12345678) << "the normal form keeps the low 32 bits only";
    // Reading a normal record replaces only the low half of the total, so a 7 already in the high
    // half survives.
    _tagChnlInfo held{};
    held.nTotal = int64_t{7} << 32;
    CQFile::RecordToInfo(record, held);
    EXPECT_EQ(held.nTotal, (int64_t{7} << 32) | 0x12345678) << "high half kept from before";
    EXPECT_EQ(fresh.nType, 'Z');
    EXPECT_EQ(fresh.clrChnl, info.clrChnl);
    EXPECT_EQ(std::memcmp(fresh.bfSetting, info.bfSetting, sizeof info.bfSetting), 0);
}

TEST(ChannelRecord, ExtendedFormKeepsWholeTotal) {
    const _tagChnlInfo info = SampleInfo();
    _tagChnlRecord record{};
    CQFile::InfoToRecordExt(info, record);
    // The extended form stores eight bytes of total from 92, so byte 96 holds the 5 of the high
    // half and colour, state and type move up to 100, 104 and 106.
    EXPECT_EQ(record.bytes[96], 5);
    EXPECT_EQ(record.bytes[100], 0xC0);
    EXPECT_EQ(record.bytes[104], kChannelOff);
    EXPECT_EQ(record.bytes[106], 'Z');
    _tagChnlInfo back{};
    CQFile::RecordExtToInfo(record, back);
    EXPECT_EQ(back.nTotal, info.nTotal);
    EXPECT_EQ(back.nPenWidth, 3);
    EXPECT_EQ(back.nType, 'Z');
    EXPECT_EQ(std::memcmp(back.szUnit, info.szUnit, 32), 0);
}

TEST(ChannelRecord, WritersLeaveUnnamedBytesAsTheyWere) {
    _tagChnlRecord record;
    // The 0xEE fill tells a skipped byte from one written as zero.
    std::memset(record.bytes, 0xEE, sizeof record.bytes);
    CQFile::InfoToRecord(SampleInfo(), record);
    EXPECT_EQ(record.bytes[67], 0xEE);
    EXPECT_EQ(record.bytes[96], 0xEE);
    EXPECT_EQ(record.bytes[159], 0xEE);
}
