// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// The enumeration of one tree (or subtree) on worker threads, handed to one
// reading thread in enumeration order. The protocol, all in parallel.cpp:
//
// Tasks and segments. The tree is shared out as tasks (search/walk.h). Each
// task writes its events into a segment of its own, a queue of chunks; the
// segments form a list in enumeration order, from the head. A walk gives work
// away only on its own thread, from inside its Poll and under the pool's
// lock: it splits off the lower children of its topmost frame (Walk::Split),
// which come after everything it keeps, so the new segment goes right after
// its own. The reader takes chunks from the head segment only, and leaves a
// segment once it is finished (its task walked) and empty; every segment not
// yet finished lies at or after the head, so a finished, empty head with no
// successor means the search is over.
//
// Waiting. The thread that writes the head segment never waits for another
// thread: it only pauses while kMaxHeadChunks of its chunks wait to be read
// (the reader can always read them, so this is no deadlock, and a paging
// prompt does not let it run on). Threads writing later segments pause once
// the events written and not yet read pass kMaxWaitingEvents, so memory is
// bounded whatever the number of solutions; a pause ends when the reader reads,
// when the head moves on, or at a stop. The reader waits on the head segment
// in slices of kWaitSlice, calling the caller's wait function between slices.
//
// What the lock guards: the list of segments and their chunks and `finished`
// flags, the spare chunks, `waiting`, the idle list and `busy`, each worker's
// `assigned`, `task` and `segment`, the first failure, and `shutdown`.
// Atomics read without the lock are hints that may be stale, each re-checked
// under the lock or harmless when wrong: `stopping` (walks stop at their next
// poll), `stealWanted` (a walk then takes the lock to try a split), `waitedOn`
// (the head's writer hands its chunk on early), `runLimit` (the walks switch
// to runs at their next node), `factoring` and each walk's x1 for the status
// line. `stopping` also stops a long factoring of q (setup.rootControl).
//
// Failures. An exception in a worker (an NTL error, bad_alloc) stops the
// whole search: the first one is kept and thrown again to the reader by
// NextChunk. Stop and the destructor stop the walks and wait until every
// worker is idle; the destructor then joins the threads.
#pragma once

#include <cstdint>
#include <memory>

#include "search/events.h"
#include "search/setup.h"
#include "search/walk.h"

// The most worker threads a pool takes: far beyond the machines it runs on;
// each thread costs a walk's working storage and a few chunks.
constexpr int kMaxThreads = 256;

// What the pool's caller provides.
struct PoolOptions {
  int threads = 1;  // 1 .. kMaxThreads
  // True once the caller wants the search to stop (Ctrl-C): the walks stop at
  // their next poll and NextChunk returns null. Called from every thread.
  bool (*stopRequested)() = nullptr;
  // Called on the reading thread about every kWaitSlice while it waits for
  // the workers, so that the caller can keep its output and its display alive.
  void (*wait)(void* context) = nullptr;
  void* waitContext = nullptr;
};

class SearchPool {
 public:
  // Starts the worker threads, idle.
  explicit SearchPool(const PoolOptions& options);
  // Stops the walk and joins the threads.
  ~SearchPool();
  SearchPool(const SearchPool&) = delete;
  SearchPool& operator=(const SearchPool&) = delete;

  // Starts the walk of `task` under `setup` (both copied) after stopping
  // any earlier one.
  void Start(const SearchSetup& setup, const Task& task);
  // The next chunk of events in enumeration order, waiting for it if need be;
  // null once the walk has been read to its end, or when the caller asked to
  // stop. Throws again what a worker threw.
  Chunk* NextChunk();
  // Gives a chunk back once it has been read.
  void ReleaseChunk(Chunk* chunk);
  // Stops the walk before its end and waits until every thread has left it.
  void Stop();
  // From now on the walks may send runs of at most about `limit` solutions
  // (search/events.h) instead of each solution.
  void SendRuns(std::uint64_t limit);
  // x1 where the head's writer stands, of any size: false when it has none
  // (n <= 2); for a display, from the reading thread.
  bool FirstUnknown(NTL::ZZ& value) const;
  // A worker is factoring q at length (beyond the quick effort); a hint.
  bool Factoring() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
