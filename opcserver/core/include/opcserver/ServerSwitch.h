#pragma once
// The server's command-line switches: "RegServer" and "UnregServer", led by "-" or "/" or
// standing alone, in any letter case; the first one on the line acts.
#include <string>
#include <vector>

enum class ServerSwitch { None, Register, Unregister };

ServerSwitch ParseServerSwitch(const std::vector<std::string>& arguments);
