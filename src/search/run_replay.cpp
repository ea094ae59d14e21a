/*
 * Finds one solution of a run by walking the run's nodes again on this thread, with an event per
 * solution, and counting pair events up to the index-th.
 */
#include "search/run_replay.h"

#include "search/zz_words.h"

void RunReplay::Find(const SearchSetup& setup, const NTL::ZZ* prefix, const Remainder& after, const RunSummary& run,
                     std::int64_t index, u128& node, u128& x, u128& y) {
  const int level = setup.n - 3;
  task_.level = level;
  task_.fresh = false;
  task_.prefix.assign(prefix, prefix + level);
  task_.remainder.a = after.a;
  task_.remainder.b = after.b;
  task_.remainder.factored = false;
  task_.remainder.factors.Clear();
  SetZZ(task_.next, run.firstNode);
  SetZZ(task_.lowest, run.lastNode);
  left_ = index;
  chunk = &chunk_;
  // Poll turns false once left_ reaches 0, which stops the walk; ChunkFull scans each full chunk
  // along the way.
  walk_.Run(setup, task_, *this);
  Scan();
  node = node_;
  x = x_;
  y = y_;
}

// Reads the events written so far, then empties the chunk.
void RunReplay::Scan() {
  const auto wordOf = [this](const Event& event, std::size_t offset, u128 word) {
    return event.wide ? ToU128(chunk_.pool[event.index + offset]) : word;
  };
  for (const Event& event : chunk_.events) {
    if (left_ == 0) break;
    if (event.kind == EventKind::kNode) node_ = wordOf(event, 0, event.first);
    // For index 3, the third pair event sets x and y, and node_ keeps the node event last seen
    // before it.
    if (event.kind == EventKind::kPair && --left_ == 0) {
      x_ = wordOf(event, 0, event.first);
      y_ = wordOf(event, 1, event.second);
    }
  }
  chunk_.Reset();
}
