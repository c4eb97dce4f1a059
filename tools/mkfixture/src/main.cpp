// mkfixture plr <path> [options]   writes a native data file
// mkfixture arf <path> [options]   writes a cumulative report file
// mkfixture rdz <path> [options]   writes a segmented data file
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "mkfixture/Fixture.h"
#include "mkfixture/SegmentedFixture.h"

namespace {

// The rdz defaults quoted here repeat the initial values in WriteRdz, so change both together.
const char* const kUsage =
    "usage: mkfixture plr <path> [options]\n"
    "       mkfixture arf <path> [options]\n"
    "       mkfixture rdz <path> [options]\n"
    "plr options:\n"
    "  --model TEXT        model code (default RZP4HN; third character K: 'K' family)\n"
    "  --family 256|k      header family (picks RZP4HN or RZK4JN7 unless --model is given)\n"
    "  --form normal|extended   channel-record form of a 'K' file (default: by model)\n"
    "  --channels N        1 to 64 (default 8)\n"
    "  --capacity C        records the values area holds (default 4096)\n"
    "  --records R         records held, at most C (default 2880)\n"
    "  --ring-start S      ring position of the oldest record, in records (default 0)\n"
    "  --interval S        seconds between records (default 30)\n"
    "  --value-size L      1 or 2 bytes per value (default 2)\n"
    "  --labels K          labels spread over the span (default 3)\n"
    "  --start UNIXTIME    time of the first record (default 2026-01-05 08:00 local)\n"
    "  --revolution V      round-chart revolution: 0 eight hours, 1 twelve, 2 a day (default 2)\n"
    "  --run sterilisation channel 1 heats to 121.1 'C (0 to 150 'C), holds over the\n"
    "                      middle half of the records and cools (default: smooth waves)\n"
    "arf options:\n"
    "  --model TEXT --channels N --type T --settle-hour H --decimals D\n"
    "  --capacity C --records R --start UNIXTIME\n"
    "rdz options (a four-channel \"K77U35\" recorder file):\n"
    "  --records R         records of history (default 720)\n"
    "  --interval S        seconds between records (default 10)\n"
    "  --labels K          labels spread over the span (default 2)\n"
    "  --start UNIXTIME    time of the first record (default 2026-01-05 08:00 local)\n"
    "  --table yes|no      store a channel table (default no: the program builds one)\n"
    "  --damage KIND       none, crc (first header's CRC off by one), small-size (first\n"
    "                      size field 16), size-zero (last size field 0, which opening\n"
    "                      repairs), junk (20 bytes after the last segment), signature\n"
    "                      (one byte of the HISDAT signature flipped) or stale-header\n"
    "                      (zeros and a leftover header after the last segment); the\n"
    "                      program refuses every kind but none and size-zero\n";

// The whole text has to be a decimal number: from_chars takes no leading space or plus sign, the
// end test refuses "10s", and empty text or a value beyond 64 bits comes back as an error.
bool ParseInt(const char* text, int64_t& value) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

using Setter = std::function<bool(const char*)>;

// The setter keeps a reference, so field must outlive it; the writers declare their variables
// ahead of the map. The limits are tested on the 64-bit value before the cast, so they have to fit
// T. A refused value leaves the field alone.
template <typename T>
Setter Number(T& field, int64_t low, int64_t high) {
    return [&field, low, high](const char* text) {
        int64_t value = 0;
        if (!ParseInt(text, value) || value < low || value > high)
            return false;
        field = static_cast<T>(value);
        return true;
    };
}

// The text is stored before it is checked, so callers must give up on false. As empty text is
// refused, the writers can take an empty string to mean that the option was not given.
Setter Text(std::string& field, size_t maxBytes) {
    return [&field, maxBytes](const char* text) {
        field = text;
        return !field.empty() && field.size() <= maxBytes;
    };
}

// Options begin at argv[3], after program, command and path, and come as pairs of name and value.
// A repeated option overrides the earlier one; the first bad pair stops the loop, with the fields
// of earlier pairs already set.
bool ApplyOptions(int argc, char** argv, const std::map<std::string, Setter>& options) {
    for (int i = 3; i < argc; i += 2) {
        auto option = options.find(argv[i]);
        if (option == options.end() || i + 1 >= argc) {
            std::fprintf(stderr, "mkfixture: unknown or incomplete option %s\n", argv[i]);
            return false;
        }
        if (!option->second(argv[i + 1])) {
            std::fprintf(stderr, "mkfixture: bad value for %s: %s\n", argv[i], argv[i + 1]);
            return false;
        }
    }
    return true;
}

// Needs start, interval and records in their final state. 2880 records every 30 s span 86370 s, so
// three labels fall 21592, 43185 and 64777 s after the start. A single record has no span, which
// puts every label at the start.
void SpreadLabels(mkfixture::NativeSpec& spec, int count) {
    static const char* const kTexts[] = {"\xBF\xAA\xBB\xFA", "\xBB\xBB\xB0\xE0",
                                         "\xC7\xE5\xCF\xB4 CIP", "\xC5\xFA\xB4\xCE"};
    const int64_t start = mkfixture::StartOf(spec);
    const int64_t span = int64_t{spec.interval} * (spec.records - 1);
    spec.labels.clear();
    for (int k = 0; k < count; ++k)
        spec.labels.push_back({start + span * (k + 1) / (count + 1), kTexts[k % 4]});
}

// Channel 1 becomes the temperature of a sterilisation run, in tenths of a degree.
void SterilisationRun(mkfixture::NativeSpec& spec) {
    mkfixture::ChannelSpec temperature = mkfixture::DefaultChannel(0);
    temperature.setting[kRangeLow] = mkfixture::Packed(0, 1);
    temperature.setting[kRangeHigh] = mkfixture::Packed(1500, 1);
    // Replaces the whole list with this one entry, which differs from the default channel only in
    // its range.
    spec.channel.assign(1, temperature);
    spec.sterilisation = true;
}

// Every check comes before the write, so a refused command line leaves the target alone. Like the
// other writers it returns 2 for bad arguments, 1 when writing fails and 0 on success.
int WritePlr(int argc, char** argv) {
    mkfixture::NativeSpec spec;
    std::string family, form, model, run;
    int labels = 3;
    const std::map<std::string, Setter> options = {
        {"--model", Text(model, 16)},
        {"--family", Text(family, 3)},
        {"--form", Text(form, 8)},
        {"--channels", Number(spec.channels, 1, 64)},
        {"--capacity", Number(spec.capacity, 1, 1 << 24)},
        {"--records", Number(spec.records, 1, 1 << 24)},
        {"--ring-start", Number(spec.ringStart, 0, 1 << 24)},
        {"--interval", Number(spec.interval, 1, 65535)},
        {"--value-size", Number(spec.valueSize, 1, 2)},
        {"--labels", Number(labels, 0, 255)},
        {"--start", Number(spec.start, 946684800, 9000000000)},
        {"--revolution", Number(spec.revolution, 0, 2)},
        {"--run", Text(run, 16)},
    };
    if (!ApplyOptions(argc, argv, options))
        return 2;
    if (!run.empty() && run != "sterilisation") {
        std::fprintf(stderr, "mkfixture: --run is sterilisation\n");
        return 2;
    }
    if (!run.empty())
        SterilisationRun(spec);
    if (!family.empty() && family != "256" && family != "k") {
        std::fprintf(stderr, "mkfixture: --family is 256 or k\n");
        return 2;
    }
    // An explicit model wins and the family only picks a default. From here on the third character
    // of the model decides which rules apply.
    spec.model = !model.empty() ? model : family == "k" ? "RZK4JN7" : "RZP4HN";
    const bool kFamily = spec.model.size() > 2 && spec.model[2] == 'K';
    // Refuses contradictions such as --family 256 with model RZK4JN7; without --family any model
    // passes.
    if ((family == "k") != kFamily && !family.empty()) {
        std::fprintf(stderr, "mkfixture: model %s is not of family %s\n", spec.model.c_str(),
                     family.c_str());
        return 2;
    }
    if (!form.empty() && ((form != "normal" && form != "extended") || !kFamily)) {
        std::fprintf(stderr, "mkfixture: --form is normal or extended, for 'K' files only\n");
        return 2;
    }
    if (!form.empty())
        spec.form =
            form == "normal" ? mkfixture::RecordForm::Normal : mkfixture::RecordForm::Extended;
    // Records may equal the capacity, a full ring, but the ring start is a position inside it:
    // with 4096 the highest is 4095. The interval is checked again because its option admits
    // 65535, and the family is known only now.
    if (spec.records > spec.capacity || spec.ringStart >= spec.capacity ||
        (!kFamily && spec.interval > 255)) {
        std::fprintf(stderr,
                     "mkfixture: records and ring start must fit the capacity, "
                     "and 256-byte headers hold intervals up to 255 s\n");
        return 2;
    }
    SpreadLabels(spec, labels);
    if (!mkfixture::WriteNativeFile(argv[2], spec)) {
        std::fprintf(stderr, "mkfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %s, %d channels, %u of %u records every %d s, %d labels\n", argv[2],
                spec.model.c_str(), spec.channels, spec.records, spec.capacity, spec.interval,
                labels);
    return 0;
}

// Options go straight into the spec, so whatever is not given keeps the spec's own default. The
// one rule that spans two options, records within capacity, has to wait until both are read.
int WriteArf(int argc, char** argv) {
    mkfixture::ReportSpec spec;
    const std::map<std::string, Setter> options = {
        {"--model", Text(spec.model, 16)},
        {"--channels", Number(spec.channels, 1, 64)},
        {"--type", Number(spec.type, 0, 255)},
        {"--settle-hour", Number(spec.settleHour, 0, 23)},
        {"--decimals", Number(spec.decimals, 0, 9)},
        {"--capacity", Number(spec.capacity, 1, 1 << 20)},
        {"--records", Number(spec.records, 1, 1 << 20)},
        {"--start", Number(spec.start, 946684800, 9000000000)},
    };
    if (!ApplyOptions(argc, argv, options))
        return 2;
    if (spec.records > spec.capacity) {
        std::fprintf(stderr, "mkfixture: records must fit the capacity\n");
        return 2;
    }
    if (!mkfixture::WriteReportFile(argv[2], spec)) {
        std::fprintf(stderr, "mkfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %s, %d channels, %u periods of %d s\n", argv[2], spec.model.c_str(),
                spec.channels, spec.records, mkfixture::ReportPeriod(spec.type));
    return 0;
}

// Seconds since 1970 counted in local time, as segmented files store them.
uint32_t LocalSeconds(int64_t t) {
    const time_t when = static_cast<time_t>(t);
    struct tm local {};
    localtime_r(&when, &local);
    // timegm reads the local calendar fields as if they were UTC, which adds the zone's offset to
    // t: eight hours east of UTC the result is 28800 larger. The upper limit of --start,
    // 4000000000, leaves room for that offset in 32 bits.
    return static_cast<uint32_t>(timegm(&local));
}

// size-zero is passed on in the sample, since Sample patches the last header itself; junk and
// stale-header append bytes, and the remaining kinds alter one header of the finished file. A name
// not tested here yields an undamaged file.
mkfixture::Bytes Damaged(mkfixture::SegmentedSample& sample, const std::string& damage) {
    using mkfixture::SegmentedFixture;
    sample.lastSizeZero = damage == "size-zero";
    SegmentedFixture file = SegmentedFixture::Sample(sample);
    // Twenty bytes are too few for a 32-byte header, so they cannot be read as one more segment.
    if (damage == "junk")
        file.AddRaw(mkfixture::Bytes(20, 0xEE));
    if (damage == "stale-header") {
        // What an earlier, longer chain left behind: zeros, then one of its headers.
        const mkfixture::Bytes stale = SegmentedFixture::Header("HISDAT", 64, "HD1000");
        // The leftover header has a valid CRC, and its size of 64 covers itself and the 32 zeros
        // behind it; only the gap of 64 zeros separates it from the real chain.
        file.AddRaw(mkfixture::Bytes(64, 0)).AddRaw(stale).AddRaw(mkfixture::Bytes(32, 0));
    }
    // value() would throw without a HISDAT header, but DemoSample sets a history whatever its
    // arguments.
    if (damage == "signature")
        return SegmentedFixture::WithSignatureByteOff(
            file.GetBytes(), SegmentedFixture::FindHeader(file.GetBytes(), "HISDAT").value());
    if (damage == "crc")
        return SegmentedFixture::WithCrcByteOff(file.GetBytes(), 0);
    // 16 is less than the header's own 32 bytes, so the next offset would fall inside this header.
    // The CRC is valid again, which leaves the size as the only fault.
    if (damage == "small-size")
        return SegmentedFixture::WithSizeField(file.GetBytes(), 0, 16);
    return file.GetBytes();
}

int WriteRdz(int argc, char** argv) {
    int64_t records = 720, interval = 10, labels = 2, start = 0;
    std::string table = "no", damage = "none";
    // At most 1048576 records and 100 labels keep the product in DemoSample within 32 bits. The
    // limit of 12 bytes for --damage is exactly the length of "stale-header", so a longer kind
    // needs a higher one.
    const std::map<std::string, Setter> options = {
        {"--records", Number(records, 1, 1 << 20)},
        {"--interval", Number(interval, 1, 65535)},
        {"--labels", Number(labels, 0, 100)},
        {"--start", Number(start, 946684800, 4000000000)},
        {"--table", Text(table, 3)},
        {"--damage", Text(damage, 12)},
    };
    if (!ApplyOptions(argc, argv, options))
        return 2;
    // Keep in step with the names in Damaged, which would let an unknown kind through silently.
    const bool known = damage == "none" || damage == "crc" || damage == "small-size" ||
                       damage == "size-zero" || damage == "junk" || damage == "signature" ||
                       damage == "stale-header";
    if ((table != "yes" && table != "no") || !known) {
        std::fprintf(stderr, "mkfixture: --table is yes or no; see the usage for --damage\n");
        return 2;
    }
    // Zero can only mean that --start was not given, as the option accepts nothing below
    // 946684800.
    if (start == 0)
        start = mkfixture::LocalTime(2026, 1, 5, 8, 0, 0);
    // Options within their own limits can still add up to too much: 1048576 records every 65535 s
    // span about 68.7 billion seconds. This has to be caught before History cuts the end time to
    // 32 bits.
    if (mkfixture::SegmentedFixture::HistoryEnd(LocalSeconds(start),
                                                static_cast<uint16_t>(interval),
                                                static_cast<uint32_t>(records)) > UINT32_MAX) {
        std::fprintf(stderr, "mkfixture: the history must end within 32-bit seconds (2106)\n");
        return 2;
    }
    mkfixture::SegmentedSample sample =
        mkfixture::DemoSample(static_cast<uint32_t>(records), static_cast<uint16_t>(interval),
                              LocalSeconds(start), static_cast<int>(labels), table == "yes");
    // The damaged bytes go into an empty fixture just to reach Write; AddRaw neither adds a header
    // nor seals one again, so the damage is kept.
    const mkfixture::SegmentedFixture file =
        mkfixture::SegmentedFixture().AddRaw(Damaged(sample, damage));
    if (!file.Write(argv[2])) {
        std::fprintf(stderr, "mkfixture: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: K77U35, 4 channels, %lld records every %lld s, %lld labels, damage %s\n",
                argv[2], static_cast<long long>(records), static_cast<long long>(interval),
                static_cast<long long>(labels), damage.c_str());
    return 0;
}

}  // namespace

// The test for three arguments guarantees that argv[2], the path, exists before a writer uses it.
// A missing path or an unknown command ends in the usage text and 2.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "plr") == 0)
        return WritePlr(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "arf") == 0)
        return WriteArf(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "rdz") == 0)
        return WriteRdz(argc, argv);
    std::fputs(kUsage, stderr);
    return 2;
}
