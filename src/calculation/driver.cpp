// Minimal-length driver: tries n from its lowest admissible value upwards and
// lists every solution of the first n that has any.
#include <memory>
#include <string>

#include "calculation/calculation.h"
#include "calculation/progress.h"
#include "dialogue/answer_reader.h"
#include "dialogue/catalog.h"
#include "dialogue/console.h"
#include "dialogue/status_line.h"
#include "dialogue/terminal.h"
#include "report/report.h"
#include "search/engine.h"

namespace {

using NTL::ZZ;

// The tests of each n, with the sums they carry from one n to the next, and
// the problem they test (set when the driver starts).
LengthTests lengthTests;
ProblemConstraints problem;

std::unique_ptr<SolutionSource> MakeEnumeration(const SearchSetup& setup, const EngineOptions& options) {
  return std::make_unique<Enumeration>(setup, options);
}

SourceMaker makeSource = MakeEnumeration;

// The search of the current n while it runs: the status line reads it, and
// an exit from a prompt inside it (end of input, a closed output) stops its
// threads first.
// Its progress, at a terminal, is estimated beside it.
std::unique_ptr<SolutionSource>* activeSearch = nullptr;
std::unique_ptr<SearchProgress>* activeProgress = nullptr;

void EndActiveSearch() {
  if (activeProgress != nullptr) activeProgress->reset();
  if (activeSearch != nullptr) activeSearch->reset();
}

class ActiveSearch {
 public:
  ActiveSearch(std::unique_ptr<SolutionSource>& search, std::unique_ptr<SearchProgress>& progress) {
    activeSearch = &search;
    activeProgress = &progress;
    SetExitHook(EndActiveSearch);
  }
  ~ActiveSearch() {
    SetExitHook(nullptr);
    activeSearch = nullptr;
    activeProgress = nullptr;
  }
  ActiveSearch(const ActiveSearch&) = delete;
  ActiveSearch& operator=(const ActiveSearch&) = delete;
};

// The paging answer -1, tested before every step: without the temporary
// that NTL's comparison with a machine integer builds.
bool IsStopAnswer(const ZZ& pageSize) { return NTL::sign(pageSize) < 0 && NTL::NumBits(pageSize) == 1; }

// Sets the search fields of a new n. False when n has passed its upper bound.
bool PrepareUnknownCount() {
  CalculationState& s = state;
  // The next n must fit a 32-bit signed integer and the vectors the memory we allow.
  const bool beyondLimits = s.unknownCount >= kMaxUnknowns;
  if (!beyondLimits) {
    s.unknownCount += 1;
    s.nLow += 1;
  }
  const int n = s.unknownCount;
  s.smallestFirst = s.step;
  s.largestLast = 0;
  s.pageCounter = 0;
  s.strideCounter = 0;
  s.savedSolution.SetLength(n + 1);
  for (int i = 0; i <= n; ++i) s.savedSolution[i] = 0;
  s.level = 0;
  rejectZero = 0;
  if (beyondLimits) return false;
  LengthRange range;
  range.nHigh = s.nHigh;
  range.nHighFromLast = s.nHighFromLast;
  return !lengthTests.PastLastLength(problem, range, s.nLow, n);
}

// Settles the n without a search where three exact tests can, and prints the
// single solution when P/Q is the largest possible sum.
void SettleUnknownCount() {
  CalculationState& s = state;
  const int n = s.unknownCount;
  s.pageCounter = 0;

  const LengthVerdict verdict = lengthTests.Settle(problem, n);
  if (verdict != LengthVerdict::kSearch) s.level = -1;
  if (verdict == LengthVerdict::kSingle) {
    const ZZ lastTerm = lengthTests.ProgressionTerm(n);
    WriteText(Message(MsgItTakes));
    WriteNumber(static_cast<long long>(n));
    WriteText(Message(MsgFractionsAtMinimum));
    WriteText(Message(MsgSingleSolution));
    WriteText("\n \t \t \t ");
    WriteNumber(1LL);
    WriteText("  :     ");
    for (int i = 1; i <= n; ++i) {
      WriteNumber(lengthTests.ProgressionTerm(i));
      WriteText("\t \t");
    }
    EndLine();
    EndLine();
    s.solutionCount = 1;
    s.smallestFirst = lengthTests.ProgressionTerm(1);
    s.largestLast = lastTerm;
    s.level = -1;
  }
}

// The figures of the status line: n, the x1 being tried and the solutions so far.
void WriteStatusFigures(StatusFields& fields) {
  const CalculationState& s = state;
  const SolutionSource* search = activeSearch != nullptr ? activeSearch->get() : nullptr;
  SearchProgress* progress = activeProgress != nullptr ? activeProgress->get() : nullptr;
  std::string share;
  static SearchPosition position;
  double done = 0;
  if (search != nullptr && progress != nullptr) {
    progress->Locate(*search, s.solutionCount, position);
    if (progress->Share(position, s.solutionCount, done)) share = std::to_string(static_cast<int>(done * 100)) + " %";
  }
  AddSearchStatus(fields, s.unknownCount, search, StatusNumber(s.solutionCount) + " solutions", share);
}

// The stride of the every-K mode (the paging answer -K, K > 1), 0 otherwise.
std::uint64_t EveryKStride(const ZZ& pageSize) {
  if (NTL::sign(pageSize) >= 0 || IsStopAnswer(pageSize)) return 0;
  return static_cast<std::uint64_t>(PagingCount(pageSize));
}

// Lists the solutions of the current n, one group at a time from the search,
// each recorded (and paged) between two reads. False when the paging answer
// -1 or a Ctrl-C ended the calculation: the -1 is tested before each read, so
// that given at the prompt of the solution that also ends the search it lets
// the calculation close with its summary.
bool SearchUnknownCount(const std::shared_ptr<RootFactoring>& root) {
  CalculationState& s = state;
  const SearchSetup setup = SearchSetupFor(problem, s.unknownCount, root);
  const EngineOptions options = SearchOptions();
  std::unique_ptr<SolutionSource> search = makeSource(setup, options);
  // How far it is, only where a status line shows it.
  std::unique_ptr<SearchProgress> progress;
  if (StatusLineEnabled()) progress = std::make_unique<SearchProgress>(setup);
  const ActiveSearch active(search, progress);
  StartRecording();
  bool sendingRuns = false;
  for (;;) {
    if (IsStopAnswer(s.pageSize) || StopRequested()) return false;
    // The every-K mode, which no prompt can change any more, takes runs.
    if (!sendingRuns) {
      const std::uint64_t limit = RunLimitFor(EveryKStride(s.pageSize));
      if (limit != 0) {
        search->SendRuns(limit);
        sendingRuns = true;
      }
    }
    if (!search->Next()) break;
    RecordSolution(*search);
    if (search->Current().endsSearch()) break;
  }
  // A Ctrl-C ends the calculation as the answer -1 does, even when it made
  // the search end early.
  if (StopRequested()) return false;
  FinishRecording(search->Current());
  s.level = -1;
  return true;
}

}  // namespace

void UseSolutionSource(SourceMaker maker) { makeSource = maker; }

void RunDriver() {
  CalculationState& s = state;
  lengthTests.Reset();
  problem = InForce();
  ClearStopRequest();
  StartStatusLine(WriteStatusFigures);
  const auto root = std::make_shared<RootFactoring>();  // q's factorisation, for every n
  while (s.solutionCount == 0) {
    if (!PrepareUnknownCount()) {
      WriteText(Message(MsgNoSolutionForN));
      return;
    }
    SettleUnknownCount();
    if (s.level >= 0 && !SearchUnknownCount(root)) return;
    if (NTL::sign(s.pageSize) < 0 && !IsStopAnswer(s.pageSize) && s.solutionCount != 0) {
      PrintSolutionLine(s.solutionCount, "  :      ", s.savedSolution);
      EndLine();
    }
  }
  PrintSummary();
  EndLine();
  WriteText(Message(MsgEndOfCalculation));
  EndLine();
  WriteText(Message(MsgCredit));
  EndLine();
  EndLine();
}
