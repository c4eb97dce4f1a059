#pragma once
// The five register maps (read modes 0 to 4) of the meters the station-polling plug-in reads,
// and how a meter's identity picks one.
#include <cstddef>
#include <cstdint>

inline constexpr int kUnknownReadMode = -1;

// The mode a stored value stands for: its low byte.
int NormalisedReadMode(int32_t mode);
bool IsKnownReadMode(int mode);
// From the 10-byte identity text of the RTU identity answer (the model code): seventh
// character '3' gives 1, or 3 when the fourth is '7'; '7' gives 2, or 4; else unknown.
int ReadModeFromIdentity(const uint8_t* identity, size_t length);
uint16_t InstantValuesRegister(int mode);
uint16_t TotalsRegister(int mode, int first);
size_t TotalBytes(int mode);
// One channel's total from its wire bytes: a single float (mode 0), an unsigned 32-bit count
// of tenths (modes 1, 3) or a signed 64-bit count of hundredths (modes 2, 4).
double TotalFromWire(int mode, const uint8_t* bytes);
