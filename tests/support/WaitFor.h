#pragma once
// Waiting for another process: the condition is looked at every 20 ms until it holds, for
// at most 15 s.
#include <functional>

bool WaitFor(const std::function<bool()>& condition);
