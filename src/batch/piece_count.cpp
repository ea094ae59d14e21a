// Counting one piece of a tree, and a piece's figures written as text and
// read back.
#include "batch/piece_count.h"

#include <algorithm>
#include <sstream>

#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// The heaviest piece is split until there are kPiecesWanted pieces and none
// weighs more than 1/kPiecesWanted of the whole: with a thousand pieces, a
// job of a few dozen ranks still has dozens each to balance. A split makes at
// most kSplitParts pieces, so that a node of thousands of children becomes
// runs of them, split again only where they are heavy. Never more than
// kMostPieces, since each piece costs a start of the threads, a message and
// a synced record (about a millisecond).
constexpr std::size_t kPiecesWanted = 1000;
constexpr std::size_t kSplitParts = 64;
constexpr std::size_t kMostPieces = 4000;
// Nor is a piece split that weighs less than this: about a tenth of a second
// of the engine's work (a few million nodes a second), which a millisecond
// of cost a piece would tax more than it balances.
constexpr double kLeastSplitWeight = 1e6;

// "a,b,c", or "-" for no solution.
std::string Joined(const std::vector<std::string>& values) {
  if (values.empty()) return "-";
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ",") + value;
  return text;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool Split(const std::string& text, std::vector<std::string>& values) {
  values.clear();
  if (text == "-") return true;
  std::string value;
  std::istringstream in(text);
  while (std::getline(in, value, ',')) {
    if (!AllDigits(value)) return false;
    values.push_back(value);
  }
  return !values.empty();
}

ZZ FromDigits(const std::string& digits) {
  std::istringstream in(digits);
  ZZ value;
  in >> value;
  return value;
}

}  // namespace

std::string Decimal(const ValueRef& value) {
  if (value.isWord) {
    char digits[kU128Digits];
    char* end = digits + sizeof digits;
    return std::string(FormatDecimal(value.word, end), end);
  }
  std::ostringstream text;
  text << *value.big;
  return text.str();
}

void SolutionValues::Read(const SolutionView& view, std::vector<std::string>& out) {
  if (view.prefixStamp() != prefixStamp_) {
    prefixStamp_ = view.prefixStamp();
    prefixText_.clear();
    for (int i = 1; i <= view.prefixLength(); ++i)
      prefixText_.push_back(Decimal(ValueRef{false, 0, &view.PrefixValue(i)}));
  }
  out.assign(prefixText_.begin(), prefixText_.end());
  for (int i = view.prefixLength() + 1; i <= view.n(); ++i) out.push_back(Decimal(view.Value(i)));
}

void SearchTally::Take(SolutionSource& search) {
  const SolutionView& view = search.Current();
  if (count_ == 0) {
    search.SelectInRun(1);
    text_.Read(view, first_);
    search.SelectInRun(view.count());
  }
  largest_.Take(view.LargestLast());
  smallest_.Take(view.First());
  count_ += view.count();
}

void SearchTally::End(const SolutionSource& search, PieceResult& result) {
  result = PieceResult{};
  if (count_ == 0) return;
  result.count = count_;
  result.largestLast = largest_.Value();
  result.smallestFirst = smallest_.Value();
  result.first = first_;
  text_.Read(search.Current(), result.last);
}

// `search` made for `piece`, or restarted on it.
static Enumeration& SearchOf(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options,
                             PieceSearch& search) {
  if (search) {
    search->Restart(piece);
  } else {
    search = std::make_unique<Enumeration>(setup, piece, options);
  }
  return *search;
}

bool CountPiece(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options, PieceSearch& reused,
                PieceResult& result) {
  result = PieceResult{};
  Enumeration& search = SearchOf(setup, piece, options, reused);
  search.SendRuns(kCountRunLimit);
  SearchTally tally;
  while (search.Next()) tally.Take(search);
  if (options.stopRequested != nullptr && options.stopRequested()) return false;
  tally.End(search, result);
  return true;
}

bool ListPiece(const SearchSetup& setup, const Subtree& piece, const EngineOptions& options, PieceSearch& reused,
               PieceResult& result, std::string& listing) {
  result = PieceResult{};
  listing.clear();
  Enumeration& search = SearchOf(setup, piece, options, reused);
  SearchTally tally;
  std::vector<std::string> values;
  while (search.Next()) {
    tally.Take(search);
    tally.Values(search, values);
    listing += Joined(values) + '\n';
  }
  if (options.stopRequested != nullptr && options.stopRequested()) return false;
  tally.End(search, result);
  return true;
}

void ReadListing(const std::string& listing, std::vector<std::vector<std::string>>& solutions) {
  solutions.clear();
  std::istringstream in(listing);
  std::string line;
  std::vector<std::string> values;
  while (std::getline(in, line)) {
    if (Split(line, values)) solutions.push_back(values);
  }
}

void Combine(PieceResult& total, const PieceResult& later) {
  if (later.count == 0) return;
  if (total.count == 0) {
    total = later;
    return;
  }
  total.count += later.count;
  if (later.largestLast > total.largestLast) total.largestLast = later.largestLast;
  if (later.smallestFirst < total.smallestFirst) total.smallestFirst = later.smallestFirst;
  total.last = later.last;
}

std::string PieceText(const PieceResult& result) {
  std::ostringstream text;
  text << result.count;
  if (result.count == 0) return text.str() + " - - - -";
  text << ' ' << result.largestLast << ' ' << result.smallestFirst << ' ' << Joined(result.first) << ' '
       << Joined(result.last);
  return text.str();
}

bool ReadPieceText(const std::string& text, PieceResult& result) {
  std::istringstream in(text);
  std::string count, largest, smallest, first, last, extra;
  if (!(in >> count >> largest >> smallest >> first >> last) || (in >> extra)) return false;
  if (!AllDigits(count) || count.size() > 18) return false;
  result = PieceResult{};
  result.count = std::stoll(count);
  if (result.count == 0) return largest == "-" && smallest == "-" && first == "-" && last == "-";
  if (!AllDigits(largest) || !AllDigits(smallest)) return false;
  result.largestLast = FromDigits(largest);
  result.smallestFirst = FromDigits(smallest);
  return Split(first, result.first) && Split(last, result.last) && !result.first.empty() && !result.last.empty();
}

std::string PieceName(const Subtree& piece) {
  std::ostringstream name;
  for (std::size_t i = 0; i < piece.prefix.size(); ++i) name << (i > 0 ? "," : "") << piece.prefix[i];
  if (piece.prefix.empty()) name << '-';
  if (piece.completionOnly) name << "/c";
  if (piece.ChildrenOnly()) name << '/' << piece.high << '-' << piece.low;
  return name.str();
}

void SplitTree(const SearchSetup& setup, std::vector<Subtree>& pieces) {
  std::vector<double> weights;
  SplitTree(setup, pieces, weights);
}

void HeaviestFirst(const std::vector<double>& weights, std::vector<std::size_t>& todo) {
  std::stable_sort(todo.begin(), todo.end(), [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
}

void SplitTree(const SearchSetup& setup, std::vector<Subtree>& pieces, std::vector<double>& weights) {
  pieces.assign(1, Subtree{});  // the whole tree
  weights.assign(1, PieceWeight(setup, pieces[0]));
  std::vector<bool> whole{false};  // split as far as it goes
  std::vector<Subtree> finer;
  for (;;) {
    std::size_t heaviest = pieces.size();
    double total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      total += weights[i];
      if (!whole[i] && (heaviest == pieces.size() || weights[i] > weights[heaviest])) heaviest = i;
    }
    if (heaviest == pieces.size() || weights[heaviest] < kLeastSplitWeight) return;
    if (pieces.size() >= kPiecesWanted && weights[heaviest] * kPiecesWanted <= total) return;
    SplitPiece(setup, pieces[heaviest], kSplitParts, finer);
    if (finer.size() <= 1) {  // a piece that goes no deeper, or an empty one
      whole[heaviest] = true;
      continue;
    }
    if (pieces.size() + finer.size() - 1 > kMostPieces) return;
    const auto at = static_cast<std::ptrdiff_t>(heaviest);
    std::vector<double> finerWeights;
    finerWeights.reserve(finer.size());
    for (const Subtree& piece : finer) finerWeights.push_back(PieceWeight(setup, piece));
    pieces.erase(pieces.begin() + at);
    weights.erase(weights.begin() + at);
    whole.erase(whole.begin() + at);
    pieces.insert(pieces.begin() + at, finer.begin(), finer.end());
    weights.insert(weights.begin() + at, finerWeights.begin(), finerWeights.end());
    whole.insert(whole.begin() + at, finer.size(), false);
  }
}
