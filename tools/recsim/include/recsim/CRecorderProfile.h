#pragma once
// A recorder model as the simulator plays it: data, plus a little code where a model
// answers in its own way.
//
// Adding a model: write a function that returns a filled CRecorderProfile (station, identity
// form and text, the register and memory images, the time information) and add one line
// with its name to the table in ProfileTable.cpp. The images are what the recorder holds,
// in the byte order of the wire (registers high byte first). Where the built-in answers do
// not fit a model, set `history` or `custom`; everything else stays data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How a recorder answers the identity query (function 0x41).
enum class IdentityForm : uint8_t {
    Ascii,  // in ASCII framing, any count of bytes; the RTU queries get no answer
    Rtu10,  // in RTU framing with 10 bytes
    Rtu8,   // in RTU framing with 8 bytes
};

// One request as the simulator received it.
struct SimRequest {
    bool ascii = false;
    uint8_t station = 0;
    uint8_t function = 0;
    std::vector<uint8_t> data;  // the bytes after the function, without the check
    std::vector<uint8_t> raw;   // the frame as it came over the line
};

class CRecorderProfile {
  public:
    // The bytes of a reply between the function and the check (count byte included); an
    // empty result means the recorder stays silent.
    using Answer = std::function<std::vector<uint8_t>(const CRecorderProfile&, const SimRequest&)>;

    std::string name;
    std::string description;
    uint8_t station = 8;
    IdentityForm identityForm = IdentityForm::Rtu10;
    std::string identity;           // the model code; RTU forms are cut or zero-padded
    std::vector<uint8_t> holding;   // function 3 in RTU framing, 2 bytes a register
    std::vector<uint8_t> input;     // function 4, 2 bytes a register
    std::vector<uint8_t> memory;    // function 0x16, function 3 in ASCII framing, 0x13 blocks
    std::vector<uint8_t> timeInfo;  // function 0x14: the reply between function and CRC
    // Function 0x13 history requests (10- and 12-byte frames). Unset: records are taken
    // from the start of memory (see DefaultHistory).
    Answer history;
    // Asked first for every request; a non-empty result is the answer.
    Answer custom;

    // The history answer of a recorder without a model-specific one: by record time
    // (parameter 1 records of 8 bytes) a zero byte, the count and the records; by calendar
    // time the 8 request bytes and parameter 1 x parameter 2 x 2 bytes of records.
    static std::vector<uint8_t> DefaultHistory(const CRecorderProfile& profile,
                                               const SimRequest& request);
    // A byte image whose byte i is (i x 7 + seed) modulo 256: easy to check, never constant.
    static std::vector<uint8_t> PatternImage(size_t size, uint8_t seed);
};
