// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// The count of one piece of a search's tree (search/engine.h's Subtree) and
// its figures, the way a journal keeps them and an MPI rank sends them: the
// pieces' results, combined in the walk's order, are those of the whole tree.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/extreme.h"
#include "search/engine.h"

struct PieceResult {
  std::int64_t count = 0;
  NTL::ZZ largestLast, smallestFirst;    // meaningful when count > 0
  std::vector<std::string> first, last;  // the piece's first and last solutions
};

// x[1..n] of the solutions one search shows, as decimal digits: the
// prefix's digits made again only when the prefix changed (its stamp), the
// cost of a listing's solution otherwise. One a search: another search's
// stamps say nothing of this one's prefix.
class SolutionValues {
 public:
  void Read(const SolutionView& view, std::vector<std::string>& out);

 private:
  std::vector<std::string> prefixText_;
  std::uint64_t prefixStamp_ = ~std::uint64_t{0};
};

// The figures of one search's solutions as they are read: their count,
// extremes, first and last solution.
class SearchTally {
 public:
  // Takes the group (a solution or a run) that `search` shows after its
  // Next(); of the first, the values of its first solution.
  void Take(SolutionSource& search);
  std::int64_t Count() const { return count_; }
  // The figures taken into `result`, the last solution's values from
  // `search` (where the last group left it); none when none was taken.
  void End(const SolutionSource& search, PieceResult& result);
  // The values of the solution `search` shows, with the tally's own digits
  // of the prefix.
  void Values(const SolutionSource& search, std::vector<std::string>& out) { text_.Read(search.Current(), out); }

 private:
  SolutionValues text_;
  Extreme largest_{true}, smallest_{false};
  std::int64_t count_ = 0;
  std::vector<std::string> first_;
};

// A worker's search of pieces of one tree, made at its first piece and
// restarted on each next one (Enumeration::Restart).
using PieceSearch = std::unique_ptr<Enumeration>;

// Counts the piece with `search`; false when the stop request ended it
// before its end.
bool CountPiece(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options, PieceSearch& search,
                PieceResult& result);

// Lists the piece's solutions into `listing`, one a line, values separated
// by commas; false when the stop request ended it before its end.
bool ListPiece(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options, PieceSearch& search,
               PieceResult& result, std::string& listing);
// The solutions of a listing, each as its values.
void ReadListing(const std::string& listing, std::vector<std::vector<std::string>>& solutions);

// Adds `later` (a piece after every piece already in `total`) to `total`.
void Combine(PieceResult& total, const PieceResult& later);

// The result as one line's words, without spaces around it or a newline.
std::string PieceText(const PieceResult& result);
// Reads PieceText's words back; false when they are not such words.
bool ReadPieceText(const std::string& text, PieceResult& result);

// The pieces of setup.n's tree that a distributed or resumable run hands
// out, in walk order: the heaviest split again and again (by PieceWeight), so
// that the pieces are finer where the tree is deep.
void SplitTree(const SearchSetup& setup, std::vector<Subtree>& pieces);
// The same, with each piece's PieceWeight in `weights`.
void SplitTree(const SearchSetup& setup, std::vector<Subtree>& pieces, std::vector<double>& weights);
// The pieces `todo` (indices into `weights`) heaviest first, ties in walk
// order: searched in that order, the last pieces are light and the workers
// end together.
void HeaviestFirst(const std::vector<double>& weights, std::vector<std::size_t>& todo);

// The piece as one word: its prefix's values joined by commas ("-" for the
// root), then "/c" for its completion alone or "/HIGH-LOW" for a run of its
// children.
std::string PieceName(const Subtree& piece);

// A value of the engine as decimal digits.
std::string Decimal(const ValueRef& value);
