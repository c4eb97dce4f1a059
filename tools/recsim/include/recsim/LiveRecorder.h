#pragma once
// The recorder livesim plays: a driver model's standard content whose channel values move
// along slow waves and whose totals count up, one step at a time.
#include <string>

#include "recsim/DriverProfiles.h"

// The standard content of the plug-in's model with at most 14 channels; empty for a plug-in
// without a recorder.
SimRecorderContent LiveRecorderContent(const std::string& plugin);

// The content at step n: channel c on a wave of its own period around the middle of its
// measuring range, its total grown by c + 1.
void MoveLiveRecorder(int step, SimRecorderContent* content);
