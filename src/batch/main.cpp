// egyptian-batch: the problem on the command line, the results for scripts.
#include "batch/batch_run.h"
#include "batch/piece_farm.h"
#include "batch/request.h"
#include "batch/stop_signals.h"

int main(int argc, char** argv) {
  StartRanks(&argc, &argv);
  const ParsedCommandLine parsed = ParseBatchCommandLine(argc, argv);
  // Only rank 0 speaks: the others' help, version or usage fault is its.
  if (parsed.exitStatus) {
    EndRanks();
    return *parsed.exitStatus;
  }
  CatchStopSignals();
  const int status = RunBatch(parsed.request);
  EndRanks();
  return status;
}
