/*
 * Splits one n's search tree into pieces in walk order, weighs them, and drives an Enumeration
 * that reads the solutions a SearchPool produces. Each piece is described only by its prefix, so
 * RemainderOf rebuilds its remainder from P/Q before ComputeChildRange gives its children.
 * ListSubtrees, SplitPiece and PieceWeight use these to share a tree out. An Enumeration turns the
 * whole tree or a Subtree into a Task, and Begin then restarts the solution view, the verdict and
 * the pool. Next pulls the pool's chunks one after another and hands each chunk back to the pool
 * once it has been read.
 */
#include "search/engine.h"

#include <algorithm>

#include "search/bounds.h"
#include "search/remainder.h"
#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// The remainder after `prefix`, from P/Q.
void RemainderOf(const SearchSetup& setup, const std::vector<ZZ>& prefix, Remainder& out) {
  // Starts from the root's p/q and its factors, then subtracts 1/value for each prefix value in
  // order. No factors of the values are passed in.
  out.a = setup.p;
  out.b = setup.q;
  out.factored = setup.rootFactored;
  out.factors = setup.rootFactors;
  RemainderWork work;
  Remainder child;
  for (const ZZ& value : prefix) {
    SubtractUnit(out, value, nullptr, child, work);
    // SubtractUnit writes into a separate object, so the result is copied back before the next
    // value is subtracted.
    out = child;
  }
}

// The pieces under `prefix` (remainder r) down to `depth`, in walk order.
void ListFrom(const SearchSetup& setup, int depth, std::vector<ZZ>& prefix, const Remainder& r, BoundsWork& work,
              std::vector<Subtree>& out) {
  const int level = static_cast<int>(prefix.size());
  // At `depth` the whole subtree becomes one piece. Above it, the completion is listed before the
  // children because it comes from U, and every other child lies below U.
  if (level == depth) {
    out.push_back({prefix, false, ZZ(), ZZ()});
    return;
  }
  ChildRange range;
  ComputeChildRange(setup, level, level == 0 ? ZZ(0) : prefix.back(), r, range, work);
  if (range.completion) out.push_back({prefix, true, ZZ(), ZZ()});
  Remainder child;
  RemainderWork remainderWork;
  // Children are visited from the highest value down, which keeps the pieces in decreasing
  // lexicographic order.
  for (ZZ v = range.next; v >= range.lowest; v -= setup.step) {
    SubtractUnit(r, v, nullptr, child, remainderWork);
    prefix.push_back(v);
    ListFrom(setup, depth, prefix, child, work, out);
    prefix.pop_back();
  }
}

// Children of a run sampled for its weight.
constexpr long kWeightSamples = 8;

// Knuth's estimate along the path of lowest values from `prefix` (remainder r).
double LowestPathWeight(const SearchSetup& setup, std::vector<ZZ> prefix, Remainder r) {
  BoundsWork work;
  RemainderWork remainderWork;
  ChildRange range;
  Remainder child;
  double weight = 1, product = 1;
  // Sums 1 + c1 + c1*c2 + ... along the lowest path. For example, child counts 3 and then 5 give 1
  // + 3 + 15 = 19. The walk stops at the first node that has no children.
  for (int level = static_cast<int>(prefix.size()); level <= setup.n - 3; ++level) {
    ComputeChildRange(setup, level, level == 0 ? ZZ(0) : prefix.back(), r, range, work);
    if (range.next < range.lowest) break;
    product *= NTL::conv<double>((range.next - range.lowest) / setup.step + 1);
    weight += product;
    SubtractUnit(r, range.lowest, nullptr, child, remainderWork);
    r = child;
    prefix.push_back(range.lowest);
  }
  return weight;
}

// The children high, high - step, ..., low of `prefix` as `parts` runs (or
// fewer), highest first; a run of one child above the pair nodes as its prefix.
void SplitRun(const SearchSetup& setup, const std::vector<ZZ>& prefix, const ZZ& high, const ZZ& low, std::size_t parts,
              std::vector<Subtree>& out) {
  // For example, high 20, low 8, step 4 and parts 3 give count 4 and 3 runs, of lengths 2, 1 and
  // 1: [20, 16], [12] and [8]. Above the pair nodes, [12] and [8] become the prefixes ...12 and
  // ...8.
  const ZZ count = (high - low) / setup.step + 1;
  const ZZ runs = count < NTL::conv<ZZ>(static_cast<long>(parts)) ? count : NTL::conv<ZZ>(static_cast<long>(parts));
  const bool aboveThePairs = static_cast<int>(prefix.size()) < setup.n - 3;
  ZZ top = high;
  for (ZZ i(0); i < runs; ++i) {
    // Run i holds count/runs children, the first count % runs of them one more.
    ZZ length = count / runs;
    if (i < count % runs) ++length;
    const ZZ bottom = top - (length - 1) * setup.step;
    Subtree piece;
    piece.prefix = prefix;
    if (length == 1 && aboveThePairs) {
      piece.prefix.push_back(top);
    } else {
      piece.high = top;
      piece.low = bottom;
    }
    out.push_back(piece);
    top = bottom - setup.step;
  }
}

}  // namespace

double PieceWeight(const SearchSetup& setup, const Subtree& piece) {
  // A completion is a single solution, so it gets weight 1.
  if (piece.completionOnly) return 1;
  Remainder r, child;
  RemainderOf(setup, piece.prefix, r);
  if (!piece.ChildrenOnly()) return LowestPathWeight(setup, piece.prefix, r);
  const ZZ count = (piece.high - piece.low) / setup.step + 1;
  const long samples = count < kWeightSamples ? NTL::conv<long>(count) : kWeightSamples;
  RemainderWork remainderWork;
  std::vector<ZZ> prefix = piece.prefix;
  prefix.emplace_back();
  double sum = 0;
  for (long i = 0; i < samples; ++i) {
    // Evenly spread from the lowest child (the heaviest) upwards.
    const ZZ index = samples == 1 ? ZZ(0) : (count - 1) * i / (samples - 1);
    prefix.back() = piece.low + index * setup.step;
    SubtractUnit(r, prefix.back(), nullptr, child, remainderWork);
    sum += LowestPathWeight(setup, prefix, child);
  }
  return sum / static_cast<double>(samples) * NTL::conv<double>(count);
}

void SplitPiece(const SearchSetup& setup, const Subtree& piece, std::size_t parts, std::vector<Subtree>& out) {
  out.clear();
  const int level = static_cast<int>(piece.prefix.size());
  // Completions, and prefixes that reach the pair nodes, cannot be split further.
  if (piece.completionOnly || level > setup.n - 3) {
    out.push_back(piece);
    return;
  }
  if (piece.ChildrenOnly()) {
    if (piece.high == piece.low && level == setup.n - 3) {
      out.push_back(piece);  // one pair node
    } else {
      SplitRun(setup, piece.prefix, piece.high, piece.low, parts, out);
    }
    return;
  }
  Remainder r;
  RemainderOf(setup, piece.prefix, r);
  BoundsWork work;
  ChildRange range;
  ComputeChildRange(setup, level, level == 0 ? ZZ(0) : piece.prefix.back(), r, range, work);
  if (range.completion) out.push_back({piece.prefix, true, ZZ(), ZZ()});
  if (range.next >= range.lowest) SplitRun(setup, piece.prefix, range.next, range.lowest, parts, out);
}

void ListSubtrees(const SearchSetup& setup, int depth, std::vector<Subtree>& out) {
  out.clear();
  // Depths are clamped to 0..n-3, so the pieces never go below the nodes whose children are pair
  // nodes.
  depth = std::max(0, std::min(depth, setup.n - 3));
  std::vector<ZZ> prefix;
  Remainder root;
  RemainderOf(setup, prefix, root);
  BoundsWork work;
  ListFrom(setup, depth, prefix, root, work, out);
}

std::uint64_t RunLimitFor(std::uint64_t stride) {
  constexpr std::uint64_t kLeastStride = 256;
  constexpr std::uint64_t kRunsPerStride = 16;
  // For example, a stride of 1000 gives runs of at most 62, and a stride of 255 gives 0.
  return stride < kLeastStride ? 0 : stride / kRunsPerStride;
}

Enumeration::Enumeration(const SearchSetup& setup, const EngineOptions& options) : setup_(setup), pool_(options) {
  Task task;
  task.level = 0;
  task.fresh = true;
  RemainderOf(setup_, task.prefix, task.remainder);
  Begin(task);
}

Enumeration::Enumeration(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options)
    : setup_(setup), pool_(options) {
  Restart(piece);
}

void Enumeration::Restart(const Subtree& piece) {
  // The pool and any chunk it still holds are stopped and released before the new task starts on
  // the same threads.
  Stop();
  wholeTree_ = false;
  Task task;
  task.level = static_cast<int>(piece.prefix.size());
  task.fresh = true;
  task.completionOnly = piece.completionOnly;
  task.prefix = piece.prefix;
  RemainderOf(setup_, piece.prefix, task.remainder);
  if (piece.ChildrenOnly()) {
    // A run of children skips the level bound: the pool starts directly at high and goes down to
    // low.
    task.fresh = false;
    task.next = piece.high;
    task.lowest = piece.low;
  }
  Begin(task);
}

Enumeration::~Enumeration() { Stop(); }

void Enumeration::Begin(const Task& task) {
  solution_.Start(setup_.n, setup_.type, setup_.step);
  verdict_.Start(setup_);
  pool_.Start(setup_, task);
}

// The end-of-search verdict only means something for the whole tree. Inside a piece it is always
// false.
void Enumeration::Judge() { solution_.SetEndsSearch(wholeTree_ && verdict_.EndsSearch(solution_)); }

bool Enumeration::Next() {
  for (;;) {
    // An exhausted chunk is handed back before the next one is taken. A null chunk means the walk
    // is over.
    if (chunk_ == nullptr || position_ == chunk_->events.size()) {
      if (chunk_ != nullptr) pool_.ReleaseChunk(chunk_);
      chunk_ = pool_.NextChunk();
      position_ = 0;
      if (chunk_ == nullptr) return false;
      continue;
    }
    if (solution_.Read(*chunk_, chunk_->events[position_++])) {
      Judge();
      return true;
    }
  }
}

void Enumeration::SelectInRun(std::int64_t index) {
  if (solution_.count() == 1) return;
  const RunSummary& run = solution_.run();
  // The run's last solution is stored in the run summary, so only the other solutions need a
  // replay.
  if (index == static_cast<std::int64_t>(run.solutions)) {
    solution_.SelectInRun(run.lastNode, run.lastX, run.lastY);
    return;
  }
  // The replay starts from the remainder left after x[1..n-3] and walks the run to the requested
  // index.
  const Remainder& after = verdict_.RemainderAfter(solution_, setup_.n - 3);
  u128 node = 0, x = 0, y = 0;
  replay_.Find(setup_, &solution_.PrefixValue(1), after, run, index, node, x, y);
  solution_.SelectInRun(node, x, y);
}

void Enumeration::Stop() {
  pool_.Stop();
  if (chunk_ != nullptr) {
    pool_.ReleaseChunk(chunk_);
    chunk_ = nullptr;
  }
  position_ = 0;
}

SolutionSource::Hold Enumeration::Holdup() const {
  // Factoring that is still under way is reported before a root factoring that has failed.
  if (pool_.Factoring()) return Hold::kFactoringQ;
  if (setup_.root && setup_.root->Failed()) return Hold::kQUnfactored;
  return Hold::kNone;
}

bool Enumeration::FirstUnknown(NTL::ZZ& value) const { return pool_.FirstUnknown(value); }
