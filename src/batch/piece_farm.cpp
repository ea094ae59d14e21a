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
// And beyond that, pieces until a rank holds this much weight a worker
// (PieceWeight: some 5 million a second of one core): about 40 ms of work,
// twenty times a message's way back and forth (the two ranks each look
// every millisecond). The split leaves thousands of pieces of well under a
// millisecond, which one piece in hand would leave the workers waiting for,
// while 40 ms a worker unbalances no end.
constexpr double kHeldWeightPerWorker = 2e5;

// A result that a stop request cut short.
constexpr char kStopped[] = "stopped";

bool mpiStarted = false;
// Rank 0: the ranks waiting for work between two calls of HandOutPieces,
// and each rank's workers.
std::vector<int> idleRanks;
std::vector<int> rankWorkers;
bool readyGathered = false;

// How long a rank waiting for a message sleeps between two looks: MPI's own
// wait spins on a core, which the ranks' threads on the same machine need. A
// millisecond: each rank holds a piece beyond its workers, so that a result's
// answer may come late by that much at no cost, while looks five times as
// often took some 7 % of the cores of a two-core count in system time.
constexpr auto kPollPause = std::chrono::microseconds(1000);
// A counting rank expects rank 0's answer only for a while after it sent a
// result (new pieces, or none when there are no more); otherwise it holds
// work and looks for messages this seldom, waking only when a worker ends a
// piece: every wake of a waiting thread takes a little from the workers.
constexpr auto kAnswerWindow = std::chrono::milliseconds(5);
constexpr auto kCalmPause = std::chrono::milliseconds(50);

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
  rankWorkers.assign(static_cast<std::size_t>(RankCount()), 0);
  for (int rank = 1; rank < RankCount(); ++rank) {
    int tag = 0, from = 0;
    rankWorkers[static_cast<std::size_t>(rank)] = std::max(1, std::atoi(Receive(rank, kReady, tag, from).c_str()));
    idleRanks.push_back(rank);
  }
  readyGathered = true;
}

bool HandOutPieces(int n, const std::vector<std::size_t>& todo, const std::vector<double>& weights,
                   const PieceDone& done) {
  GatherRanks();
  std::size_t next = 0, outstanding = 0;
  bool going = true;
  // Pieces in a rank's hands, and their weight; it is idle again when it has
  // none.
  std::vector<int> held(static_cast<std::size_t>(RankCount()), 0);
  std::vector<double> heldWeight(held.size(), 0);
  auto give = [&](int rank) {
    if (!going || next == todo.size()) return false;
    const std::size_t index = todo[next++];
    Send(rank, kWork, std::to_string(n) + " " + std::to_string(index));
    ++outstanding;
    ++held[static_cast<std::size_t>(rank)];
    heldWeight[static_cast<std::size_t>(rank)] += weights[index];
    return true;
  };
  // A rank is given pieces until it holds one beyond its workers and work
  // enough for the way of its results to rank 0 and back, so that it never
  // waits for an answer.
  auto fill = [&](int rank) {
    const auto r = static_cast<std::size_t>(rank);
    while (held[r] < rankWorkers[r] + kPiecesWaiting || heldWeight[r] < kHeldWeightPerWorker * rankWorkers[r]) {
      if (!give(rank)) break;
    }
    if (held[r] == 0) idleRanks.push_back(rank);
  };
  std::vector<int> waiting;
  waiting.swap(idleRanks);
  for (const int rank : waiting) fill(rank);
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
    const auto r = static_cast<std::size_t>(from);
    --held[r];
    if (index < weights.size()) heldWeight[r] = std::max(0.0, heldWeight[r] - weights[index]);
    if (held[r] == 0) heldWeight[r] = 0;  // no sum's rounding left behind
    fill(from);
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
  std::chrono::steady_clock::time_point lastResult;
  for (;;) {
    // Results first, so that rank 0 hands out the next pieces soon.
    FinishedPiece piece;
    if (workers.InHand() > 0 && workers.Take(std::chrono::microseconds(0), piece)) {
      SendResult(piece);
      lastResult = std::chrono::steady_clock::now();
      continue;
    }
    int tag = 0, from = 0;
    std::string text;
    if (!Arrived(0, MPI_ANY_TAG, text, tag, from)) {
      const bool answerDue = std::chrono::steady_clock::now() - lastResult < kAnswerWindow;
      if (workers.InHand() == 0) {
        std::this_thread::sleep_for(kPollPause);
      } else if (workers.Take(answerDue ? kPollPause : std::chrono::microseconds(kCalmPause), piece)) {
        SendResult(piece);
        lastResult = std::chrono::steady_clock::now();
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
bool HandOutPieces(int /*n*/, const std::vector<std::size_t>& /*todo*/, const std::vector<double>& /*weights*/,
                   const PieceDone& /*done*/) {
  return false;
}
std::vector<std::string> GatherShares(int /*n*/, const std::function<void()>& meanwhile) {
  meanwhile();
  return {};
}
void DismissRanks() {}
void ServePieces(int /*threads*/, const PiecePreparer& /*prepare*/, const PieceCounter& /*count*/,
                 const ShareMaker& /*share*/) {}

#endif
