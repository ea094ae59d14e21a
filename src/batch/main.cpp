// egyptian-batch: the problem on the command line, the results for scripts.
#include "batch/batch_run.h"
#include "batch/request.h"
#include "batch/stop_signals.h"

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseBatchCommandLine(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  CatchStopSignals();
  return RunBatch(parsed.request);
}
