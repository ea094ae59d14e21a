// The journal's file: read back at start, appended to a synced line at a
// time.
#include "batch/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The word that opens a piece's record; the record ends with kRecordEnd so
// that a line cut just before its newline is still seen as cut.
constexpr char kRecordWord[] = "piece";
constexpr char kRecordEnd[] = " .";

// Records are synced together at most this often: a sync costs some
// milliseconds, a piece may take one, and a kill costs at most the pieces of
// the last second.
constexpr double kSyncSeconds = 1.0;

bool ReadAll(int fd, std::string& content) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

// One record: "piece N INDEX PIECE-NAME OUTPUT-LENGTH <piece text> .".
bool ParseRecord(const std::string& line, int& n, std::size_t& index, std::string& piece, long long& outputEnd,
                 PieceResult& result) {
  const std::size_t endLength = sizeof kRecordEnd - 1;
  if (line.size() < endLength || line.compare(line.size() - endLength, endLength, kRecordEnd) != 0) return false;
  std::istringstream in(line.substr(0, line.size() - endLength));
  std::string word;
  long long nValue = 0, indexValue = 0;
  if (!(in >> word >> nValue >> indexValue >> piece >> outputEnd) || word != kRecordWord || nValue < 1 ||
      indexValue < 0 || outputEnd < 0) {
    return false;
  }
  std::string rest;
  std::getline(in, rest);
  n = static_cast<int>(nValue);
  index = static_cast<std::size_t>(indexValue);
  return ReadPieceText(rest, result);
}

// Line `index` (from 0) of `text`, without its newline.
std::string LineOf(const std::string& text, int index) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i <= index; ++i) {
    if (!std::getline(in, line)) return "";
  }
  return line;
}

// Why a journal's header is not the run's: the first of its lines that differ.
std::string Mismatch(const std::string& content, const std::string& header) {
  if (LineOf(content, 0) != LineOf(header, 0)) return "not a journal of this program ('" + LineOf(content, 0) + "')";
  if (LineOf(content, 1) != LineOf(header, 1)) {
    return "written by another " + LineOf(content, 1) + " (this is " + LineOf(header, 1) + ")";
  }
  return "a journal of another run: '" + LineOf(content, 2) + "' (this is '" + LineOf(header, 2) + "')";
}

}  // namespace

Journal::~Journal() {
  if (fd_ >= 0) close(fd_);
}

bool Journal::Open(const std::string& path, const std::string& header, std::string& error) {
  path_ = path;
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string content;
  if (fd_ < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Two runs appending to one journal would mix their records: a job killed
  // by the loss of its launcher may leave ranks that still write for a while.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    error = path + ": " + (errno == EWOULDBLOCK ? std::string("in use by another run") : std::strerror(errno));
    return false;
  }
  if (!ReadAll(fd_, content)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Empty, or a header cut by a kill at the very start: begin again.
  if (content.size() < header.size() && header.compare(0, content.size(), content) == 0) {
    if (ftruncate(fd_, 0) != 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    return WriteSynced(header, error);
  }
  if (content.compare(0, header.size(), header) != 0) {
    error = path + ": " + Mismatch(content, header);
    return false;
  }
  return ReadRecords(content, header.size(), error);
}

// The records after the header; a cut last line is dropped from the file.
bool Journal::ReadRecords(const std::string& content, std::size_t start, std::string& error) {
  std::size_t at = start;
  while (at < content.size()) {
    const std::size_t end = content.find('\n', at);
    const std::string line = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
    int n = 0;
    std::size_t index = 0;
    PieceResult result;
    long long outputEnd = 0;
    std::string piece;
    const bool whole = end != std::string::npos && ParseRecord(line, n, index, piece, outputEnd, result);
    if (!whole) {
      const bool last = end == std::string::npos || end + 1 == content.size();
      if (!last) {
        error = path_ + ": damaged record before the journal's end: '" + line + "'";
        return false;
      }
      std::fprintf(stderr, "egyptian-batch: %s: dropped the cut last record, its piece is done again\n", path_.c_str());
      if (ftruncate(fd_, static_cast<off_t>(at)) != 0 || fsync(fd_) != 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
      }
      return true;
    }
    done_[{n, index}] = {piece, result};
    outputEnd_ = outputEnd;
    at = end + 1;
  }
  return true;
}

bool Journal::Matches(int n, const std::vector<std::string>& pieces, std::string& error) const {
  for (const auto& record : done_) {
    if (record.first.first != n) continue;
    const std::size_t index = record.first.second;
    if (index < pieces.size() && pieces[index] == record.second.piece) continue;
    error = path_ + ": piece " + std::to_string(index) + " of n = " + std::to_string(n) + " is " + record.second.piece +
            " there, " + (index < pieces.size() ? pieces[index] : "none") +
            " in this run: the tree was split otherwise";
    return false;
  }
  return true;
}

const PieceResult* Journal::Done(int n, std::size_t index) const {
  const auto found = done_.find({n, index});
  return found == done_.end() ? nullptr : &found->second.result;
}

void Journal::Record(int n, std::size_t index, const std::string& piece, const PieceResult& result,
                     long long outputEnd) {
  std::ostringstream line;
  line << kRecordWord << ' ' << n << ' ' << index << ' ' << piece << ' ' << outputEnd << ' ' << PieceText(result)
       << kRecordEnd << '\n';
  waiting_ += line.str();
  done_[{n, index}] = {piece, result};
  outputEnd_ = outputEnd;
}

bool Journal::SyncDue() const {
  return !waiting_.empty() &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - lastSync_).count() >= kSyncSeconds;
}

bool Journal::Sync(std::string& error) {
  lastSync_ = std::chrono::steady_clock::now();
  if (waiting_.empty()) return true;
  if (!WriteSynced(waiting_, error)) return false;
  waiting_.clear();
  return true;
}

// The whole text in the file and on the disk.
bool Journal::WriteSynced(const std::string& text, std::string& error) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = write(fd_, text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = path_ + ": " + std::strerror(errno);
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  if (fsync(fd_) != 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Journal::AnySolutions() const {
  for (const auto& record : done_) {
    if (record.second.result.count > 0) return true;
  }
  return false;
}
