/*
 * Looks for a register or unregister switch in the arguments, ignoring case and any dashes,
 * slashes or spaces around it; the first match wins, and other words are skipped.
 */
#include "opcserver/ServerSwitch.h"

#include <strings.h>

ServerSwitch ParseServerSwitch(const std::vector<std::string>& arguments) {
    constexpr const char* kSeparators = "-/ ";
    for (const std::string& argument : arguments) {
        size_t start = argument.find_first_not_of(kSeparators);
        while (start != std::string::npos) {
            const size_t end = argument.find_first_of(kSeparators, start);
            // At the last word end is npos: substr takes the rest, and the next search ends the
            // loop.
            const std::string token = argument.substr(start, end - start);
            if (strcasecmp(token.c_str(), "UnregServer") == 0)
                return ServerSwitch::Unregister;
            if (strcasecmp(token.c_str(), "RegServer") == 0)
                return ServerSwitch::Register;
            start = argument.find_first_not_of(kSeparators, end);
        }
    }
    return ServerSwitch::None;
}
