// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// The search engine's interface: every solution of one n (or of one subtree
// of its tree), in strictly decreasing lexicographic order of (x1, ..., xn),
// pulled by the caller one group at a time. The engine prints nothing, reads
// no answer and no environment and keeps no global state: the thread count, a
// stop request and a way to wait politely come from the caller
// (EngineOptions), and everything lives in the objects the caller creates.
//
//   SearchSetup setup;  ... the problem ...;  CompleteSetup(setup);
//   Enumeration search(setup, options);
//   while (search.Next()) use(search.Current());
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

#include "search/backtrack_verdict.h"
#include "search/events.h"
#include "search/parallel.h"
#include "search/run_replay.h"
#include "search/setup.h"
#include "search/solution.h"

using EngineOptions = PoolOptions;

// What a caller of the search sees: a source of solutions in enumeration
// order. The program's driver reads the engine's Enumeration through it; the
// tests' step-by-step search is another source.
class SolutionSource {
 public:
  virtual ~SolutionSource() = default;
  // Reads on to the next group (one solution, or a run once SendRuns is in
  // force); false when none is left or the caller's stop request came. After
  // false, Current() still shows the last group handed out.
  virtual bool Next() = 0;
  virtual const SolutionView& Current() const = 0;
  // Makes the index-th solution (from 1) of the current run the one that
  // Current() shows; index = count() gives the run's last back.
  virtual void SelectInRun(std::int64_t index) = 0;
  // From now on the groups may be runs of at most about `limit` solutions.
  virtual void SendRuns(std::uint64_t limit) = 0;
  // Ends the search before its end; Next() then returns false.
  virtual void Stop() = 0;
  // x1 where the search stands, for a display: false when it has none.
  virtual bool FirstUnknown(NTL::ZZ& value) const = 0;
  // What slows the search down, for a display: the factoring of q under way,
  // or q beyond the factoring's reach (values then tried one by one).
  enum class Hold { kNone, kFactoringQ, kQUnfactored };
  virtual Hold Holdup() const = 0;
};

// A piece of one n's search: the solutions under the prefix x[1..level], or
// only the completion from the level bound of that prefix (which comes
// before its children), or only the children high, high - step, ..., low of
// the prefix (values its level bound admits).
struct Subtree {
  std::vector<NTL::ZZ> prefix;  // x[1..level]
  bool completionOnly = false;
  NTL::ZZ high, low;  // high > 0: only these children
  bool ChildrenOnly() const { return !NTL::IsZero(high); }
};

// The pieces of the tree at `depth` (taken between 0 and n-3) in the order
// of the walk: their solutions, enumerated one piece after another, are
// those of the whole tree in the same order.
void ListSubtrees(const SearchSetup& setup, int depth, std::vector<Subtree>& out);
// `piece` split in at most about `parts` pieces (parts >= 2) in walk order: a
// prefix into its completion and its children, each a prefix (when they are
// at most `parts` and above the pair nodes) or in runs of consecutive
// children; a run into shorter runs, a run of one child into that child's
// prefix. `piece` itself when it cannot be split (a completion, a pair node).
void SplitPiece(const SearchSetup& setup, const Subtree& piece, std::size_t parts, std::vector<Subtree>& out);
// A rough, deterministic measure of the work under `piece`, for sharing a
// tree out: Knuth's estimate of its nodes along the one path that takes the
// lowest value at each level (the largest subtree), so that it errs high, and
// most where the tree is deepest; for a run of children, the mean of a few of
// them (the lowest among them) times their number.
double PieceWeight(const SearchSetup& setup, const Subtree& piece);

// The longest runs worth sending when one solution in `stride` is printed: a
// run holding a printed solution is walked again to find it, so with runs of
// at most stride/16 solutions at most about one in 16 is walked twice; below
// a stride of 256 runs gain too little (0: none).
std::uint64_t RunLimitFor(std::uint64_t stride);

class Enumeration final : public SolutionSource {
 public:
  // The whole tree of setup.n, or one piece of it.
  Enumeration(const SearchSetup& setup, const EngineOptions& options);
  Enumeration(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options);
  // Stops the walk and joins the threads.
  ~Enumeration() override;
  // From now on, `piece` of the same tree: the threads and their storage
  // are kept, which for many small pieces costs far less than a new
  // Enumeration each.
  void Restart(const Subtree& piece);

  bool Next() override;
  const SolutionView& Current() const override { return solution_; }
  void SelectInRun(std::int64_t index) override;
  void SendRuns(std::uint64_t limit) override { pool_.SendRuns(limit); }
  void Stop() override;
  bool FirstUnknown(NTL::ZZ& value) const override;
  Hold Holdup() const override;

 private:
  void Begin(const Task& task);
  void Judge();

  SearchSetup setup_;
  SearchPool pool_;
  CurrentSolution solution_;
  BacktrackVerdict verdict_;
  RunReplay replay_;
  Chunk* chunk_ = nullptr;  // being read, from position_ on
  std::size_t position_ = 0;
  bool wholeTree_ = true;  // the end-of-search verdict means something
};
