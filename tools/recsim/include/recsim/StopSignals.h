#pragma once
// The simulator programs run until interrupted: SIGINT and SIGTERM are blocked in every
// thread (so the server thread never sees them) and waited for by the main thread.
#include <signal.h>

// Blocks SIGINT and SIGTERM for the calling thread and the threads it starts afterwards;
// the set to wait on with sigwait or sigtimedwait.
sigset_t BlockStopSignals();
