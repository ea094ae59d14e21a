// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// The solution that a source of solutions (search/engine.h) hands out, seen
// without being written out whole as big integers: x[1..n] is a prefix
// x[1..prefixLength] of big integers, shared by many consecutive solutions,
// followed by a tail of at most three words (x[n-2] and the pair x[n-1],
// x[n]), or of big values, or by a completion from a level bound
// (x[L+1..n] all equal, or first, first + step, ...).
//
// A group is one solution, or a run of `count` consecutive ones (the
// every-K mode, search/events.h) of which the view shows the last, unless
// the source was asked to select another (SolutionSource::SelectInRun).
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cstdint>
#include <vector>

#include "search/events.h"
#include "search/words/words.h"

// A value of a solution: a word, or a big integer that the view holds.
struct ValueRef {
  bool isWord;
  u128 word;
  const NTL::ZZ* big;
};

class SolutionView {
 public:
  int n() const { return n_; }
  // How many solutions the group holds: 1, or the length of a run.
  std::int64_t count() const { return count_; }
  // The backtracking move after this solution (the last of a run) ends the
  // search: no x[i] can be lowered any more.
  bool endsSearch() const { return endsSearch_; }
  // x[L+1..n] come from the level bound of level L = prefixLength().
  bool isCompletion() const { return kind_ == Kind::kCompletion; }

  // x[1..prefixLength()] are PrefixValue(1..); prefixStamp() changes whenever
  // any of them, or their number, may have changed.
  int prefixLength() const { return prefixLength_; }
  std::uint64_t prefixStamp() const { return prefixStamp_; }
  const NTL::ZZ& PrefixValue(int i) const { return values_[static_cast<std::size_t>(i)]; }

  // x[i], 1 <= i <= n. A big value of a completion lives in the view until
  // the next call.
  ValueRef Value(int i) const;
  ValueRef First() const;
  // x[n], or for a run the largest x[n] among its solutions.
  ValueRef LargestLast() const;

  // x[1..n] into out[1..n] (out has at least n + 1 entries).
  void CopyTo(NTL::Vec<NTL::ZZ>& out) const;

 protected:
  enum class Kind : std::uint8_t { kPair, kCompletion, kWhole };

  static ValueRef Word(u128 word) { return {true, word, nullptr}; }
  static ValueRef Big(const NTL::ZZ& big) { return {false, 0, &big}; }
  ValueRef PairValue(int i) const;
  void CompletionValue(int i, NTL::ZZ& out) const;

  // The words first, then the rest by size.
  u128 node_ = 0, pairX_ = 0, pairY_ = 0;  // x[n-2], x[n-1], x[n] of a pair in words
  u128 firstWord_ = 0;                     // x[1] of the prefix, when firstFits_
  RunSummary run_{};                       // the run, while inRun_
  std::vector<NTL::ZZ> values_;            // 1..n: the prefix, then big tail values
  NTL::ZZ completionFirst_;
  mutable NTL::ZZ scratch_;
  std::int64_t count_ = 1;
  std::uint64_t prefixStamp_ = 0;
  int n_ = 0;
  int prefixLength_ = 0;
  int completionLevel_ = 0;  // L of a completion
  int type_ = 2, step_ = 1;
  Kind kind_ = Kind::kPair;
  bool nodeBig_ = false, pairBig_ = false;
  bool firstFits_ = false;
  bool inRun_ = false;
  bool endsSearch_ = false;
};

// The view as its source writes it. Every setter is the one place that knows
// what its change invalidates: it moves prefixStamp and lowers changedFrom
// (the lowest i whose x[i] may have changed since TakeChangedFrom).
class CurrentSolution final : public SolutionView {
 public:
  // A new search of n unknowns, type 1 or 2, admissible values `step` apart.
  void Start(int n, int type, int step);

  void SetPrefix(const NTL::ZZ* values, int count);
  void SetNode(u128 node);
  void SetBigNode(const NTL::ZZ& node);
  void SetPair(u128 x, u128 y);
  void SetBigPair(const NTL::ZZ& x, const NTL::ZZ& y);
  // x[level+1..n] from `first`: the prefix beyond `level` is written over.
  void SetCompletion(int level, const NTL::ZZ& first);
  // The run's last solution becomes the current one; count() is the run's.
  void SetRun(const RunSummary& run);
  // Within the current run, the solution x[n-2] = node, (x, y).
  void SelectInRun(u128 node, u128 x, u128 y);
  // The whole solution x[1..n] (x[0] unused), as a prefix.
  void SetWhole(const NTL::Vec<NTL::ZZ>& x);
  void SetEndsSearch(bool ends) { endsSearch_ = ends; }

  // Reads one event of a task's stream (search/events.h): true when it
  // completes a group, which is then the current one.
  bool Read(const Chunk& chunk, const Event& event);

  // Writes x[prefixLength+1..n] into the big values, so that BigValue(1..n)
  // holds the whole solution until the next change.
  void Materialize();
  const NTL::ZZ& BigValue(int i) const { return values_[static_cast<std::size_t>(i)]; }
  const RunSummary& run() const { return run_; }

  // The lowest i whose x[i] may have changed since the last call (n + 1 when
  // none); the count starts again from here.
  int TakeChangedFrom();

 private:
  void Changed(int from) {
    if (from < changedFrom_) changedFrom_ = from;
  }
  void NewPrefixLength(int length);

  int changedFrom_ = 1;
};
