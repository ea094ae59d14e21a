// The batch program's workers: every piece handed in comes back once, with
// its own result, on any number of threads; a failure of a piece's search
// reaches the taker; the end waits for the pieces in hand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/piece_workers.h"

namespace {

constexpr std::chrono::microseconds kLong{10000000};

bool Square(int /*worker*/, std::size_t index, PieceResult& result, std::string& listing) {
  if (index % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));  // out of order
  result.count = static_cast<std::int64_t>(index * index);
  listing = std::to_string(index);
  return index % 5 != 4;
}

TEST(PieceWorkers, EachPieceComesBackOnceWithItsOwnResult) {
  for (const int threads : {1, 2, 4}) {
    PieceWorkers workers(threads, Square);
    constexpr std::size_t kPieces = 300;
    std::vector<int> seen(kPieces, 0);
    std::size_t next = 0, taken = 0;
    while (taken < kPieces) {
      // At most a few in hand, as the program keeps them.
      while (next < kPieces && workers.InHand() < 3) workers.Submit(next++);
      FinishedPiece piece;
      ASSERT_TRUE(workers.Take(kLong, piece));
      ++taken;
      ASSERT_LT(piece.index, kPieces);
      ++seen[piece.index];
      EXPECT_EQ(piece.result.count, static_cast<std::int64_t>(piece.index * piece.index));
      EXPECT_EQ(piece.listing, std::to_string(piece.index));
      EXPECT_EQ(piece.whole, piece.index % 5 != 4);
    }
    EXPECT_EQ(workers.InHand(), 0u);
    for (std::size_t index = 0; index < kPieces; ++index) EXPECT_EQ(seen[index], 1) << threads << " threads, " << index;
    FinishedPiece none;
    EXPECT_FALSE(workers.Take(std::chrono::microseconds(1000), none));
  }
}

TEST(PieceWorkers, AFailureReachesTheTakerAndTheEndWaitsForThePiecesInHand) {
  std::atomic<int> done{0};
  {
    PieceWorkers workers(2, [&](int, std::size_t index, PieceResult&, std::string&) -> bool {
      if (index == 3) throw std::runtime_error("piece 3");
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      ++done;
      return true;
    });
    workers.Submit(3);
    FinishedPiece piece;
    EXPECT_THROW(workers.Take(kLong, piece), std::runtime_error);
    for (std::size_t index = 10; index < 20; ++index) workers.Submit(index);
  }
  EXPECT_EQ(done.load(), 10);
}

}  // namespace
