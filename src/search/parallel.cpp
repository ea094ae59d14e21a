#include "search/parallel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/zz_words.h"

#ifdef EGYPTIAN_HAVE_FLINT
#include <flint/flint.h>
#endif

namespace {

// Events written and not yet read beyond which the threads ahead of the head
// stop: some 6 MB, far more than the main thread reads between two looks.
constexpr std::size_t kMaxWaitingEvents = std::size_t{1} << 17;
// The thread of the head stops while this many of its chunks wait to be read
// (while the main thread waits at a paging prompt, say). It never waits for
// the others: the main thread can always read what it wrote.
constexpr std::size_t kMaxHeadChunks = 8;
// While it waits for events, the main thread looks up this often to write out
// the lines it holds.
constexpr auto kWaitSlice = std::chrono::milliseconds(20);
// After a vain attempt to give work away, a thread tries again only after this
// many polls, so that a thread deep in one node does not take the lock each time.
constexpr int kSplitRetryPolls = 16;
// The thread of the head hands on a chunk before it is full when the main
// thread waits for it, but not more often than this: a person sees the next
// solution soon enough, and a count does not turn into a game of ping-pong.
constexpr auto kLongestHold = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

class Worker;

struct Segment {
  std::deque<Chunk*> chunks;  // written, not yet read
  bool finished = false;
  Segment* next = nullptr;
  Worker* writer = nullptr;  // the thread that writes it
};

struct Pool;

}  // namespace

// The pool's state lives here so that SearchPool's header shows none of it.
struct SearchPool::State {
  explicit State(const PoolOptions& options);
  ~State();
  std::unique_ptr<Pool> pool;
};

namespace {

class Worker final : public WalkOutput {
 public:
  Worker(Pool& pool, const std::atomic<std::uint64_t>* limit) : WalkOutput(limit), pool_(pool) {}
  void Main();
  void ChunkFull() override;
  bool Poll(Walk& walk) override;
  // x1 where this thread's walk stands, 0 when it has none.
  bool FirstUnknown(NTL::ZZ& value) const { return walk_.FirstUnknown(value); }

  // Set under the pool's lock by whoever gives this thread work.
  bool assigned = false;
  Task task;
  Segment* segment = nullptr;
  std::thread thread;

 private:
  void PublishLocked();
  bool GiveWorkAway(Walk& walk);

  Pool& pool_;
  Walk walk_;
  int splitPause_ = 0;
  Clock::time_point lastPublish_;
};

// The fields are grouped by what guards them (parallel.h) rather than packed:
// there is one pool per search.
struct Pool {  // NOLINT(clang-analyzer-optin.performance.Padding)
  explicit Pool(const PoolOptions& given) : options(given) {}

  // Set before the threads start, then only read.
  const PoolOptions options;
  std::vector<std::unique_ptr<Worker>> workers;
  // Written by Start while every worker is idle (busy == 0), then only read.
  SearchSetup setup;

  std::mutex lock;
  std::condition_variable workerWake;    // a task assigned, or the end of the program
  std::condition_variable roomWake;      // events read, the head moved on, or a stop
  std::condition_variable consumerWake;  // events written, a segment finished, a thread idle

  // Guarded by the lock.
  Segment* head = nullptr;
  std::size_t waiting = 0;  // events written and not yet read
  std::vector<Chunk*> spare;
  std::vector<Worker*> idle;
  int busy = 0;
  std::exception_ptr failure;  // the first exception of a worker
  bool shutdown = false;

  // Hints, read without the lock (see parallel.h); written under it but for
  // runLimit, which the reader sets alone.
  std::atomic<bool> stopping{false};
  std::atomic<bool> stealWanted{false};
  std::atomic<const Segment*> waitedOn{nullptr};  // the segment the reader waits on
  std::atomic<std::uint64_t> runLimit{0};         // read by the walks (WalkOutput::runLimit)
  std::atomic<bool> factoring{false};             // q is being factored at length (setup.rootControl)

  ~Pool() {
    {
      std::lock_guard<std::mutex> guard(lock);
      shutdown = true;
      stopping = true;
    }
    workerWake.notify_all();
    roomWake.notify_all();
    for (auto& worker : workers) worker->thread.join();
    ClearSegmentsLocked();
    for (Chunk* chunk : spare) delete chunk;
  }

  Chunk* TakeChunkLocked() {
    if (spare.empty()) return new Chunk;
    Chunk* chunk = spare.back();
    spare.pop_back();
    return chunk;
  }

  void ReleaseLocked(Chunk* chunk) {
    chunk->Reset();
    spare.push_back(chunk);
  }

  // Frees the segments from the head on, with their chunks.
  void ClearSegmentsLocked() {
    while (head != nullptr) {
      for (Chunk* chunk : head->chunks) ReleaseLocked(chunk);
      Segment* next = head->next;
      delete head;
      head = next;
    }
    waiting = 0;
  }
};

void Worker::Main() {
  std::unique_lock<std::mutex> lock(pool_.lock);
  for (;;) {
    pool_.workerWake.wait(lock, [this] { return assigned || pool_.shutdown; });
    if (pool_.shutdown) break;
    assigned = false;
    lock.unlock();
    bool walked = false;
    std::exception_ptr failure;
    try {
      {
        std::lock_guard<std::mutex> guard(pool_.lock);
        chunk = pool_.TakeChunkLocked();
      }
      walked = walk_.Run(pool_.setup, task, *this);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      // The whole search stops; the reader throws it again.
      if (!pool_.failure) pool_.failure = failure;
      pool_.stopping = true;
      pool_.roomWake.notify_all();
    }
    if (chunk != nullptr && walked && !chunk->events.empty()) {
      PublishLocked();
    } else if (chunk != nullptr) {
      pool_.ReleaseLocked(chunk);
    }
    chunk = nullptr;
    segment->finished = true;
    --pool_.busy;
    pool_.idle.push_back(this);
    if (pool_.busy > 0) pool_.stealWanted = true;
    pool_.consumerWake.notify_all();
  }
  lock.unlock();
#ifdef EGYPTIAN_HAVE_FLINT
  flint_cleanup();  // this thread's caches
#endif
}

// Appends `chunk` to the segment for the main thread, which only the head's
// chunks can wake.
void Worker::PublishLocked() {
  segment->chunks.push_back(chunk);
  pool_.waiting += chunk->events.size();
  if (segment == pool_.head) pool_.consumerWake.notify_all();
}

void Worker::ChunkFull() {
  std::unique_lock<std::mutex> lock(pool_.lock);
  PublishLocked();
  lastPublish_ = Clock::now();
  chunk = nullptr;  // published: not this thread's to give back, should the next one fail
  chunk = pool_.TakeChunkLocked();
  // Wait while too much of this thread's output, or of all, waits to be read.
  pool_.roomWake.wait(lock, [this] {
    if (pool_.stopping) return true;
    if (segment == pool_.head) return segment->chunks.size() < kMaxHeadChunks;
    return pool_.waiting <= kMaxWaitingEvents;
  });
}

bool Worker::Poll(Walk& walk) {
  // The caller's stop ends the walk at once; the reader then stops the search.
  if (pool_.stopping.load(std::memory_order_relaxed)) return false;
  if (pool_.options.stopRequested != nullptr && pool_.options.stopRequested()) return false;
  if (pool_.waitedOn.load(std::memory_order_relaxed) == segment && !chunk->events.empty()) {
    // The main thread waits for what this thread holds.
    const Clock::time_point now = Clock::now();
    if (now - lastPublish_ >= kLongestHold) {
      std::lock_guard<std::mutex> guard(pool_.lock);
      PublishLocked();
      chunk = nullptr;
      chunk = pool_.TakeChunkLocked();
      lastPublish_ = now;
    }
  }
  if (pool_.stealWanted.load(std::memory_order_relaxed)) {
    if (splitPause_ > 0) {
      --splitPause_;
    } else if (!GiveWorkAway(walk)) {
      splitPause_ = kSplitRetryPolls;
    }
  }
  return true;
}

// Splits the walk for the idle threads; false when nothing could be given.
bool Worker::GiveWorkAway(Walk& walk) {
  bool gave = false;
  {
    std::lock_guard<std::mutex> guard(pool_.lock);
    while (!pool_.idle.empty()) {
      Worker* taker = pool_.idle.back();
      if (!walk.Split(taker->task)) break;
      pool_.idle.pop_back();
      // The part given away comes after all this thread keeps, before what it gave earlier.
      Segment* given = new Segment;
      given->next = segment->next;
      segment->next = given;
      taker->segment = given;
      given->writer = taker;
      taker->assigned = true;
      ++pool_.busy;
      gave = true;
    }
    if (pool_.idle.empty()) pool_.stealWanted = false;
  }
  if (gave) pool_.workerWake.notify_all();
  return gave;
}

}  // namespace

SearchPool::State::State(const PoolOptions& options) : pool(std::make_unique<Pool>(options)) {
  Pool& p = *pool;
  std::lock_guard<std::mutex> guard(p.lock);
  for (int i = 0; i < options.threads; ++i) {
    p.workers.push_back(std::make_unique<Worker>(p, &p.runLimit));
    p.idle.push_back(p.workers.back().get());
  }
  for (auto& worker : p.workers) worker->thread = std::thread(&Worker::Main, worker.get());
}

SearchPool::State::~State() = default;

SearchPool::SearchPool(const PoolOptions& options) : state_(std::make_unique<State>(options)) {}

SearchPool::~SearchPool() {
  Stop();
  // ~Pool joins the threads.
  state_.reset();
}

void SearchPool::Start(const SearchSetup& setup, const Task& task) {
  Stop();
  Pool& pool = *state_->pool;
  std::unique_lock<std::mutex> lock(pool.lock);
  pool.setup = setup;
  pool.setup.rootControl.stop = &pool.stopping;
  pool.setup.rootControl.longWork = &pool.factoring;
  pool.stopping = false;
  pool.failure = nullptr;
  pool.waitedOn = nullptr;
  pool.runLimit = 0;
  pool.head = new Segment;
  Worker* first = pool.idle.back();
  pool.idle.pop_back();
  first->task = task;
  first->segment = pool.head;
  pool.head->writer = first;
  first->assigned = true;
  ++pool.busy;
  pool.stealWanted = !pool.idle.empty();
  lock.unlock();
  pool.workerWake.notify_all();
}

Chunk* SearchPool::NextChunk() {
  Pool& pool = *state_->pool;
  std::unique_lock<std::mutex> lock(pool.lock);
  for (;;) {
    if (pool.failure) std::rethrow_exception(pool.failure);
    Segment* head = pool.head;
    if (head == nullptr) return nullptr;
    if (!head->chunks.empty()) {
      Chunk* chunk = head->chunks.front();
      head->chunks.pop_front();
      pool.waiting -= chunk->events.size();
      pool.waitedOn = nullptr;
      pool.roomWake.notify_all();
      return chunk;
    }
    if (head->finished) {
      // Every segment not yet finished lies after the head: with none left, the search is over.
      pool.head = head->next;
      delete head;
      pool.roomWake.notify_all();
      continue;
    }
    if (pool.options.stopRequested != nullptr && pool.options.stopRequested()) return nullptr;
    pool.waitedOn = head;
    if (pool.consumerWake.wait_for(lock, kWaitSlice) == std::cv_status::timeout && pool.options.wait != nullptr) {
      lock.unlock();
      pool.options.wait(pool.options.waitContext);
      lock.lock();
    }
  }
}

void SearchPool::SendRuns(std::uint64_t limit) { state_->pool->runLimit.store(limit, std::memory_order_relaxed); }

bool SearchPool::FirstUnknown(NTL::ZZ& value) const {
  Pool& pool = *state_->pool;
  std::lock_guard<std::mutex> guard(pool.lock);
  if (pool.head != nullptr && !pool.head->finished && pool.head->writer != nullptr) {
    return pool.head->writer->FirstUnknown(value);
  }
  return false;
}

bool SearchPool::Factoring() const { return state_->pool->factoring.load(std::memory_order_relaxed); }

void SearchPool::ReleaseChunk(Chunk* chunk) {
  Pool& pool = *state_->pool;
  std::lock_guard<std::mutex> guard(pool.lock);
  pool.ReleaseLocked(chunk);
}

void SearchPool::Stop() {
  if (!state_) return;
  Pool& pool = *state_->pool;
  std::unique_lock<std::mutex> lock(pool.lock);
  pool.stopping = true;
  pool.roomWake.notify_all();
  pool.consumerWake.wait(lock, [&pool] { return pool.busy == 0; });
  pool.ClearSegmentsLocked();
  pool.stopping = false;
  pool.stealWanted = false;
  pool.waitedOn = nullptr;
}
