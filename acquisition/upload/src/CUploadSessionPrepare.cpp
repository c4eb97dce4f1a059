// Preparation of the new data file from the recorder's configuration.
#include <cstring>

#include "ChannelStates.h"
#include "DeviceModels.h"
#include "RecorderText.h"
#include "RegisterWords.h"
#include "datafile/CQFile.h"
#include "drivers/DriverName.h"
#include "platform/WriterLock.h"
#include "upload/CUploadSession.h"
#include "upload/UploadDescriptor.h"

namespace {

constexpr int kMaxChannels = 64;
constexpr int kMaxBlockImageChannels = 4;  // the history records carry four values
constexpr uint8_t kValueSize = 2;
constexpr uint16_t kDescriptorSize = 80;
constexpr uint16_t kNameBytes = 17;

// Block design: where the P family (index 0 or 1) and K6 keep their configuration.
struct BlockMap {
    uint16_t count, name, descriptors;
};
constexpr BlockMap kFamily0Map = {0x1013, 0x1023, 0x1040};
constexpr BlockMap kFamily1Map = {0x1024, 0x1033, 0x1050};  // also K6
constexpr uint16_t kBlockTotalsRegister = 64;

// K family.
constexpr uint16_t kKCountAddress = 0xC000;
constexpr uint16_t kKIntervalAddress = 0xC001;
constexpr uint16_t kKNameAddress = 0xC002;
constexpr uint16_t kKStationAddress = 0xC013;
constexpr uint16_t kKGroupCounts = 0xC01E;
constexpr uint16_t kKBase7 = 0xC040;
constexpr uint16_t kKBaseJ = 0xC046;
constexpr uint16_t kKBase = 0xC048;
constexpr uint16_t kKTotals = 36;
constexpr uint16_t kKTotalsExtended = 48;
constexpr uint8_t kMaxIntervalCode = 8;

// Four-channel model: configuration blocks 1 to 6 (blocks 0 and 7 came with the
// identification) and the totals as input registers.
constexpr size_t kImageBlocksFirst = 1, kImageBlocksEnd = 7;
constexpr uint16_t kImageTotals = 30012;
constexpr size_t kImageDeviceWidth = 16;

// The K6 recorders' plug-in; its row says how it hands over unit texts.
constexpr std::string_view kK6Plugin = "K6HN7";

// Whether the plug-in of that name rewrites the unit glyph codes of its recorders.
bool PluginRewritesUnitGlyphs(std::string_view plugin) {
    const DeviceModel* model = FindDeviceModel(plugin);
    return model != nullptr && model->rewriteUnitGlyphs;
}

// Clears all 16 bytes and copies at most 15, so the field stays zero-terminated and a short text
// leaves no remains of an earlier one. PrepareByTime and the K readers rely on this when they test
// single characters of the model.
void CopyModel(char* field, const std::string& model) {
    std::memset(field, 0, 16);
    std::memcpy(field, model.data(), std::min<size_t>(model.size(), 15));
}

}  // namespace

// Builds the new file and the job for Transfer. The general fields are set before Create, the
// design's own step then reads the recorder's configuration into the file, and the header is
// written once all fields are known. A failed configuration read closes the link and drops the
// identification; a failed header write leaves both as they are.
PrepareResult CUploadSession::Prepare(const std::string& path, const UploadRange& range,
                                      const _tagViewDef& view, IUploadProgress& progress) {
    // A fresh object for each preparation, so no channel or display field of an earlier upload
    // carries over. The reference taken next is valid until the following Prepare replaces the
    // object.
    m_file = std::make_unique<CQFile>();
    CQFile& file = *m_file;
    CopyModel(file.m_szModel, m_szModel);
    file.m_nAddress = m_nStation;
    file.m_nInterval = m_nInterval;
    file.m_nValueSize = kValueSize;
    // A failed Create is reported as FileInUse when the path's writer lock is held, and as
    // CreateFailed for other causes.
    if (!file.Create(path))
        return WriterLock::IsHeld(path) ? PrepareResult::FileInUse : PrepareResult::CreateFailed;
    bool ok = false;
    if (m_design == UploadDesign::Blocks) {
        ok = PrepareBlocks(range, view, progress);
    } else {
        ok = m_design == UploadDesign::ByIndex ? PrepareByIndex(view, progress)
                                               : PrepareByTime(view, progress);
        if (ok) {
            // Counted with the file's interval, not the session's, because PrepareByTime reads the
            // interval code again and may have replaced the value set above.
            const int64_t records = UploadRecordCount(range.start, range.end, file.m_nInterval);
            file.SetStartTime(range.start);
            file.SetEndTime(range.end);
            file.m_nRingStart = 0;
            file.m_nRequested = static_cast<uint32_t>(records);
            file.m_nCapacity = static_cast<uint32_t>(records);
            // Two bytes per channel, so the limit of 64 channels gives at most 128, which fits the
            // byte-sized field.
            file.m_nRecordBytes = static_cast<uint8_t>(file.m_nChannels * kValueSize);
            m_job.records = records;
        }
    }
    if (!ok) {
        // The link is closed; the next start identifies the recorder again and so opens it.
        CloseLink();
        m_bIdentified = false;
        AbandonFile();
        return PrepareResult::ConfigFailed;
    }
    if (!file.WriteHeaderToFile()) {
        AbandonFile();
        return PrepareResult::CreateFailed;
    }
    // The records count was set by the design's step above. PrepareBlocks also sets ringPointer,
    // which the two history designs leave untouched because RunHistory does not use it.
    m_job.design = m_design;
    m_job.path = path;
    m_job.channels = file.m_nChannels;
    m_job.interval = file.m_nInterval;
    m_job.start = range.start;
    m_job.ringSize = kRingSize;
    m_job.byteRate = m_nByteRate;
    return PrepareResult::Prepared;
}

// Closing an uncommitted file deletes it and keeps any older file of its name.
void CUploadSession::AbandonFile() {
    m_file->Close();
}

void CUploadSession::SetDisplay(const _tagViewDef& view) {
    CQFile& file = *m_file;
    file.m_nXMode = view.nXMode;
    file.m_nYMode = view.nYMode;
    file.m_fYLow = view.fYLow;
    file.m_fYHigh = view.fYHigh;
    file.m_clrGrid = view.clrGrid;
    file.m_clrBk = view.clrBk;
    file.m_nXGrids = view.nXGrids;
    file.m_nYGrids = view.nYGrids;
    file.m_bGridShown = 1;
}

// The view holds eight channel colours, which repeat: channel 10 takes colour 10 % 8 = 2.
void CUploadSession::SetChannelLook(int c, const _tagViewDef& view) {
    _tagChnlInfo& info = m_file->m_Chnl[c];
    info.clrChnl = view.clrChnl[c % 8];
    info.nPenWidth = 1;
}

// Fills the file for the block design in the order count, times, name, descriptors, totals. The P
// family is read with ASCII requests and K6 through ReadMemory, both by way of ReadConfig. Any
// failed read returns false, and Prepare then abandons the file.
bool CUploadSession::PrepareBlocks(const UploadRange& range, const _tagViewDef& view,
                                   IUploadProgress& progress) {
    CQFile& file = *m_file;
    const bool ascii = !m_bK6;
    const BlockMap& map = ascii && m_nAsciiFamily == 0 ? kFamily0Map : kFamily1Map;
    uint8_t count = 0;
    // The limit keeps the later index into m_Chnl and the totals buffer in range. A count of zero
    // passes here and skips both the descriptor loop and the totals read.
    if (!ReadConfig(ascii, map.count, 1, &count) || count > kMaxChannels)
        return false;
    // The end time is set while no record is counted yet, so it is taken as given.
    file.m_nRingStart = 0;
    file.m_nChannels = count;
    // This is the number of intervals, not of records. Both ends of the range belong to the
    // upload, so the capacity and the job take one more: 600 seconds at an interval of 60 are 10
    // intervals and 11 records.
    const int64_t requested = (range.end - range.start) / m_nInterval;
    file.m_nRequested = static_cast<uint32_t>(requested);
    file.SetStartTime(range.start);
    file.SetEndTime(range.end);
    file.m_nCapacity = static_cast<uint32_t>(requested + 1);
    file.m_nRecords = 0;  // the write position

    uint8_t name[kNameBytes] = {};
    if (!ReadConfig(ascii, map.name, kNameBytes, name))
        return false;
    CopyRecorderText(file.m_szDevice, sizeof file.m_szDevice, name, kNameBytes);
    // The ring pointer belongs to the newest record, so an earlier range end moves it back. With
    // an end 300 seconds before m_tLast and an interval of 60, back is 5 and pointer 100 becomes
    // 95. RunBlocks treats the result as the last record to fetch.
    const auto back = static_cast<uint32_t>((m_tLast - range.end) / m_nInterval);
    m_job.ringPointer = CQFile::RingSub(m_nRingPointer, back, kRingSize);
    m_job.records = requested + 1;

    const bool glyphs = m_bK6 && PluginRewritesUnitGlyphs(kK6Plugin);
    progress.OnProgressRange(count);
    for (int j = 0; j < count; ++j) {
        progress.OnProgress(j);
        uint8_t descriptor[kDescriptorSize];
        // Descriptors follow each other at a spacing of 80: channel 2 of family 0 is read at
        // 0x1040 + 160 = 0x10E0.
        if (!ReadConfig(ascii, static_cast<uint16_t>(map.descriptors + kDescriptorSize * j),
                        kDescriptorSize, descriptor))
            return false;
        _tagChnlInfo& info = file.m_Chnl[j];
        ChannelFromDescriptor(descriptor, UploadDescriptorLayout::P, glyphs, &info);
        info.nState = kChannelShown;
        SetChannelLook(j, view);
    }
    progress.OnProgress(count);
    uint8_t totals[kMaxChannels * 4];
    // Four bytes per channel, fetched in one request. The total for channel c starts at byte 4 *
    // c.
    if (count > 0 && m_link.ReadHoldingBytes(kBlockTotalsRegister, static_cast<uint16_t>(count * 4),
                                             totals) == 0)
        return false;
    for (int c = 0; c < count; ++c)
        file.m_Chnl[c].nTotal = WireUInt32(totals + 4 * c);
    SetDisplay(view);
    return true;
}

// Reads the K family's configuration anew instead of relying on what the identification stored.
// The identity text is asked for again and its first ten characters replace the model in the file,
// since the positions tested here and in the two K readers decide addresses and layouts.
bool CUploadSession::PrepareByTime(const _tagViewDef& view, IUploadProgress& progress) {
    CQFile& file = *m_file;
    uint8_t answer[10] = {};
    if (m_link.Identify(answer) == 0)
        return false;
    // One byte longer than the answer and zeroed, so the text is terminated even when all ten
    // bytes are used.
    char model[11] = {};
    std::memcpy(model, answer, sizeof answer);
    CopyModel(file.m_szModel, model);
    // The records come record by record; only a 'K' model text gives the file that layout.
    if (file.m_szModel[2] != 'K')
        return false;
    uint8_t name[kNameBytes] = {};
    uint8_t count = 0;
    uint8_t code = 0;
    // The station byte goes straight into the file's address field. The values are checked before
    // use: the interval code must not exceed 8 and the channel count must lie between 1 and 64.
    // RunHistory later divides by that count, so zero must not pass.
    if (m_link.ReadMemory(kKNameAddress, kNameBytes, name) == 0 ||
        m_link.ReadMemory(kKCountAddress, 1, &count) == 0 ||
        m_link.ReadMemory(kKIntervalAddress, 1, &code) == 0 || code > kMaxIntervalCode ||
        m_link.ReadMemory(kKStationAddress, 1, &file.m_nAddress) == 0 || count == 0 ||
        count > kMaxChannels)
        return false;
    CopyRecorderText(file.m_szDevice, sizeof file.m_szDevice, name, kNameBytes);
    file.m_nChannels = count;
    // Replaces the interval Prepare copied from the session; the record count and the job's
    // interval follow this one.
    file.m_nInterval = UploadIntervalSeconds(code);
    SetDisplay(view);
    return ReadKDescriptors(view, progress) && ReadKTotals();
}

// Chooses the descriptor base, the layout and the source of the channel states from characters 3
// to 5 of the model, then reads one descriptor per channel. It needs m_szModel and m_nChannels to
// be set already.
bool CUploadSession::ReadKDescriptors(const _tagViewDef& view, IUploadProgress& progress) {
    CQFile& file = *m_file;
    const char* model = file.m_szModel;
    const bool base7 = model[3] == '7';
    const bool pSettings = model[4] == 'J' || model[5] == 'J';
    uint8_t groups[6] = {};
    if (!base7 && m_link.ReadMemory(kKGroupCounts, sizeof groups, groups) == 0)
        return false;
    // A '7' at position 3 outranks a 'J' at position 4 or 5, here and in the layout below. A model
    // with both is read from 0xC040 with the plain K layout.
    const uint16_t base = base7 ? kKBase7 : pSettings ? kKBaseJ : kKBase;
    const auto layout =
        !base7 && pSettings ? UploadDescriptorLayout::KPSettings : UploadDescriptorLayout::K;
    const bool glyphs = PluginRewritesUnitGlyphs(DriverNameFromModelCode(model));
    progress.OnProgressRange(file.m_nChannels);
    for (int c = 0; c < file.m_nChannels; ++c) {
        progress.OnProgress(c);
        uint8_t descriptor[kDescriptorSize];
        if (m_link.ReadMemory(static_cast<uint16_t>(base + kDescriptorSize * c), kDescriptorSize,
                              descriptor) == 0)
            return false;
        _tagChnlInfo& info = file.m_Chnl[c];
        ChannelFromDescriptor(descriptor, layout, glyphs, &info);
        // Models with the '7' have no group counts read, so all their channels are shown; for the
        // others the six counts decide each channel's state.
        info.nState = base7 ? uint8_t{kChannelShown} : StateFromGroupCounts(groups, c);
        SetChannelLook(c, view);
    }
    return true;
}

// Reads the totals as 8-byte values for extended models and for a '7' or '9' at position 6, and as
// 4-byte values for a '3'. Another character there fails the preparation unless the model is
// extended.
bool CUploadSession::ReadKTotals() {
    CQFile& file = *m_file;
    const char width = file.m_szModel[6];
    const bool extended = file.IsExtendedModel();
    const bool wide = extended || width == '7' || width == '9';
    if (!wide && width != '3')
        return false;
    uint8_t totals[kMaxChannels * 8];
    // The request covers 8 bytes per channel for both widths. With 6 channels it is 48 bytes, of
    // which the 4-byte form uses the first 24.
    const auto bytes = static_cast<uint16_t>(file.m_nChannels * 8);
    if (m_link.ReadHoldingBytes(extended ? kKTotalsExtended : kKTotals, bytes, totals) == 0)
        return false;
    for (int c = 0; c < file.m_nChannels; ++c)
        file.m_Chnl[c].nTotal = wide ? WireInt64(totals + 8 * c) : WireUInt32(totals + 4 * c);
    return true;
}

// Completes the configuration image whose block 0 IdentifyShort has already read, then takes the
// name and the channels from it. The totals are not part of the image and are read separately.
bool CUploadSession::PrepareByIndex(const _tagViewDef& view, IUploadProgress& progress) {
    CQFile& file = *m_file;
    // This first count only sizes the progress range. Six blocks and 4 channels give a range of
    // 10, and the last channel reports 7 + 3 = 10.
    const int count = BlockImageChannelCount(m_image);
    progress.OnProgressRange(count + 6);
    progress.OnProgress(0);
    for (size_t b = kImageBlocksFirst; b < kImageBlocksEnd; ++b) {
        const K77Image::Block& block = K77Image::kBlocks[b];
        // Each block is stored at its own offset in the image, so the fixed positions used below,
        // such as kAlias, fit once the loop is through.
        if (m_link.ReadHoldingRegisters(block.firstRegister, block.bytes,
                                        m_image + block.imageOffset) == 0)
            return false;
        progress.OnProgress(static_cast<int>(b));
    }
    // Counted again now that the other blocks are in the image; this is the count that is checked
    // and stored.
    const int channels = BlockImageChannelCount(m_image);
    if (channels < 1 || channels > kMaxBlockImageChannels)
        return false;
    file.m_nChannels = static_cast<uint8_t>(channels);
    std::memset(file.m_szDevice, 0, sizeof file.m_szDevice);
    CopyRecorderText(file.m_szDevice, sizeof file.m_szDevice, m_image + K77Image::kAlias,
                     kImageDeviceWidth);
    for (int c = 0; c < channels; ++c) {
        _tagChnlInfo& info = file.m_Chnl[c];
        ChannelFromBlockImage(m_image, c, &info);
        info.nState = kChannelShown;
        uint8_t total[4];
        // Each total takes two registers, or 4 bytes: channel 3 is read from 30012 + 6 = 30018.
        if (m_link.ReadInputRegisters(static_cast<uint16_t>(kImageTotals + 2 * c), 4, total) == 0)
            return false;
        info.nTotal = WireUInt32(total);
        progress.OnProgress(7 + c);
        SetChannelLook(c, view);
    }
    SetDisplay(view);
    return true;
}
