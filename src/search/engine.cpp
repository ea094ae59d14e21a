#include "search/engine.h"

#include <algorithm>

#include "search/bounds.h"
#include "search/remainder.h"
#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// The remainder after `prefix`, from P/Q.
void RemainderOf(const SearchSetup& setup, const std::vector<ZZ>& prefix, Remainder& out) {
  out.a = setup.p;
  out.b = setup.q;
  out.factored = setup.rootFactored;
  out.factors = setup.rootFactors;
  RemainderWork work;
  Remainder child;
  for (const ZZ& value : prefix) {
    SubtractUnit(out, value, nullptr, child, work);
    out = child;
  }
}

// The pieces under `prefix` (remainder r) down to `depth`, in walk order.
void ListFrom(const SearchSetup& setup, int depth, std::vector<ZZ>& prefix, const Remainder& r, BoundsWork& work,
              std::vector<Subtree>& out) {
  const int level = static_cast<int>(prefix.size());
  if (level == depth) {
    out.push_back({prefix, false});
    return;
  }
  ChildRange range;
  ComputeChildRange(setup, level, level == 0 ? ZZ(0) : prefix.back(), r, range, work);
  if (range.completion) out.push_back({prefix, true});
  Remainder child;
  RemainderWork remainderWork;
  for (ZZ v = range.next; v >= range.lowest; v -= setup.step) {
    SubtractUnit(r, v, nullptr, child, remainderWork);
    prefix.push_back(v);
    ListFrom(setup, depth, prefix, child, work, out);
    prefix.pop_back();
  }
}

}  // namespace

void ListSubtrees(const SearchSetup& setup, int depth, std::vector<Subtree>& out) {
  out.clear();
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
  return stride < kLeastStride ? 0 : stride / kRunsPerStride;
}

Enumeration::Enumeration(const SearchSetup& setup, const EngineOptions& options) : setup_(setup), pool_(options) {
  Task task;
  task.level = 0;
  task.fresh = true;
  task.remainder.a = setup_.p;
  task.remainder.b = setup_.q;
  task.remainder.factored = setup_.rootFactored;
  task.remainder.factors = setup_.rootFactors;
  Begin(task);
}

Enumeration::Enumeration(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options)
    : setup_(setup), pool_(options), wholeTree_(false) {
  Task task;
  task.level = static_cast<int>(piece.prefix.size());
  task.fresh = true;
  task.completionOnly = piece.completionOnly;
  task.prefix = piece.prefix;
  RemainderOf(setup_, piece.prefix, task.remainder);
  Begin(task);
}

Enumeration::~Enumeration() { Stop(); }

void Enumeration::Begin(const Task& task) {
  solution_.Start(setup_.n, setup_.type, setup_.step);
  verdict_.Start(setup_);
  pool_.Start(setup_, task);
}

void Enumeration::Judge() { solution_.SetEndsSearch(wholeTree_ && verdict_.EndsSearch(solution_)); }

bool Enumeration::Next() {
  for (;;) {
    if (chunk_ == nullptr || position_ == chunk_->events.size()) {
      if (chunk_ != nullptr) pool_.ReleaseChunk(chunk_);
      chunk_ = pool_.NextChunk();
      position_ = 0;
      if (chunk_ == nullptr) return false;
      continue;
    }
    const Event& event = chunk_->events[position_++];
    // Only the events with big values index the pool: a run's index is its
    // entry in `runs`, and the pool may then be empty.
    const auto values = [&] { return chunk_->pool.data() + event.index; };
    switch (event.kind) {
      case EventKind::kPrefix: solution_.SetPrefix(values(), event.count); break;
      case EventKind::kNode:
        if (event.wide) {
          solution_.SetBigNode(values()[0]);
        } else {
          solution_.SetNode(event.first);
        }
        break;
      case EventKind::kPair:
        if (event.wide) {
          solution_.SetBigPair(values()[0], values()[1]);
        } else {
          solution_.SetPair(event.first, event.second);
        }
        Judge();
        return true;
      case EventKind::kCompletion:
        solution_.SetCompletion(event.count, values()[0]);
        Judge();
        return true;
      case EventKind::kRun:
        solution_.SetRun(chunk_->runs[event.index]);
        Judge();
        return true;
    }
  }
}

void Enumeration::SelectInRun(std::int64_t index) {
  if (solution_.count() == 1) return;
  const RunSummary& run = solution_.run();
  if (index == static_cast<std::int64_t>(run.solutions)) {
    solution_.SelectInRun(run.lastNode, run.lastX, run.lastY);
    return;
  }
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

bool Enumeration::FirstUnknown(NTL::ZZ& value) const {
  const u64 first = pool_.FirstUnknown();
  if (first == 0) return false;
  SetZZ(value, first);
  return true;
}
