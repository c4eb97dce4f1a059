#pragma once
// The two fixed names of the single-instance rule: the lock every instance takes, and the
// local socket on which the running instance listens for the hand-over. Both live in the
// user's runtime folder ($XDG_RUNTIME_DIR, else /tmp) and carry the user id, so every user
// has an instance of their own.
#include <string>

std::string InstanceLockPath();
std::string HandOverSocketPath();
