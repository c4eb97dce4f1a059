#pragma once
// The recorder models the simulator knows, by name (see CRecorderProfile.h to add one).
#include <string>
#include <vector>

#include "recsim/CRecorderProfile.h"

std::vector<std::string> RecorderProfileNames();
// False when no model has the name.
bool FindRecorderProfile(const std::string& name, CRecorderProfile* profile);
