/*
 * Writes the message to standard error; a null text prints as empty.
 */
#include "DriverMessage.h"

#include <cstdio>

int32_t ShowDriverMessage(const char* text) {
    std::fprintf(stderr, "Caption: %s\n", text != nullptr ? text : "");
    return 1;
}
