/*
 * Fills nothing itself: Write and Append collect bytes until kFlushAt, then this loop pushes them
 * all to file descriptor 1, retrying after a signal interrupts a write.
 */
#include "batch/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogue/status_line.h"

void BatchOutput::Flush() {
  if (buffer_.empty()) return;
  // The status line shares the terminal only when standard output is one.
  if (isatty(1) != 0) ClearStatusLine();
  const char* bytes = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t written = write(1, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) _exit(141);
    // A zero return is treated as a failure too, so the loop cannot spin without making progress.
    if (written <= 0) {
      std::fprintf(stderr, "egyptian-batch: cannot write the output: %s\n", std::strerror(errno));
      _exit(3);
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  // The buffer is emptied only once every byte is out; a short write just advances the pointer and
  // loops.
  buffer_.clear();
}
