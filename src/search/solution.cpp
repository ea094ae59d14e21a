/*
 * Keeps the solution being read in the forms its events carry. x[1..prefixLength_] are big
 * integers in values_. After them comes a node and a pair (words, or big values in
 * values_[n-2..n]), a completion whose values follow from its first, or a whole vector. Value
 * builds any x[i] on demand, Read applies one event, and TakeChangedFrom hands on changedFrom_ and
 * resets it.
 */
#include "search/solution.h"

#include "search/zz_words.h"

using NTL::ZZ;

// --- Reading ------------------------------------------------------------------

ValueRef SolutionView::PairValue(int i) const {
  // Only the last three indices come here: n and n-1 give the pair, any other index the node
  // x[n-2], each as a word or from values_ when big.
  if (i == n_) return pairBig_ ? Big(values_[static_cast<std::size_t>(n_)]) : Word(pairY_);
  if (i == n_ - 1) return pairBig_ ? Big(values_[static_cast<std::size_t>(n_ - 1)]) : Word(pairX_);
  return nodeBig_ ? Big(values_[static_cast<std::size_t>(n_ - 2)]) : Word(node_);
}

void SolutionView::CompletionValue(int i, ZZ& out) const {
  out = completionFirst_;
  // Type 2 values climb by step from the first: level 3, first 10, step 2 give x[4] = 10, x[5] =
  // 12, x[6] = 14; type 1 repeats the first.
  if (type_ == 2) out += static_cast<long>(i - completionLevel_ - 1) * step_;
}

ValueRef SolutionView::Value(int i) const {
  if (i <= prefixLength_) return Big(values_[static_cast<std::size_t>(i)]);
  if (kind_ == Kind::kPair) return PairValue(i);
  CompletionValue(i, scratch_);
  return Big(scratch_);
}

ValueRef SolutionView::First() const {
  if (prefixLength_ >= 1) return firstFits_ ? Word(firstWord_) : Big(values_[1]);
  return Value(1);
}

ValueRef SolutionView::LargestLast() const {
  // Within a run this is the largest y of the whole run, not that of the solution shown.
  if (inRun_) return Word(run_.largestY);
  return Value(n_);
}

void SolutionView::CopyTo(NTL::Vec<ZZ>& out) const {
  for (int i = 1; i <= n_; ++i) {
    const ValueRef value = Value(i);
    if (value.isWord) {
      SetZZ(out[i], value.word);
    } else {
      out[i] = *value.big;
    }
  }
}

// --- Writing ------------------------------------------------------------------

void CurrentSolution::Start(int n, int type, int step) {
  n_ = n;
  type_ = type;
  step_ = step;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  // values_ only grows, so its big integers are reused across solutions.
  if (values_.size() < size) values_.resize(size);
  kind_ = Kind::kPair;
  count_ = 1;
  inRun_ = false;
  nodeBig_ = pairBig_ = false;
  endsSearch_ = false;
  NewPrefixLength(0);
  changedFrom_ = 1;
}

void CurrentSolution::NewPrefixLength(int length) {
  prefixLength_ = length;
  // The stamp moves on with every prefix change, even one that keeps the length.
  ++prefixStamp_;
  firstFits_ = length >= 1 && FitsU128(values_[1]);
  if (firstFits_) firstWord_ = ToU128(values_[1]);
}

void CurrentSolution::SetPrefix(const ZZ* values, int count) {
  for (int i = 0; i < count; ++i) values_[static_cast<std::size_t>(i) + 1] = values[i];
  NewPrefixLength(count);
  Changed(1);
}

void CurrentSolution::SetNode(u128 node) {
  // A change is recorded only when the node differs or was big: the same word node again leaves
  // the changed index alone.
  if (nodeBig_ || node_ != node) Changed(n_ - 2);
  nodeBig_ = false;
  node_ = node;
}

void CurrentSolution::SetBigNode(const ZZ& node) {
  values_[static_cast<std::size_t>(n_ - 2)] = node;
  nodeBig_ = true;
  Changed(n_ - 2);
}

void CurrentSolution::SetPair(u128 x, u128 y) {
  kind_ = Kind::kPair;
  count_ = 1;
  inRun_ = false;
  pairBig_ = false;
  pairX_ = x;
  pairY_ = y;
  Changed(n_ - 1);
}

void CurrentSolution::SetBigPair(const ZZ& x, const ZZ& y) {
  kind_ = Kind::kPair;
  count_ = 1;
  inRun_ = false;
  pairBig_ = true;
  values_[static_cast<std::size_t>(n_ - 1)] = x;
  values_[static_cast<std::size_t>(n_)] = y;
  Changed(n_ - 1);
}

void CurrentSolution::SetCompletion(int level, const ZZ& first) {
  kind_ = Kind::kCompletion;
  count_ = 1;
  inRun_ = false;
  completionLevel_ = level;
  completionFirst_ = first;
  // Values after the completion's level come from it, so a longer prefix is cut back to that
  // level.
  if (prefixLength_ > level) NewPrefixLength(level);
  Changed(level + 1);
}

void CurrentSolution::SetRun(const RunSummary& run) {
  SetNode(run.lastNode);
  SetPair(run.lastX, run.lastY);
  run_ = run;
  // Set after SetPair, which clears it; the view shows the run's last solution and counts all of
  // the run's solutions.
  inRun_ = true;
  count_ = static_cast<std::int64_t>(run.solutions);
}

// Unlike SetPair, this keeps the run and its count, only pointing at one of its solutions.
void CurrentSolution::SelectInRun(u128 node, u128 x, u128 y) {
  SetNode(node);
  pairX_ = x;
  pairY_ = y;
  Changed(n_ - 1);
}

void CurrentSolution::SetWhole(const NTL::Vec<ZZ>& x) {
  kind_ = Kind::kWhole;
  count_ = 1;
  inRun_ = false;
  for (int i = 1; i <= n_; ++i) values_[static_cast<std::size_t>(i)] = x[i];
  NewPrefixLength(n_);
  Changed(1);
}

bool CurrentSolution::Read(const Chunk& chunk, const Event& event) {
  // Only the events with big values index the pool: a run's index is its
  // entry in `runs`, and the pool may then be empty.
  const auto values = [&chunk, &event] { return chunk.pool.data() + event.index; };
  // Returns true when the event ends a solution (a pair, a completion or a run), and false when it
  // only sets a prefix or a node.
  switch (event.kind) {
    case EventKind::kPrefix: SetPrefix(values(), event.count); return false;
    case EventKind::kNode:
      if (event.wide) {
        SetBigNode(values()[0]);
      } else {
        SetNode(event.first);
      }
      return false;
    case EventKind::kPair:
      if (event.wide) {
        SetBigPair(values()[0], values()[1]);
      } else {
        SetPair(event.first, event.second);
      }
      return true;
    case EventKind::kCompletion: SetCompletion(event.count, values()[0]); return true;
    case EventKind::kRun: SetRun(chunk.runs[event.index]); return true;
  }
  return false;
}

void CurrentSolution::Materialize() {
  // Writes the values after the prefix into values_ so that all n can be read from there; big pair
  // and node values are already in place.
  for (int i = prefixLength_ + 1; i <= n_; ++i) {
    ZZ& target = values_[static_cast<std::size_t>(i)];
    if (kind_ == Kind::kCompletion) {
      CompletionValue(i, target);
      continue;
    }
    const ValueRef value = PairValue(i);
    if (value.isWord) SetZZ(target, value.word);
  }
}

int CurrentSolution::TakeChangedFrom() {
  const int from = changedFrom_;
  changedFrom_ = n_ + 1;
  return from;
}
