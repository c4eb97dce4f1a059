// One small file of each kind, cut at every length and with each byte flipped in turn: opening
// never crashes or reads outside the file, and a refused file is left exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "ByteReads.h"
#include "RunReads.h"
#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Native(const char* model, mkfixture::RecordForm form) {
    // Kept tiny because every byte costs two more files to write and open, one cut and one
    // flipped. The second label holds bytes above 0x7F, so text outside ASCII is read as well.
    mkfixture::NativeSpec spec;
    spec.model = model;
    spec.form = form;
    spec.channels = 2;
    spec.capacity = 6;
    spec.records = 5;
    spec.ringStart = 2;
    spec.interval = 10;
    const int64_t start = mkfixture::StartOf(spec);
    spec.labels = {{start, "one"}, {start + 20, "\xBF\xAA\xBB\xFA"}};
    return mkfixture::BuildNativeFile(spec);
}

Bytes Report() {
    mkfixture::ReportSpec spec;
    spec.capacity = 6;
    spec.records = 5;
    return mkfixture::BuildReportFile(spec);
}

// Everything a view does with an opened file, at a handful of times across its span.
void Exercise(CQFile& file) {
    // Results are ignored on purpose, since damaged fields may give any answer. The times start
    // one second before the span; the step is rounded down, so they can stop short of the end: a
    // span of 40 seconds gives steps of 42 / 8 = 5 and a last time of start + 39.
    const int64_t start = file.GetStartTime();
    const int64_t end = file.GetEndTime();
    for (int i = 0; i <= 8; ++i) {
        const int64_t t = start - 1 + (end - start + 2) / 8 * i;
        // The upper bound is inclusive to ask for one channel past the last; the label loop below
        // does the same.
        for (int ch = 0; ch <= file.GetChannelCount(); ++ch) {
            float value;
            float percent;
            file.GetValue(ch, t, &value, &percent);
            file.GetPeriodTotal(ch, t, nullptr);
            file.GetUnitText(ch);
            char format[8];
            file.GetValueFormat(ch, format);
        }
    }
    // A damaged interval may be 0 and is divided by below. The run begins two intervals early and,
    // for the intact native file, takes 40 / 10 + 5 = 9 places: two before, five records, two
    // after. The limit of 64 keeps a damaged span from asking for a huge run.
    const int interval = std::max(file.GetInterval(), 1);
    for (int ch = 0; ch <= file.GetChannelCount(); ++ch)
        ExpectRunEqualsValueReads(
            file, ch, start - 2 * interval,
            static_cast<size_t>(std::clamp<int64_t>((end - start) / interval + 5, 0, 64)), "a run");
    char text[16];
    for (int k = 0; k <= file.GetLabelCount(); ++k)
        file.GetLabel(k, text);
    FindCriteria criteria;
    criteria.fValue = -12345.0f;
    criteria.tCurrent = end - 3 * std::max(file.GetInterval(), 1);
    file.FindValue(&criteria);
}

void OpenEveryVariant(const char* kind, const Bytes& original) {
    TempFolder dir;
    const std::string path = dir.File("damaged");
    // A failed ASSERT leaves only this lambda, so the loops go on to the next variant. Files that
    // open are not compared, only exercised.
    auto check = [&](const Bytes& bytes, const std::string& what) {
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        CQFile file;
        if (file.Open(path)) {
            Exercise(file);
            return;
        }
        file.Close();
        ASSERT_EQ(ReadBytes(path), bytes) << kind << ": refused file changed, " << what;
    };
    // The last length is the whole file, so the undamaged original is tried too.
    for (size_t length = 0; length <= original.size(); ++length)
        check(Bytes(original.begin(), original.begin() + length),
              "cut at " + std::to_string(length));
    for (size_t i = 0; i < original.size(); ++i) {
        Bytes flipped = original;
        // Inverting all eight bits always changes the byte, for example 0x02 to 0xFD.
        flipped[i] ^= 0xFF;
        check(flipped, "byte " + std::to_string(i) + " flipped");
    }
}

}  // namespace

TEST(Robustness, TwoHundredFiftySixByteHeaderFile) {
    OpenEveryVariant("256-byte", Native("RZP4HN", mkfixture::RecordForm::ByModel));
}

TEST(Robustness, KFamilyFileWithNormalRecords) {
    OpenEveryVariant("'K' normal", Native("RZK9HN3", mkfixture::RecordForm::ByModel));
}

TEST(Robustness, KFamilyFileWithExtendedRecords) {
    OpenEveryVariant("'K' extended", Native("RZK4JN7", mkfixture::RecordForm::ByModel));
}

// The model alone makes this case: Native still builds two channels, and ByModel leaves the record
// form to the model string.
TEST(Robustness, FourChannelModelFile) {
    OpenEveryVariant("four-channel", Native("RZK77U3", mkfixture::RecordForm::ByModel));
}

TEST(Robustness, CumulativeReportFile) {
    OpenEveryVariant("report", Report());
}
