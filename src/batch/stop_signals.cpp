/*
 * Remembers the number of the last SIGINT or SIGTERM caught, which StopSignalled and StopStatus
 * read.
 */
#include "batch/stop_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void OnStopSignal(int signal) { caught = signal; }

}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopSignalled() { return caught != 0; }

// SIGINT, signal 2, gives 130.
int StopStatus() { return caught == 0 ? 0 : 128 + caught; }
