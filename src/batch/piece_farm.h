// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// The pieces of a count spread over the ranks of an MPI job: rank 0 hands
// them out on demand and gathers their results, the other ranks count them;
// an estimate's probes are shared among the ranks the same way.
// A build without MPI, or a program not started by mpirun, has one rank.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "batch/piece_count.h"

// Starts MPI when the build has it; once, at start, on every rank.
void StartRanks(int* argc, char*** argv);
// Ends MPI; once, before the program's exit, on every rank.
void EndRanks();
int RankCount();
int OwnRank();

// A piece's result as it comes back, with its listing (ListPiece's) when
// solutions are listed: false from the callback stops the handing out (a
// journal that cannot be written).
using PieceDone = std::function<bool(std::size_t index, const PieceResult& result, const std::string& listing)>;
// The other ranks' work on one piece of n's tree: false when stopped.
using PieceCounter = std::function<bool(int worker, std::size_t index, PieceResult& result, std::string& listing)>;
// The other ranks, before the first of n's pieces: the tree's pieces ready.
using PiecePreparer = std::function<void(int n)>;

// The other ranks' share of n's estimate, as text.
using ShareMaker = std::function<std::string(int n)>;

// Rank 0: asks every other rank (all waiting for work) for its share of n's
// estimate, runs `meanwhile`, then gives their answers in the ranks' order.
std::vector<std::string> GatherShares(int n, const std::function<void()>& meanwhile);
// Rank 0: hands the pieces `todo` of n's tree (indices into `weights`, their
// PieceWeight) to the other ranks, done called for each result in the order
// they come. False when a rank was stopped or done refused a result.
bool HandOutPieces(int n, const std::vector<std::size_t>& todo, const std::vector<double>& weights,
                   const PieceDone& done);
// Rank 0: the run is over, the other ranks may end.
void DismissRanks();
// The other ranks: count what rank 0 hands out, and make the shares of
// estimates it asks for, until it dismisses them.
// `prepare` runs on the rank's own thread before the pieces of a new n,
// `count` on `threads` workers side by side, a piece each (PieceWorkers).
void ServePieces(int threads, const PiecePreparer& prepare, const PieceCounter& count, const ShareMaker& share);
