#pragma once
// The lists of the serial settings dialogs, which item shows a stored value, and what the
// user's choices put into the record. Plain C++; the dialogs only show what these decide.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ComParam.h"

inline constexpr std::array<std::string_view, 4> kPortItems = {"COM1", "COM2", "COM3", "COM4"};
inline constexpr std::array<int, 7> kBaudItems = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
inline constexpr std::array<int, 9> kIntervalItems = {1, 2, 5, 10, 15, 30, 60, 120, 240};
inline constexpr int kParityItemCount = 3;  // none, odd, even

// The reader keeps five characters of a port name; a longer one would come back cut.
inline constexpr size_t kPortNameMax = 5;
// Every frame carries the station in one byte, and no recorder answers at 0 (broadcast).
inline constexpr int kStationLow = 1;
inline constexpr int kStationHigh = 255;

// The first port item that begins with the name (letter case aside), -1 when none does.
int FindPortItem(std::string_view port);
// The first baud item whose text begins with the rate's decimal text, -1 when none does.
int FindBaudItem(int baudrate);
// The interval item equal to the interval, -1 when none is.
int FindIntervalItem(int interval);
// An address a recorder can answer at: kStationLow .. kStationHigh.
bool IsStationAddress(int address);

// What the dialog holds when OK is pressed. Item indexes are -1 when nothing is selected.
struct ComChoice {
    int address = 0;
    std::string port;  // GBK bytes of the port field
    int baudItem = -1;
    std::optional<int> interval;  // typed, or the number of the chosen item; none keeps it
    int parityItem = -1;
};

// Takes the choices into the record. Values the record cannot hold are refused and the
// previous value stays: a baud rate without a selected item, an interval below 1, a parity
// outside none/odd/even. The port name is cut to kPortNameMax bytes.
void ApplyComChoice(const ComChoice& choice, _tagComParam& param);
