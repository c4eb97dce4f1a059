#pragma once
// The recorder livesim plays: a driver model's standard content whose channel values move
// along slow waves and whose totals count up, one step at a time.
#include <string>

#include "recsim/DriverProfiles.h"

// The standard content of the plug-in's model with at most 14 channels, its linear channels
// measuring 0 to 1000 and its logarithmic ones five or six decades; empty for a plug-in
// without a recorder.
SimRecorderContent LiveRecorderContent(const std::string& plugin);

// The content at step n: channel c on a wave of its own period around the middle of its
// measuring range, in the plug-in's value encoding, its total grown by c + 1.
void MoveLiveRecorder(const std::string& plugin, int step, SimRecorderContent* content);
