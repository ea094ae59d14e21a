// egyptian-batch: the problem on the command line, the results for scripts.
#include <cstdio>

#include "batch/batch_run.h"
#include "batch/piece_farm.h"
#include "batch/request.h"
#include "batch/stop_signals.h"

int main(int argc, char** argv) {
  StartRanks(&argc, &argv);
  // Rank 0 speaks for the job: the others' help, version and usage faults
  // would only repeat its own.
  if (OwnRank() != 0 &&
      (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)) {
    return 3;
  }
  const ParsedCommandLine parsed = ParseBatchCommandLine(argc, argv);
  if (parsed.exitStatus) {
    EndRanks();
    return *parsed.exitStatus;
  }
  CatchStopSignals();
  const int status = RunBatch(parsed.request);
  EndRanks();
  return status;
}
