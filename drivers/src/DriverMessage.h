#pragma once
// The plug-ins' message operation. No host calls it; without a user interface of their own
// the plug-ins write the text, under the caption "Caption", to the standard error stream.
#include <cstdint>

// The result of an OK-only message box: 1.
int32_t ShowDriverMessage(const char* text);
