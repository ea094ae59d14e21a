// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// The journal of a run that may be killed and started again (--journal
// FILE): a header naming the problem, the options that change the result and
// the program's version, then one line a finished piece (its prefix, its
// figures and first and last solutions), written and synced about once a
// second: a piece counts as done once its record is synced. A journal of another problem or
// version is refused; a last line cut by a kill is dropped and redone. A
// journal is held by one run at a time (a lock the system drops with the
// run's process).
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "batch/piece_count.h"

class Journal {
 public:
  ~Journal();
  // Opens (or creates) the journal at `path` for the run that `header`
  // names (lines ending in newlines). False with a one-line message in
  // `error` when it belongs to another run, another run holds it, or it is
  // damaged before its end.
  bool Open(const std::string& path, const std::string& header, std::string& error);
  // The records of n's tree name the pieces `pieces` names (PieceName) at
  // their indices: false with a one-line message in `error` otherwise (the
  // tree was split otherwise).
  bool Matches(int n, const std::vector<std::string>& pieces, std::string& error) const;
  // The result of piece `index` of n's tree, when a record holds it.
  const PieceResult* Done(int n, std::size_t index) const;
  // Takes the record of piece `index` (named `piece`), with the length of a
  // listing's output file once the piece's solutions are in it (0 for a
  // count); the record reaches the file at the next Sync.
  void Record(int n, std::size_t index, const std::string& piece, const PieceResult& result, long long outputEnd);
  // Records wait and kSyncSeconds have passed since the last Sync.
  bool SyncDue() const;
  // Writes the waiting records and syncs the file: only then do their pieces
  // count as done for a later run. False (with errno's meaning in `error`)
  // when the disk refused it.
  bool Sync(std::string& error);
  // The listing's output length of the last record: what a resumed listing
  // keeps of its output file.
  long long OutputEnd() const { return outputEnd_; }
  bool Empty() const { return done_.empty(); }
  // A record holds solutions.
  bool AnySolutions() const;

 private:
  bool ReadRecords(const std::string& content, std::size_t start, std::string& error);
  bool WriteSynced(const std::string& text, std::string& error);

  int fd_ = -1;
  std::string waiting_;  // records not yet written
  std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
  std::string path_;
  struct Entry {
    std::string piece;
    PieceResult result;
  };
  std::map<std::pair<int, std::size_t>, Entry> done_;
  long long outputEnd_ = 0;
};
