/*
 * Reads the channel data of a configuration image through the block-image accessors and hands it
 * out as plain records, with each setting broken into its three bytes.
 */
#include "UploadBlockImage.h"

#include <cstring>

#include "BlockConfigImage.h"

namespace {

void Put(uint8_t* out, const _tagByteFloat& setting) {
    out[0] = setting.nLow;
    out[1] = setting.nHigh;
    out[2] = setting.nDecimals;
}

}  // namespace

int BlockImageChannelCount(const uint8_t* image) {
    // Only the low byte counts, so the result stays within 0 to 255: 0x0104 gives 4.
    return BlockChannelCount(image) & 0xFF;
}

int BlockImageInterval(const uint8_t* image) {
    return static_cast<uint16_t>(BlockConfigWord(image));
}

BlockImageChannel ReadBlockImageChannel(const uint8_t* image, int channel) {
    BlockImageChannel out{};
    // Both text copies take the whole field and add no terminator, so a reader must bound the text
    // by the field size.
    std::memcpy(out.tag, BlockChannelTag(image, channel), sizeof out.tag);
    std::memcpy(out.unit, BlockChannelUnit(image, channel), sizeof out.unit);
    Put(out.settings[0], BlockRange(image, channel, false));
    Put(out.settings[1], BlockRange(image, channel, true));
    Put(out.settings[2], BlockAlarmLimit(image, channel, AlarmLimit::LowLow));
    Put(out.settings[3], BlockAlarmLimit(image, channel, AlarmLimit::HighHigh));
    Put(out.settings[4], BlockAlarmLimit(image, channel, AlarmLimit::Low));
    Put(out.settings[5], BlockAlarmLimit(image, channel, AlarmLimit::High));
    Put(out.settings[6], BlockHysteresis(image, channel));
    out.signalType = BlockSignalType(image, channel);
    return out;
}
