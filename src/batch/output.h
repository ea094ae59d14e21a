// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// Standard output for the batch program: buffered, written in large pieces,
// and a closed pipe (`| head`) ends the program at once and quietly.
#pragma once

#include <cstddef>
#include <string>

class BatchOutput {
 public:
  void Write(const std::string& text) { Append(text.data(), text.size()); }
  void Append(const char* bytes, std::size_t count) {
    buffer_.append(bytes, count);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  // Writes what is held. On a closed pipe the program ends quietly (status
  // 141, as SIGPIPE would end it); on another failure with a message and
  // status 3.
  void Flush();

 private:
  // Large enough that a listing costs few system calls, small enough that a
  // reader sees the first lines at once.
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::string buffer_;
};
