// The ranks of an MPI job: rank 0 hands out the pieces, one at a time to
// whichever rank asks, so that no rank is left with a long queue of its own.
#include "batch/piece_farm.h"

#ifdef EGYPTIAN_WITH_MPI
#include <mpi.h>

#include "batch/piece_workers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace {

// Messages: a piece's result, rank 0's work and its dismissal, and an
// estimate's share asked for and given back.
enum Tag { kResult = 2, kWork = 3, kDismiss = 4, kShare = 5, kReady = 6 };

// Pieces sent to a rank beyond its workers before its results come back:
// one waiting, so that the message's way back and forth costs it no time.
constexpr int kPiecesWaiting = 1;

// A result that a stop request cut short.
constexpr char kStopped[] = "stopped";

bool mpiStarted = false;
// Rank 0: the ranks waiting for work between two calls of HandOutPieces,
// and the pieces each rank keeps in hand (its workers, and those waiting).
std::vector<int> idleRanks;
std::vector<int> rankCapacity;
bool readyGathered = false;

// How long a rank waiting for a message sleeps between two looks: MPI's own
// wait spins on a core, which the ranks' threads on the same machine need. A
// millisecond: each rank holds a piece beyond its workers, so that a result's
// answer may come late by that much at no cost, while looks five times as
// often took some 7 % of the cores of a two-core count in system time.
constexpr auto kPollPause = std::chrono::microseconds(1000);

// A message from `source` with `wanted` tag (or any), if one has come:
// false at once otherwise.
bool Arrived(int source, int wanted, std::string& text, int& tag, int& from) {
  MPI_Status status;
  int arrived = 0;
  MPI_Iprobe(source, wanted, MPI_COMM_WORLD, &arrived, &status);
  if (arrived == 0) return false;
  int length = 0;
  MPI_Get_count(&status, MPI_CHAR, &length);
  text.assign(static_cast<std::size_t>(length), '\0');
  MPI_Recv(text.data(), length, MPI_CHAR, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  tag = status.MPI_TAG;
  from = status.MPI_SOURCE;
  return true;
}

// The next message from `source` with `wanted` tag (or any).
std::string Receive(int source, int wanted, int& tag, int& from) {
  std::string text;
  while (!Arrived(source, wanted, text, tag, from)) std::this_thread::sleep_for(kPollPause);
  return text;
}

void Send(int rank, int tag, const std::string& text) {
  MPI_Send(text.data(), static_cast<int>(text.size()), MPI_CHAR, rank, tag, MPI_COMM_WORLD);
}

// Started by mpirun (or Slurm's srun): its launcher leaves its marks in the
// environment. Alone, the program does not start MPI at all.
bool UnderLauncher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) return true;
  }
  return false;
}

}  // namespace

void StartRanks(int* argc, char*** argv) {
  if (!UnderLauncher()) return;
  // Only the main thread calls MPI; the workers search.
  int provided = 0;
  MPI_Init_thread(argc, argv, MPI_THREAD_FUNNELED, &provided);
  mpiStarted = true;
}

void EndRanks() {
  if (mpiStarted) MPI_Finalize();
  mpiStarted = false;
}

int RankCount() {
  int size = 1;
  if (mpiStarted) MPI_Comm_size(MPI_COMM_WORLD, &size);
  return size;
}

int OwnRank() {
  int rank = 0;
  if (mpiStarted) MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

// Rank 0, at its first need of them: every other rank waits for work.
// Each says first how many workers it has.
static void GatherRanks() {
  if (readyGathered) return;
  rankCapacity.assign(static_cast<std::size_t>(RankCount()), 0);
  for (int rank = 1; rank < RankCount(); ++rank) {
    int tag = 0, from = 0;
    const int workers = std::atoi(Receive(rank, kReady, tag, from).c_str());
    rankCapacity[static_cast<std::size_t>(rank)] = std::max(1, workers) + kPiecesWaiting;
    idleRanks.push_back(rank);
  }
  readyGathered = true;
}

bool HandOutPieces(int n, const std::vector<std::size_t>& todo, const PieceDone& done) {
  GatherRanks();
  std::size_t next = 0, outstanding = 0;
  bool going = true;
  // Pieces in a rank's hands; it is idle again when it has none.
  std::vector<int> held(static_cast<std::size_t>(RankCount()), 0);
  auto give = [&](int rank) {
    if (!going || next == todo.size()) return false;
    Send(rank, kWork, std::to_string(n) + " " + std::to_string(todo[next++]));
    ++outstanding;
    ++held[static_cast<std::size_t>(rank)];
    return true;
  };
  // Every idle rank gets as many pieces as it keeps in hand, then each result
  // brings its rank another, so that a rank never waits for the answer to
  // its result.
  std::vector<int> waiting;
  waiting.swap(idleRanks);
  for (const int rank : waiting) {
    for (int ahead = 0; ahead < rankCapacity[static_cast<std::size_t>(rank)]; ++ahead) give(rank);
    if (held[static_cast<std::size_t>(rank)] == 0) idleRanks.push_back(rank);
  }
  while (outstanding > 0) {
    int tag = 0, from = 0;
    const std::string text = Receive(MPI_ANY_SOURCE, kResult, tag, from);
    --outstanding;
    // "index result\n" then the listing.
    const std::size_t lineEnd = std::min(text.find('\n'), text.size());
    std::istringstream in(text.substr(0, lineEnd));
    std::size_t index = 0;
    std::string rest;
    in >> index;
    std::getline(in, rest);
    const std::string listing = lineEnd < text.size() ? text.substr(lineEnd + 1) : std::string();
    PieceResult result;
    if (rest == std::string(" ") + kStopped || !ReadPieceText(rest, result) || !done(index, result, listing)) {
      going = false;
    }
    --held[static_cast<std::size_t>(from)];
    if (!give(from) && held[static_cast<std::size_t>(from)] == 0) idleRanks.push_back(from);
  }
  return going;
}

std::vector<std::string> GatherShares(int n, const std::function<void()>& meanwhile) {
  GatherRanks();
  for (int rank = 1; rank < RankCount(); ++rank) Send(rank, kShare, std::to_string(n));
  meanwhile();
  std::vector<std::string> shares(static_cast<std::size_t>(RankCount() - 1));
  for (int answered = 1; answered < RankCount(); ++answered) {
    int tag = 0, from = 0;
    std::string text = Receive(MPI_ANY_SOURCE, kShare, tag, from);
    if (tag == kShare && from > 0) shares[static_cast<std::size_t>(from - 1)] = std::move(text);
  }
  return shares;
}

void DismissRanks() {
  GatherRanks();
  for (const int rank : idleRanks) Send(rank, kDismiss, "");
  idleRanks.clear();
}

// The result of a piece, or the word that it was stopped, for rank 0.
static void SendResult(const FinishedPiece& piece) {
  Send(0, kResult,
       std::to_string(piece.index) + " " +
           (piece.whole ? PieceText(piece.result) + "\n" + piece.listing : std::string(kStopped)));
}

void ServePieces(int threads, const PiecePreparer& prepare, const PieceCounter& count, const ShareMaker& share) {
  PieceWorkers workers(threads, count);
  Send(0, kReady, std::to_string(workers.Threads()));
  int servedN = 0;
  for (;;) {
    // Results first, so that rank 0 hands out the next pieces soon.
    FinishedPiece piece;
    if (workers.InHand() > 0 && workers.Take(std::chrono::microseconds(0), piece)) {
      SendResult(piece);
      continue;
    }
    int tag = 0, from = 0;
    std::string text;
    if (!Arrived(0, MPI_ANY_TAG, text, tag, from)) {
      if (workers.InHand() == 0) {
        std::this_thread::sleep_for(kPollPause);
      } else if (workers.Take(kPollPause, piece)) {
        SendResult(piece);
      }
      continue;
    }
    // Rank 0 dismisses a rank only when it holds no piece.
    if (tag == kDismiss) return;
    if (tag == kShare) {
      Send(0, kShare, share(std::atoi(text.c_str())));
      continue;
    }
    std::istringstream in(text);
    int n = 0;
    std::size_t index = 0;
    in >> n >> index;
    // Rank 0 hands out one n at a time and waits for all its pieces before
    // the next: the workers are idle when n changes.
    if (n != servedN) {
      servedN = n;
      prepare(n);
    }
    workers.Submit(index);
  }
}

#else  // one rank

void StartRanks(int* /*argc*/, char*** /*argv*/) {}
void EndRanks() {}
int RankCount() { return 1; }
int OwnRank() { return 0; }
bool HandOutPieces(int /*n*/, const std::vector<std::size_t>& /*todo*/, const PieceDone& /*done*/) { return false; }
std::vector<std::string> GatherShares(int /*n*/, const std::function<void()>& meanwhile) {
  meanwhile();
  return {};
}
void DismissRanks() {}
void ServePieces(int /*threads*/, const PiecePreparer& /*prepare*/, const PieceCounter& /*count*/,
                 const ShareMaker& /*share*/) {}

#endif
