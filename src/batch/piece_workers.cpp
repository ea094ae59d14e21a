// A few threads that take pieces from one queue and leave them in another.
#include "batch/piece_workers.h"

#include <algorithm>
#include <exception>
#include <utility>

PieceWorkers::PieceWorkers(int threads, Work work) : work_(std::move(work)) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back(&PieceWorkers::Serve, this, i);
}

PieceWorkers::~PieceWorkers() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    ending_ = true;
  }
  workWake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PieceWorkers::Submit(std::size_t index) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    todo_.push_back(index);
    ++inHand_;
  }
  workWake_.notify_one();
}

std::size_t PieceWorkers::InHand() const {
  std::lock_guard<std::mutex> guard(lock_);
  return inHand_;
}

bool PieceWorkers::Take(std::chrono::microseconds wait, FinishedPiece& out) {
  std::unique_lock<std::mutex> guard(lock_);
  if (!doneWake_.wait_for(guard, wait, [this] { return !done_.empty(); })) return false;
  out = std::move(done_.front());
  done_.pop_front();
  --inHand_;
  if (out.failure) std::rethrow_exception(out.failure);
  return true;
}

// A worker: the pieces of the queue until the end, the queue emptied first.
void PieceWorkers::Serve(int worker) {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    workWake_.wait(guard, [this] { return ending_ || !todo_.empty(); });
    if (todo_.empty()) return;
    FinishedPiece piece;
    piece.index = todo_.front();
    todo_.pop_front();
    guard.unlock();
    try {
      piece.whole = work_(worker, piece.index, piece.result, piece.listing);
    } catch (...) {
      piece.failure = std::current_exception();  // thrown again to the taker
    }
    guard.lock();
    done_.push_back(std::move(piece));
    doneWake_.notify_one();
  }
}
