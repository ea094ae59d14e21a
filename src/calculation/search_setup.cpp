// The search's set-up and options from the calculation state and the
// environment: the search itself reads neither.
#ifdef __linux__
#include <sched.h>
#endif

#include <cstdlib>
#include <thread>

#include "calculation/calculation.h"
#include "dialogue/console.h"
#include "dialogue/status_line.h"
#include "dialogue/terminal.h"

namespace {

// EGYPTIAN_THREADS when it is a whole number from 1 to kMaxThreads; 0 otherwise.
int ThreadCountFromEnvironment() {
  const char* text = std::getenv("EGYPTIAN_THREADS");
  if (text == nullptr || *text == '\0') return 0;
  int count = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    count = count * 10 + (*c - '0');
    if (count > kMaxThreads) return 0;
  }
  return count;
}

// The cores this process may run on: those of its affinity mask, since a
// launcher (mpirun, srun, taskset) may have bound it to a few; else the
// machine's.
unsigned AvailableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&cores));
  }
#endif
  return std::thread::hardware_concurrency();
}

// The caller of the search writes out held output and keeps the status line
// alive while it waits for the threads.
void WaitForSearch(void* /*context*/) { Pulse(); }

}  // namespace

int SearchThreadCount() {
  const int fromEnvironment = ThreadCountFromEnvironment();
  if (fromEnvironment > 0) return fromEnvironment;
  const unsigned cores = AvailableCores();
  return cores == 0 ? 1 : static_cast<int>(cores < kMaxThreads ? cores : kMaxThreads);
}

void AddSearchStatus(StatusFields& fields, int n, const SolutionSource* search, const std::string& count,
                     const std::string& share) {
  fields.push_back({kStatusEssential, "n = " + StatusNumber(n)});
  if (!share.empty()) fields.push_back({kStatusEssential, share});
  const SolutionSource::Hold hold = search != nullptr ? search->Holdup() : SolutionSource::Hold::kNone;
  if (hold == SolutionSource::Hold::kFactoringQ) fields.push_back({kStatusEssential, "factoring Q"});
  if (hold == SolutionSource::Hold::kQUnfactored)
    fields.push_back({kStatusDetail, "Q not factored: values tried one by one"});
  static NTL::ZZ firstUnknown;
  if (search != nullptr && search->FirstUnknown(firstUnknown)) {
    fields.push_back({kStatusDetail, "x1 = " + StatusNumber(firstUnknown)});
  }
  fields.push_back({kStatusProgress, count});
}

EngineOptions SearchOptions() {
  EngineOptions options;
  options.threads = SearchThreadCount();
  options.stopRequested = StopRequested;
  options.wait = WaitForSearch;
  return options;
}
