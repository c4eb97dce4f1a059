/*
 * Blocks SIGINT and SIGTERM in the calling thread; threads created afterwards inherit that.
 */
#include "recsim/StopSignals.h"

#include <pthread.h>

sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}
