#pragma once
// The two value labels (reference lines) a data file carries across its chart.
#include <string>
#include <string_view>

#include "datafile/CQFile.h"

struct ValueLabel {
    int shown = 0;
    float value = 0.0f;
    std::string name;  // stored bytes
};

// Bytes a value-label name may hold: its field is 11 bytes with the terminating zero.
constexpr size_t kValueLabelNameBytes = 10;

ValueLabel GetValueLabel(const CQFile& file, int k);
// False when the stored name is longer than kValueLabelNameBytes or the value not finite.
bool IsValueLabelValid(const ValueLabel& label);
// Writes label k (0 or 1) into the file's header fields; the caller saves with WriteHeader.
void SetValueLabel(CQFile& file, int k, const ValueLabel& label);
