// The batch program's run: the same analysis and the same engine as the
// dialogue, its results written for scripts.
#include "batch/batch_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/estimate_share.h"
#include "batch/extreme.h"
#include "batch/formats.h"
#include "batch/journal.h"
#include "batch/piece_count.h"
#include "batch/piece_farm.h"
#include "batch/piece_workers.h"
#include "batch/stop_signals.h"
#include "calculation/calculation.h"
#include "calculation/problem_analysis.h"
#include "dialogue/status_line.h"
#include "search/engine.h"
#include "search/estimate.h"
#include "search/estimate_shares.h"
#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// How long the main thread waits for a piece before it refreshes the status
// line: the line's own pace.
constexpr std::chrono::microseconds kStatusPause{100000};

constexpr char kNoSolution[] = "No solution given the constraints!";
constexpr char kIncompatible[] = "The constraints are not compatible!";

// The search being read and its figures, for the status line.
const SolutionSource* activeSearch = nullptr;
int statusN = 0;
std::int64_t statusCount = 0;
// The estimated solutions of statusN, when --estimate made one (else 0).
int estimatedN = 0;
double estimatedSolutions = 0;

void WriteStatusFigures(StatusFields& fields) {
  std::string count = StatusNumber(statusCount) + " solutions";
  // Beyond 2^62 the figure says little more than its order of magnitude.
  constexpr double kLargestShown = 4.6e18;
  if (estimatedN == statusN && estimatedSolutions >= 1 && estimatedSolutions < kLargestShown) {
    count += " of ~" + StatusNumber(static_cast<std::int64_t>(estimatedSolutions));
  }
  AddSearchStatus(fields, statusN, activeSearch, count);
}

// The writer flushes while the search is waited for, so that a reader of a
// slow listing sees each solution soon; the status line stays alive.
ResultWriter* waitingWriter = nullptr;
void WaitForSearch(void* /*context*/) {
  if (waitingWriter != nullptr) waitingWriter->Flush();
  RefreshStatusLine();
}

class BatchRun {
 public:
  explicit BatchRun(const BatchRequest& request)
      : request_(request), writer_(MakeResultWriter(request.format)), started_(std::chrono::steady_clock::now()) {}

  int Run();
  // A rank other than 0 of an MPI job: counts the pieces handed to it.
  int Serve();

 private:
  bool OpenJournal();
  std::string JournalHeader() const;
  EngineOptions Options() const;
  void SearchPieces(int n);
  EngineOptions OnePieceOptions() const;
  PieceWorkers::Work PieceWork(const SearchSetup& setup, const std::vector<Subtree>& pieces,
                               std::vector<PieceSearch>& searches) const;
  // The pieces of one n as they come back, written and combined in order.
  struct PiecesInOrder {
    std::vector<PieceResult> results;
    std::vector<std::string> listings;
    std::vector<bool> arrived;
    std::vector<std::string> names;  // PieceName of each
    std::size_t next = 0;            // the first piece not yet written
    PieceResult total;               // of the pieces before next
  };
  bool SearchPiecesHere(int n, const SearchSetup& setup, const std::vector<Subtree>& pieces,
                        const std::vector<std::size_t>& todo, PiecesInOrder& order);
  bool PieceDoneAt(int n, std::size_t index, const PieceResult& result, const std::string& listing,
                   PiecesInOrder& order);
  bool WriteInOrder(int n, PiecesInOrder& order);
  bool Record(int n, std::size_t index, const PiecesInOrder& order, long long outputEnd);
  bool SyncJournal();
  bool OpenOutput(long long keep);
  bool Analyse();
  EstimateOptions EstimateOptionsOf() const;
  TreeEstimate EstimateShared(int n, const EstimateOptions& options);
  void EstimateFirstLength();
  void SearchLengths();
  void Single(const LengthTests& tests, int n);
  void SearchLength(int n);
  void Found(int n, const PieceResult& total);
  SearchSetup SetupFor(int n) const;
  int End();

  const BatchRequest& request_;
  std::unique_ptr<ResultWriter> writer_;
  std::chrono::steady_clock::time_point started_;
  ProblemConstraints problem_;
  LengthRange range_;
  BatchSummary summary_;
  std::shared_ptr<RootFactoring> root_ = std::make_shared<RootFactoring>();
  bool estimateFound_ = true;
  std::unique_ptr<Journal> journal_;
  bool journalFailed_ = false;   // a record could not be written: status 3
  bool journalRefused_ = false;  // its records are of another split: status 2
};

// The problem in force, as the dialogue's entry makes it. False (with the
// reason) when the constraints leave no n.
bool BatchRun::Analyse() {
  const ZZ divisor = NTL::GCD(request_.pEntered, request_.qEntered);
  problem_.p = request_.pEntered / divisor;
  problem_.q = request_.qEntered / divisor;
  problem_.type = request_.type;
  problem_.parity = request_.parity;
  problem_.step = request_.parity == 0 ? 1 : 2;
  summary_.p = problem_.p;
  summary_.q = problem_.q;
  summary_.type = problem_.type;
  summary_.parity = problem_.parity;
  if (OddUnknownsImpossible(problem_)) {
    summary_.reason = kNoSolution;
    return false;
  }
  SetBoundsInForce(request_.minFirst, request_.maxLast, problem_);
  if (!DeriveLengthRange(problem_, request_.nLow, request_.nHigh, range_)) {
    summary_.reason = kIncompatible;
    return false;
  }
  // The value 1 excluded: x1 from the least admissible value above 1.
  if (request_.excludeOne && problem_.minFirst < 2) problem_.minFirst = problem_.parity == 1 ? 3 : 2;
  return true;
}

SearchSetup BatchRun::SetupFor(int n) const { return SearchSetupFor(problem_, n, root_); }

// The estimate's options of the whole job, as the user gave them.
EstimateOptions BatchRun::EstimateOptionsOf() const {
  EstimateOptions options;
  options.seed = request_.seed;
  options.probes = request_.probes;
  options.stopRequested = StopSignalled;
  return options;
}

// n's estimate: under MPI each rank probes its share, with its own seed,
// rank 0 too while the others work, and their shares are combined.
TreeEstimate BatchRun::EstimateShared(int n, const EstimateOptions& options) {
  const SearchSetup setup = SetupFor(n);
  if (RankCount() == 1) return EstimateTree(setup, options);
  std::vector<TreeEstimate> shares(1);
  const std::vector<std::string> texts =
      GatherShares(n, [&] { shares[0] = EstimateTree(setup, ShareOptions(options, 0, RankCount())); });
  for (const std::string& text : texts) {
    TreeEstimate share;
    if (ReadEstimateText(text, share) && share.n == n) shares.push_back(share);
  }
  return CombineEstimates(shares);
}

// The estimate of the first n that the exact tests leave and whose probes
// find solutions (or a single solution, which needs none).
void BatchRun::EstimateFirstLength() {
  LengthTests tests;
  tests.Reset();
  const EstimateOptions options = EstimateOptionsOf();
  for (int n = NTL::IsZero(range_.nLow) ? 1 : NTL::conv<int>(range_.nLow);; ++n) {
    if (StopSignalled()) return;
    if (n > kMaxUnknowns || tests.PastLastLength(problem_, range_, ZZ(n), n)) break;
    const LengthVerdict verdict = tests.Settle(problem_, n);
    if (verdict == LengthVerdict::kImpossible) continue;
    TreeEstimate estimate;
    if (verdict == LengthVerdict::kSingle) {
      estimate.n = n;
      estimate.solutions = {1, 1, 1};
      estimate.exact = true;
    } else {
      estimate = EstimateShared(n, options);
    }
    if (estimate.solutions.value > 0 || StopSignalled()) {
      estimatedN = n;
      estimatedSolutions = estimate.solutions.value;
      writer_->Estimate(estimate);
      writer_->Flush();
      return;
    }
  }
  estimateFound_ = false;
  summary_.reason = kNoSolution;
}

// P/Q is the largest sum of n terms: the smallest progression is the one solution.
void BatchRun::Single(const LengthTests& tests, int n) {
  std::vector<std::string> values;
  for (int i = 1; i <= n; ++i) {
    const ZZ term = tests.ProgressionTerm(i);
    values.push_back(Decimal(ValueRef{false, 0, &term}));
  }
  if (request_.mode == OutputMode::kList || request_.mode == OutputMode::kFirst) writer_->Solution(values);
  PieceResult single;
  single.count = 1;
  single.largestLast = tests.ProgressionTerm(n);
  single.smallestFirst = tests.ProgressionTerm(1);
  single.first = values;
  single.last = values;
  Found(n, single);
}

// The summary's figures of n, whose solutions are `total`'s (none when its
// count is 0).
void BatchRun::Found(int n, const PieceResult& total) {
  if (total.count == 0) return;
  summary_.found = true;
  summary_.n = n;
  summary_.count = total.count;
  summary_.largestLast = total.largestLast;
  summary_.smallestFirst = total.smallestFirst;
  summary_.first = total.first;
  summary_.last = total.last;
}

EngineOptions BatchRun::Options() const {
  EngineOptions options;
  options.threads = request_.threads > 0 ? request_.threads : SearchThreadCount();
  options.stopRequested = StopSignalled;
  options.wait = WaitForSearch;
  return options;
}

// A piece searched on one worker of a run's own: one thread, and no wait
// function, which would touch the writer and the status line of the main
// thread.
EngineOptions BatchRun::OnePieceOptions() const {
  EngineOptions options = Options();
  options.threads = 1;
  options.wait = nullptr;
  return options;
}

// The work of the piece workers of this run (or rank) on `pieces` of the
// tree of `setup` (both read when a piece starts): a piece counted or listed
// on the worker's own search, one of `searches` (a slot a worker), restarted
// from piece to piece.
PieceWorkers::Work BatchRun::PieceWork(const SearchSetup& setup, const std::vector<Subtree>& pieces,
                                       std::vector<PieceSearch>& searches) const {
  const EngineOptions one = OnePieceOptions();
  const bool listing = request_.mode == OutputMode::kList;
  searches.resize(static_cast<std::size_t>(std::max(1, Options().threads)));
  return [&setup, &pieces, &searches, one, listing](int worker, std::size_t index, PieceResult& result,
                                                    std::string& text) {
    if (index >= pieces.size() || StopSignalled()) return false;
    PieceSearch& search = searches[static_cast<std::size_t>(worker)];
    return listing ? ListPiece(setup, pieces[index], one, search, result, text)
                   : CountPiece(setup, pieces[index], one, search, result);
  };
}

// The piece's record in the journal, if there is one, synced when it is due:
// false (the run then stops with status 3) when it cannot be written.
bool BatchRun::Record(int n, std::size_t index, const PiecesInOrder& order, long long outputEnd) {
  if (!journal_ || journal_->Done(n, index) != nullptr) return true;
  journal_->Record(n, index, order.names[index], order.results[index], outputEnd);
  return !journal_->SyncDue() || SyncJournal();
}

// The journal's waiting records on the disk, a listing's solutions before
// them (a record must never promise output that a power cut could lose):
// false (status 3) when the disk refused.
bool BatchRun::SyncJournal() {
  if (!journal_) return true;
  std::string error;
  if (request_.mode == OutputMode::kList) {
    writer_->Flush();
    if (!request_.output.empty() && fsync(1) != 0) error = request_.output + ": " + std::strerror(errno);
  }
  if (error.empty() && journal_->Sync(error)) return true;
  std::fprintf(stderr, "egyptian-batch: %s\n", error.c_str());
  journalFailed_ = true;
  return false;
}

// A finished piece: a count's in the journal at once, then its solutions
// written and its figures combined once every piece before it is.
bool BatchRun::PieceDoneAt(int n, std::size_t index, const PieceResult& result, const std::string& listing,
                           PiecesInOrder& order) {
  order.results[index] = result;
  if (request_.mode != OutputMode::kList && !Record(n, index, order, 0)) return false;
  order.listings[index] = listing;
  order.arrived[index] = true;
  statusCount += result.count;
  return WriteInOrder(n, order);
}

// The pieces arrived after the last written: their solutions and figures. A
// listing's piece is recorded once its solutions are on the disk, with the
// output's length that a resumed run keeps.
bool BatchRun::WriteInOrder(int n, PiecesInOrder& order) {
  std::vector<std::vector<std::string>> solutions;
  for (; order.next < order.arrived.size() && order.arrived[order.next]; ++order.next) {
    ReadListing(order.listings[order.next], solutions);
    for (const std::vector<std::string>& values : solutions) writer_->Solution(values);
    std::string().swap(order.listings[order.next]);
    Combine(order.total, order.results[order.next]);
    if (request_.mode == OutputMode::kList && journal_) {
      writer_->Flush();
      if (!Record(n, order.next, order, lseek(1, 0, SEEK_CUR))) return false;
    }
  }
  RefreshStatusLine();
  return true;
}

// The pieces `todo` searched here, side by side on the run's threads, one
// each, at most one more in hand than threads so that a listing's pieces
// that arrive out of order stay few. False when stopped or refused.
bool BatchRun::SearchPiecesHere(int n, const SearchSetup& setup, const std::vector<Subtree>& pieces,
                                const std::vector<std::size_t>& todo, PiecesInOrder& order) {
  std::vector<PieceSearch> searches;
  PieceWorkers workers(Options().threads, PieceWork(setup, pieces, searches));
  const std::size_t most = static_cast<std::size_t>(workers.Threads()) + 1;
  bool going = true;
  std::size_t next = 0;
  for (;;) {
    while (going && next < todo.size() && workers.InHand() < most) workers.Submit(todo[next++]);
    if (workers.InHand() == 0) return going;
    FinishedPiece piece;
    if (!workers.Take(kStatusPause, piece)) {
      RefreshStatusLine();
      continue;
    }
    if (going && (!piece.whole || !PieceDoneAt(n, piece.index, piece.result, piece.listing, order))) going = false;
  }
}

// A search in pieces: those of the journal taken as they are, the others
// counted (or listed) here or by the other ranks, their solutions written
// and their figures combined in the walk's order.
void BatchRun::SearchPieces(int n) {
  const SearchSetup setup = SetupFor(n);
  std::vector<Subtree> pieces;
  std::vector<double> weights;
  SplitTree(setup, pieces, weights);
  PiecesInOrder order;
  order.results.resize(pieces.size());
  order.listings.resize(pieces.size());
  order.arrived.assign(pieces.size(), false);
  for (const Subtree& piece : pieces) order.names.push_back(PieceName(piece));
  std::string error;
  if (journal_ && !journal_->Matches(n, order.names, error)) {
    std::fprintf(stderr, "egyptian-batch: %s\n", error.c_str());
    journalRefused_ = true;
    summary_.complete = false;
    return;
  }
  std::vector<std::size_t> todo;
  statusN = n;
  statusCount = 0;
  bool finished = true;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const PieceResult* done = journal_ ? journal_->Done(n, index) : nullptr;
    if (done == nullptr) {
      todo.push_back(index);
    } else {
      order.results[index] = *done;
      order.arrived[index] = true;
      statusCount += done->count;
    }
  }
  // A count's pieces may finish in any order; a listing's are written in
  // the walk's, and kept in memory until then: they go in that order.
  if (request_.mode == OutputMode::kCount) HeaviestFirst(weights, todo);
  if (RankCount() > 1) {
    finished =
        HandOutPieces(n, todo, weights, [&](std::size_t index, const PieceResult& result, const std::string& text) {
          return PieceDoneAt(n, index, result, text, order);
        });
  } else {
    finished = SearchPiecesHere(n, setup, pieces, todo, order);
  }
  if (finished) finished = WriteInOrder(n, order);  // when the journal held every piece
  // What was finished stays done, even when the run was stopped.
  if (!journalFailed_ && !SyncJournal()) finished = false;
  if (!finished || StopSignalled()) summary_.complete = false;
  Found(n, order.total);
}

void BatchRun::SearchLength(int n) {
  // A listing of the first solutions stays with one rank: the others would
  // walk the whole tree for nothing.
  if ((request_.mode == OutputMode::kCount || request_.mode == OutputMode::kList) && (journal_ || RankCount() > 1)) {
    SearchPieces(n);
    return;
  }
  const SearchSetup setup = SetupFor(n);
  Enumeration search(setup, Options());
  activeSearch = &search;
  waitingWriter = writer_.get();
  statusN = n;
  const bool listing = request_.mode == OutputMode::kList || request_.mode == OutputMode::kFirst;
  if (!listing) search.SendRuns(kCountRunLimit);
  SearchTally tally;
  std::vector<std::string> values;
  while (search.Next()) {
    tally.Take(search);
    statusCount = tally.Count();
    if (listing) {
      tally.Values(search, values);
      writer_->Solution(values);
    }
    RefreshStatusLine();
    if (request_.mode == OutputMode::kFirst && tally.Count() >= request_.firstCount) {
      summary_.complete = search.Current().endsSearch();
      break;
    }
    if (search.Current().endsSearch()) break;
  }
  if (StopSignalled()) summary_.complete = false;
  PieceResult total;
  tally.End(search, total);
  Found(n, total);
  activeSearch = nullptr;
  waitingWriter = nullptr;
}

// n from the first the range allows, until one has solutions.
void BatchRun::SearchLengths() {
  LengthTests tests;
  tests.Reset();
  for (int n = NTL::IsZero(range_.nLow) ? 1 : NTL::conv<int>(range_.nLow);; ++n) {
    if (StopSignalled()) {
      summary_.complete = false;
      return;
    }
    if (n > kMaxUnknowns || tests.PastLastLength(problem_, range_, ZZ(n), n)) {
      summary_.reason = kNoSolution;
      return;
    }
    statusN = n;
    const LengthVerdict verdict = tests.Settle(problem_, n);
    if (verdict == LengthVerdict::kSingle) {
      Single(tests, n);
      return;
    }
    if (verdict == LengthVerdict::kSearch) SearchLength(n);
    if (summary_.found || !summary_.complete) return;
  }
}

int BatchRun::End() {
  DismissRanks();
  ClearStatusLine();
  EraseStatusLine();
  summary_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (request_.mode != OutputMode::kNone || !estimateFound_ || !summary_.reason.empty()) writer_->Summary(summary_);
  writer_->Flush();
  if (!summary_.found && !summary_.reason.empty() && !request_.quiet)
    std::fprintf(stderr, "egyptian-batch: %s\n", summary_.reason.c_str());
  if (StopSignalled()) return StopStatus();
  if (journalFailed_) return 3;
  if (request_.mode == OutputMode::kNone) return estimateFound_ ? 0 : 1;
  return summary_.found ? 0 : 1;
}

int BatchRun::Run() {
  if (isatty(2) != 0 && !request_.quiet) EnableStatusLine();
  StartStatusLine(WriteStatusFigures);
  if (!Analyse()) {
    if (OpenOutput(0)) return End();
    DismissRanks();
    return 3;
  }
  if (!request_.journal.empty() && !OpenJournal()) {
    DismissRanks();
    return 2;
  }
  const bool resumedListing = journal_ && request_.mode == OutputMode::kList && !journal_->Empty();
  if (!OpenOutput(resumedListing ? journal_->OutputEnd() : 0)) {
    DismissRanks();
    return 3;
  }
  if (resumedListing && journal_->AnySolutions()) writer_->AfterSolutions();
  // A resumed listing's file holds the estimate already.
  if (request_.estimate && !resumedListing) EstimateFirstLength();
  if (request_.mode != OutputMode::kNone && !StopSignalled()) SearchLengths();
  if (journalRefused_) {
    DismissRanks();
    ClearStatusLine();
    EraseStatusLine();
    return 2;
  }
  return End();
}

const char* FormatName(OutputFormat format) {
  return format == OutputFormat::kCsv ? "csv" : format == OutputFormat::kJson ? "json" : "text";
}

// The problem in force and the options that change the result (a listing's
// format too: the journal keeps its file's length); the version, since
// another may split the tree otherwise.
std::string BatchRun::JournalHeader() const {
  std::ostringstream header;
  header << "egyptian-batch journal 1\n"
         << "version " << EGYPTIAN_VERSION << "\n"
         << "problem " << problem_.p << "/" << problem_.q << " type " << problem_.type << " parity " << problem_.parity
         << " min-x1 " << problem_.minFirst << " max-xn " << problem_.maxLast << " n-min " << range_.nLow << " n-max "
         << range_.nHigh
         << (request_.mode == OutputMode::kList ? std::string(" list ") + FormatName(request_.format) : " count")
         << "\n";
  return header.str();
}

// --output FILE in place of standard output, its first `keep` bytes kept (a
// resumed listing's), the rest dropped. False with a message when it cannot.
bool BatchRun::OpenOutput(long long keep) {
  if (request_.output.empty()) return true;
  const int fd = open(request_.output.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool ready = fd >= 0 && ftruncate(fd, static_cast<off_t>(keep)) == 0 &&
                     lseek(fd, static_cast<off_t>(keep), SEEK_SET) == static_cast<off_t>(keep) && dup2(fd, 1) == 1;
  if (!ready) std::fprintf(stderr, "egyptian-batch: %s: %s\n", request_.output.c_str(), std::strerror(errno));
  if (fd >= 0) close(fd);
  return ready;
}

bool BatchRun::OpenJournal() {
  journal_ = std::make_unique<Journal>();
  std::string error;
  if (journal_->Open(request_.journal, JournalHeader(), error)) return true;
  ClearStatusLine();
  EraseStatusLine();
  std::fprintf(stderr, "egyptian-batch: %s\n", error.c_str());
  return false;
}

int BatchRun::Serve() {
  if (!Analyse()) {
    ServePieces(
        1, [](int) {}, [](int, std::size_t, PieceResult&, std::string&) { return false; },
        [](int) { return std::string(); });
    return 0;
  }
  SearchSetup setup;
  std::vector<Subtree> pieces;
  std::vector<PieceSearch> searches;
  ServePieces(
      Options().threads,
      [&](int n) {
        // The searches of the last n go with its set-up.
        for (PieceSearch& search : searches) search.reset();
        setup = SetupFor(n);
        SplitTree(setup, pieces);
      },
      PieceWork(setup, pieces, searches),
      [&](int n) {
        const EstimateOptions options = ShareOptions(EstimateOptionsOf(), OwnRank(), RankCount());
        return EstimateText(EstimateTree(SetupFor(n), options));
      });
  return 0;
}

}  // namespace

int RunBatch(const BatchRequest& request) {
  BatchRun run(request);
  return OwnRank() == 0 ? run.Run() : run.Serve();
}
