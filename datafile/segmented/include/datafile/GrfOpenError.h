#pragma once
// Why a segmented file could not be opened: the kind of the reason and the numbers or name
// it is about. The interface turns it into a text of its language.
#include <cstdint>
#include <string>

struct GrfOpenError {
    enum class Kind {
        None,                  // opened
        SystemError,           // the file could not be opened or mapped: systemError
        ChainEnds,             // the segments stop at position, before the file's end (size)
        HeaderCheckSum,        // the segment header at position fails its check sum
        SegmentTooShort,       // the segment at position is size bytes, less than its header
        SizeNotStored,         // the real size of a last segment of size 0 cannot be written
        NoConfiguration,       // no "CONFIG" segment
        UnknownConfigType,     // configuration type name has no adapter
        ConfigIncomplete,      // the adapter cannot load the configuration
        NoDeviceForTable,      // no channel table and no device alias to build one for
        HistoryHeaderDamaged,  // the stored history header is not sound
        SegmentsNotAdded,      // the missing segments cannot be added
    };

    Kind kind = Kind::None;
    uint64_t position = 0;  // byte offset in the file
    uint64_t size = 0;      // the file's size (ChainEnds) or the segment's (SegmentTooShort)
    std::string name;       // the configuration type's bytes as stored (UnknownConfigType)
    int systemError = 0;    // errno (SystemError)
};
