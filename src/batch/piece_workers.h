// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// Pieces of a tree searched side by side, each on one thread of its own: a
// piece alone on a thread has neither the start of a search's threads nor the
// tail of their shared work, which for pieces of a few milliseconds cost more
// than the work the threads share.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/piece_count.h"

// A piece as a worker leaves it: `whole` false when a stop cut it short.
struct FinishedPiece {
  std::size_t index = 0;
  bool whole = false;
  PieceResult result;
  std::string listing;
  std::exception_ptr failure;  // what the search threw
};

class PieceWorkers {
 public:
  // Searches piece `index` on the thread of worker `worker` (0 to
  // Threads() - 1, one piece at a time each): false when stopped.
  using Work = std::function<bool(int worker, std::size_t index, PieceResult& result, std::string& listing)>;

  // `threads` workers (at least one), each running `work` on the pieces
  // handed to it.
  PieceWorkers(int threads, Work work);
  // Waits for the pieces in hand, then ends the workers.
  ~PieceWorkers();
  PieceWorkers(const PieceWorkers&) = delete;
  PieceWorkers& operator=(const PieceWorkers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()); }
  // Hands piece `index` to the first worker free.
  void Submit(std::size_t index);
  // Pieces handed in and not yet taken back.
  std::size_t InHand() const;
  // A finished piece into `out`, waiting for one at most `wait`: false when
  // none finished meanwhile. What the piece's search threw is thrown here.
  bool Take(std::chrono::microseconds wait, FinishedPiece& out);

 private:
  void Serve(int worker);

  Work work_;
  mutable std::mutex lock_;  // guards the queues, inHand_ and ending_
  std::condition_variable workWake_, doneWake_;
  std::deque<std::size_t> todo_;
  std::deque<FinishedPiece> done_;
  std::size_t inHand_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};
