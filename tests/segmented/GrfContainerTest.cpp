// The segmented file container: scanning, the size-0 rewrite, damage, adding segments and
// record segments, on real files.
#include <gtest/gtest.h>

#include <cstring>

#include "SegTestSupport.h"
#include "datafile/CGrfFile.h"
#include "datafile/CGrfFileIO.h"
#include "datafile/GrfBytes.h"
#include "platform/LittleEndian.h"

namespace {

// Builds small segmented files in memory, writes them to a temporary folder and compares what the
// container reports with the bytes left on disk. Short helpers make segment data and 20-byte
// records; the fixture's single path is written anew by Store, opened by a CGrfFile and read back
// whole with ReadBytes. Expected offsets are worked out by hand from a 32-byte header in front of
// the data, whose size field at byte 12 counts header and data together. The last test uses
// CGrfFileIO directly, below the level of segments.
Bytes Data(size_t n, uint8_t fill) {
    return Bytes(n, fill);
}

// Lays out a 4-byte time followed by 16 bytes of text. The copy stops at 15 characters, so the
// last byte stays zero as the terminator RecordText relies on; a longer text is cut, not refused.
Bytes Record(uint32_t time, const std::string& text) {
    Bytes record(20, 0);
    std::memcpy(record.data(), &time, 4);
    std::memcpy(record.data() + 4, text.data(), std::min<size_t>(text.size(), 15));
    return record;
}

// The offset is that of the record, not of its text, which starts 4 bytes in and is read up to the
// first zero byte.
std::string RecordText(const Bytes& file, size_t at) {
    return std::string(reinterpret_cast<const char*>(file.data() + at + 4));
}

class GrfContainerTest : public ::testing::Test {
  protected:
    // Replaces the file at the one shared path, so loops keep their container local to a single
    // pass.
    std::string Store(const Bytes& bytes) {
        WriteBytes(m_path, bytes);
        return m_path;
    }

    TempFolder m_folder;
    // Initialised from m_folder, so it has to stay declared below it.
    std::string m_path = m_folder.File("file.rdz");
};

TEST(GrfBytesTest, CrcCheckValueAndLittleEndianNumbers) {
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x4B37 is the well-known check value of CRC-16/MODBUS for the text 123456789.
    EXPECT_EQ(CalcCrc16(digits, sizeof digits), 0x4B37);
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(ReadU16(bytes), 0x5678);
    EXPECT_EQ(ReadU32(bytes), 0x12345678u);
    const Bytes header = SegmentedFixture::Header("CONFIG", 708, "K77U35");
    // A header's checksum covers its first 30 bytes and sits in the last two, low byte first.
    EXPECT_EQ(CalcCrc16(header.data(), 30), ReadU16(header.data() + 30));
}

TEST_F(GrfContainerTest, ScanListsSegmentsInFileOrder) {
    SegmentedFixture file;
    file.Add("CONFIG", "K77U35", Data(10, 1)).Add("DMDISP", "DISPLATPARAM", Data(44, 2));
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(file.GetBytes())));
    ASSERT_EQ(container.GetSegments().size(), 2u);
    const CGrfSegment* dmdisp = container.FindSegment("DMDISP");
    ASSERT_NE(dmdisp, nullptr);
    // CONFIG takes 32 + 10 = 42 bytes, so the next header starts there; DMDISP has 32 + 44 = 76.
    EXPECT_EQ(dmdisp->GetHeaderOffset(), 42u);
    EXPECT_EQ(dmdisp->GetSize(), 76u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dmdisp->GetInfo().data())), "DISPLATPARAM");
    uint8_t byte = 0;
    // Segment offsets count from the data behind the header: 43 is the last of the 44 bytes.
    EXPECT_EQ(dmdisp->Read(43, 1, &byte), 1u);
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(container.FindSegment("dmdisp"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(container.FindSegment("DMDIS"), nullptr);
}

TEST_F(GrfContainerTest, LastSegmentOfSizeZeroIsRewrittenWithItsRealSize) {
    SegmentedFixture file;
    // The trailing 0u stores a size of 0 in the last header. The container takes the size from the
    // end of the file instead: 32 + 100 = 132.
    file.Add("CONFIG", "K77U35", Data(10, 1)).Add("HISDAT", "HD1000", Data(100, 3), 0u);
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(file.GetBytes())));
    ASSERT_NE(container.FindSegment("HISDAT"), nullptr);
    EXPECT_EQ(container.FindSegment("HISDAT")->GetSize(), 132u);
    container.Close();

    const Bytes after = ReadBytes(m_path);
    ASSERT_EQ(after.size(), file.GetBytes().size());
    EXPECT_EQ(U32At(after, 42 + 12), 132u);
    // The size field lies inside the checksummed bytes, so rewriting it means renewing the CRC
    // too; with the old one the next open would refuse the header.
    EXPECT_EQ(CalcCrc16(after.data() + 42, 30), ReadU16(after.data() + 42 + 30));
    EXPECT_EQ(Bytes(after.begin() + 74, after.end()), Data(100, 3)) << "data untouched";
}

TEST_F(GrfContainerTest, SampleWithItsLastSizeZeroedOpensAndComesBackAsTheWholeSample) {
    mkfixture::SegmentedSample sample = mkfixture::DemoSample(100, 10, 1700000000, 2, true);
    const Bytes whole = SegmentedFixture::Sample(sample).GetBytes();
    sample.lastSizeZero = true;
    const Bytes zeroed = SegmentedFixture::Sample(sample).GetBytes();
    ASSERT_EQ(zeroed.size(), whole.size());
    const std::optional<size_t> last = SegmentedFixture::FindHeader(whole, "Lable");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(U32At(zeroed, *last + 12), 0u);
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(zeroed)));
    ASSERT_NE(container.FindSegment("Lable"), nullptr);
    // Lable comes last in this sample, so its true size is the distance from its header to the end
    // of the file.
    EXPECT_EQ(container.FindSegment("Lable")->GetSize(), whole.size() - *last);
    container.Close();
    EXPECT_EQ(ReadBytes(m_path), whole);
}

TEST_F(GrfContainerTest, ChainThatStopsBeforeTheEndOfTheFileIsRefusedAndLeftAsItIs) {
    SegmentedFixture good;
    // The segments end at 42, 42 + 96 = 138 and 138 + 52 = 190. The last is where the chain ends
    // in the cases that only spoil the tail.
    good.Add("CONFIG", "K77U35", Data(10, 1))
        .Add("HISDAT", "HD1000", Data(64, 3))
        .Add("Lable", "TimeLable", Record(7, "zero"));
    const Bytes& bytes = good.GetBytes();
    Bytes staleHeader = bytes;  // zeros, then what an earlier, longer chain left behind
    staleHeader.insert(staleHeader.end(), 64, 0);
    const Bytes stale = SegmentedFixture::Header("HISDAT", 64, "HD1000");
    staleHeader.insert(staleHeader.end(), stale.begin(), stale.end());
    staleHeader.insert(staleHeader.end(), 32, 0);
    auto withTail = [&bytes](const Bytes& tail) {
        Bytes file = bytes;
        file.insert(file.end(), tail.begin(), tail.end());
        return file;
    };
    struct Case {
        const char* why;
        Bytes file;
        uint64_t chainEnd;
    };
    const Case cases[] = {
        {"one byte of the HISDAT signature flipped",
         SegmentedFixture::WithSignatureByteOff(bytes, 42), 42},
        {"a stale header after zeros", staleHeader, 190},
        {"20 bytes of junk, less than a header", withTail(Data(20, 0xEE)), 190},
        {"40 zero bytes", withTail(Data(40, 0)), 190},
        {"a signature alone, cut short", withTail(Bytes{'S', 'S', 'K', 'T', 0, 0}), 190},
    };
    for (const Case& c : cases) {
        CGrfFile container;
        EXPECT_FALSE(container.Open(Store(c.file))) << c.why;
        EXPECT_TRUE(container.GetSegments().empty()) << c.why;
        // This refusal is no system error, so GetError stays 0 and the reason is in GetOpenError:
        // where the chain ended and how long the file is.
        EXPECT_EQ(container.GetError(), 0) << c.why;
        const GrfOpenError& error = container.GetOpenError();
        EXPECT_EQ(error.kind, GrfOpenError::Kind::ChainEnds) << c.why;
        EXPECT_EQ(error.position, c.chainEnd) << c.why;
        EXPECT_EQ(error.size, c.file.size()) << c.why;
        // A refused container takes no new segments either; one written at the chain's end would
        // cover the bytes found there.
        EXPECT_EQ(container.AddSegment("DMDISP", 0, CGrfSegment::MakeInfo("D").data()), nullptr)
            << c.why;
        EXPECT_EQ(ReadBytes(m_path), c.file) << c.why;
    }
}

TEST_F(GrfContainerTest, DamagedHeaderRefusesTheFileAndLeavesItUnchanged) {
    SegmentedFixture good;
    // With the last size left at 0, a container that filled it in before judging the headers would
    // change the file, and could replace a damaged checksum with a good one.
    good.Add("CONFIG", "K77U35", Data(10, 1)).Add("HISDAT", "HD1000", Data(64, 3), 0u);
    using Kind = GrfOpenError::Kind;
    struct Case {
        const char* why;
        Bytes file;
        Kind kind;
        uint64_t position;
        uint64_t size;  // the segment's, for a segment shorter than its header
    };
    const Case cases[] = {
        {"CRC byte 30 off by one in the first header",
         SegmentedFixture::WithCrcByteOff(good.GetBytes(), 0), Kind::HeaderCheckSum, 0, 0},
        {"CRC byte 30 off by one in the last header",
         SegmentedFixture::WithCrcByteOff(good.GetBytes(), 42), Kind::HeaderCheckSum, 42, 0},
        {"size 1, smaller than a header", SegmentedFixture::WithSizeField(good.GetBytes(), 0, 1),
         Kind::SegmentTooShort, 0, 1},
        {"size 31, smaller than a header", SegmentedFixture::WithSizeField(good.GetBytes(), 0, 31),
         Kind::SegmentTooShort, 0, 31},
    };
    for (const Case& c : cases) {
        CGrfFile container;
        EXPECT_FALSE(container.Open(Store(c.file))) << c.why;
        EXPECT_TRUE(container.GetSegments().empty()) << c.why;
        EXPECT_EQ(container.GetError(), 0) << c.why;
        const GrfOpenError& error = container.GetOpenError();
        EXPECT_EQ(error.kind, c.kind) << c.why;
        EXPECT_EQ(error.position, c.position) << c.why;
        // Checksum failures leave this at 0. A segment that is too short reports its stored size,
        // 1 or 31, both below the 32 bytes of a header.
        EXPECT_EQ(error.size, c.size) << c.why;
        EXPECT_EQ(ReadBytes(m_path), c.file) << c.why;
    }
}

TEST_F(GrfContainerTest, MissingFileKeepsTheSystemErrorAndEmptyFileHasNoSegments) {
    CGrfFile missing;
    EXPECT_FALSE(missing.Open(m_folder.File("none.rdz")));
    EXPECT_EQ(missing.GetError(), ENOENT);
    EXPECT_EQ(missing.GetOpenError().kind, GrfOpenError::Kind::SystemError);
    EXPECT_EQ(missing.GetOpenError().systemError, ENOENT);

    CGrfFile empty;
    // An empty file is a valid container: its chain ends at 0, which is also the end of the file.
    ASSERT_TRUE(empty.Open(Store({})));
    EXPECT_TRUE(empty.GetSegments().empty());
}

TEST_F(GrfContainerTest, AddedLabelSegmentTakesRecordsAtTheEndOfTheFile) {
    SegmentedFixture file;
    // 968 data bytes and 32 of header put the end of the file at 1000, where the new header goes.
    file.Add("CONFIG", "K77U35", Data(1000 - 32, 1));
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(file.GetBytes())));
    // The size passed in counts the header, so 32 makes a segment without records.
    CGrfSegment* label =
        container.AddSegment("Lable", 32, CGrfSegment::MakeInfo("TimeLable").data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetHeaderOffset(), 1000u);
    // A name may occur once. The second request yields null and leaves the first segment able to
    // take records.
    EXPECT_EQ(container.AddSegment("Lable", 32, CGrfSegment::MakeInfo("x").data()), nullptr);

    EXPECT_EQ(label->AppendRecord(Record(1234, "first").data()), 20u);
    Bytes after = ReadBytes(m_path);
    // 1000 + 32 + 20 = 1052. The container is still open here, so an append has to reach the file
    // without waiting for Close.
    ASSERT_EQ(after.size(), 1052u);
    EXPECT_EQ(U32At(after, 1000 + 12), 52u);
    EXPECT_EQ(U32At(after, 1032), 1234u);
    EXPECT_EQ(RecordText(after, 1032), "first");

    // The listed segment is the same object: a second record lands behind the first.
    EXPECT_EQ(container.FindSegment("Lable")->AppendRecord(Record(1240, "second").data()), 20u);
    container.Close();
    after = ReadBytes(m_path);
    EXPECT_EQ(U32At(after, 1000 + 12), 72u);
    EXPECT_EQ(RecordText(after, 1032), "first");
    EXPECT_EQ(RecordText(after, 1052), "second");

    CGrfFile reopened;
    ASSERT_TRUE(reopened.Open(m_path));
    ASSERT_NE(reopened.FindSegment("Lable"), nullptr);
    // The count follows from the stored size: (72 - 32) / 20 = 2.
    EXPECT_EQ(reopened.FindSegment("Lable")->GetRecordCount(), 2u);
}

TEST_F(GrfContainerTest, DeleteRecordMovesTheLaterRecordsDown) {
    SegmentedFixture file;
    Bytes labels;
    for (const char* text : {"zero", "one", "two"}) {
        const Bytes record = Record(7, text);
        labels.insert(labels.end(), record.begin(), record.end());
    }
    file.Add("CONFIG", "K77U35", Data(10, 1)).Add("Lable", "TimeLable", labels);
    const size_t size = file.GetBytes().size();
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(file.GetBytes())));
    CGrfSegment* label = container.FindSegment("Lable");
    EXPECT_FALSE(label->DeleteRecord(3));
    ASSERT_TRUE(label->DeleteRecord(0));
    // The size was 32 + 3 * 20 = 92 and loses one record. "one" is now at index 0 and "two" at
    // index 1, which makes index 2 invalid for the write below.
    EXPECT_EQ(label->GetSize(), 72u);
    const uint8_t renamed[16] = {'u', 'n', 'o'};
    EXPECT_TRUE(label->WriteRecordText(0, renamed));
    EXPECT_FALSE(label->WriteRecordText(2, renamed));
    container.Close();

    const Bytes after = ReadBytes(m_path);
    EXPECT_EQ(after.size(), size) << "the file keeps its length";
    EXPECT_EQ(U32At(after, 42 + 12), 72u);
    EXPECT_EQ(RecordText(after, 42 + 32), "uno");
    EXPECT_EQ(RecordText(after, 42 + 52), "two");
}

TEST_F(GrfContainerTest, RecordsAreNeverWrittenOverTheNextSegment) {
    SegmentedFixture file;
    file.Add("Lable", "TimeLable", Record(7, "zero")).Add("GRFTYPE", "X", Data(8, 9));
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(file.GetBytes())));
    CGrfSegment* label = container.FindSegment("Lable");
    // GRFTYPE follows directly, so 20 more bytes would destroy its header. Deleting is refused as
    // well, since a smaller size would leave a gap where the scan expects that header.
    EXPECT_EQ(label->AppendRecord(Record(8, "one").data()), 0u);
    EXPECT_FALSE(label->DeleteRecord(0));
    container.Close();
    EXPECT_EQ(ReadBytes(m_path), file.GetBytes());
}

TEST_F(GrfContainerTest, CutRecordSegmentIsNeitherExtendedNorWrittenBehindTheCut) {
    SegmentedFixture file;
    Bytes labels;
    for (const char* text : {"zero", "one", "two"}) {
        const Bytes record = Record(7, text);
        labels.insert(labels.end(), record.begin(), record.end());
    }
    file.Add("CONFIG", "K77U35", Data(10, 1)).Add("Lable", "TimeLable", labels);
    // The chain needs 42 + 92 = 134 bytes but the file now holds 124. Such a file still opens,
    // unlike one with bytes left over behind its chain.
    const Bytes cut(file.GetBytes().begin(), file.GetBytes().end() - 10);
    CGrfFile container;
    ASSERT_TRUE(container.Open(Store(cut)));
    CGrfSegment* label = container.FindSegment("Lable");
    // The count comes from the header's size, so it stays 3 although only half of the last record,
    // 114 to 133, is there.
    ASSERT_EQ(label->GetRecordCount(), 3u);
    const uint8_t text[16] = {'n', 'e', 'w'};
    EXPECT_EQ(label->AppendRecord(Record(9, "three").data()), 0u);
    // The text of record 2 covers 118 to 133 and crosses the end at 124; that of record 1 ends at
    // 113 and can be written.
    EXPECT_FALSE(label->WriteRecordText(2, text));
    EXPECT_TRUE(label->WriteRecordText(1, text));
    // A new header would belong at 134, beyond the end of the file.
    EXPECT_EQ(container.AddSegment("DMDISP", 0, CGrfSegment::MakeInfo("D").data()), nullptr);
    container.Close();
    const Bytes after = ReadBytes(m_path);
    ASSERT_EQ(after.size(), cut.size());
    EXPECT_EQ(RecordText(after, 42 + 52), "new");
}

TEST_F(GrfContainerTest, FileObjectReadsOnlyWhatTheFileHoldsAndGrowsThroughTheFile) {
    Store(Data(4096, 0x11));
    CGrfFileIO io(m_path);
    ASSERT_TRUE(io.IsOpen());
    uint8_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 4090 + 8 passes the end by 2 bytes. A read is all or nothing: it returns 0, not the 6 bytes
    // there are.
    EXPECT_EQ(io.Read(4090, 8, out), 0u);
    EXPECT_EQ(out[0], 1) << "destination untouched";
    EXPECT_EQ(io.Read(4088, 8, out), 8u);
    EXPECT_EQ(out[7], 0x11);

    // A write without the grow flag at the very end of a page-sized file goes through the
    // file rather than past the mapping.
    const uint8_t tail[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(io.Write(4096, 4, tail, false), 4u);
    EXPECT_EQ(io.GetFileSize(), 4100u);
    // The new bytes must be readable at once through the same object, so its view of the file has
    // to follow the write.
    EXPECT_EQ(io.Read(4096, 4, out), 4u);
    EXPECT_EQ(out[3], 0xDD);
    EXPECT_EQ(io.Write(10, 4, tail, false), 4u);
    io.Close();
    const Bytes after = ReadBytes(m_path);
    EXPECT_EQ(after[10], 0xAA);
    EXPECT_EQ(after[4099], 0xDD);
}

}  // namespace
