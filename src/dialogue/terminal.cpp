#include "dialogue/terminal.h"

#include <atomic>

#include "dialogue/status_line.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#ifdef EGYPTIAN_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#endif
#endif

namespace {

static_assert(ATOMIC_BOOL_LOCK_FREE == 2, "the stop request is set by a signal handler");
std::atomic<bool> stopRequested{false};

}  // namespace

bool StopRequested() { return stopRequested.load(std::memory_order_relaxed); }

void ClearStopRequest() { stopRequested.store(false, std::memory_order_relaxed); }

#ifdef _WIN32

// The Windows console edits its lines itself; the rest is POSIX.
void PrepareTerminal() {}
bool InputFromTerminal() { return false; }
void EnterPrompt() {}
std::size_t PromptHeadLength(const char* /*prompt*/, std::size_t length) { return length; }
bool ReadTerminalLine(const char* /*prompt*/, std::string& /*line*/) { return false; }
void SetInterruptAnswer(const char* /*answer*/) {}
void RestoreTerminal() {}

#else

namespace {

bool inputFromTerminal = false;
bool editing = false;
bool outputToTerminal = false;
bool computing = false;    // the computing modes are set, since the last line read
termios foundModes{};      // as the terminal was found: at every prompt and on the way out
termios computingModes{};  // see PrepareTerminal
termios editingModes{};    // the line editor's, once it has set them
volatile std::sig_atomic_t atPrompt = 0;

// The modes that the program has set, which a resumed program sets again (the
// shell gives the terminal its own modes while the program is suspended).
enum Modes : int { kFoundModes, kComputingModes, kEditingModes };
volatile std::sig_atomic_t modesInForce = kFoundModes;

// Set by the signal handlers for the prompt's read to act on.
volatile std::sig_atomic_t resumed = 0;        // continued after a stop: show the prompt again
volatile std::sig_atomic_t resized = 0;        // the window changed its size
volatile std::sig_atomic_t interrupted = 0;    // Ctrl-C at a prompt that takes it as an answer
volatile std::sig_atomic_t interruptible = 0;  // interruptAnswer is set
const char* interruptAnswer = nullptr;

// The signal handlers wake the prompt's wait through this pipe (both ends
// non-blocking): a handler may run on any of the program's threads.
int wakePipe[2] = {-1, -1};

// What ReadKey returns besides a byte.
constexpr int kEndOfInput = -1;
constexpr int kInterrupted = -2;

// Keys typed or pasted at a prompt beyond the line it read: the next prompts
// take them before the terminal.
std::string typedAhead;
std::size_t typedAheadUsed = 0;

// A second Ctrl-C within this time ends the program even during a calculation:
// the way out of a step that does not come back to see the first one.
constexpr std::int64_t kSecondInterruptNs = 1000000000;
std::int64_t lastInterruptNs = 0;  // touched by the SIGINT handler only

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);  // a full pipe wakes anyway
}

void EndBySignal(int signal) {
  RestoreTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered as the handler returns: the process ends as by default
}

void OnInterrupt(int signal) {
  const std::int64_t now = MonotonicNs();
  const bool again = lastInterruptNs != 0 && now - lastInterruptNs < kSecondInterruptNs;
  lastInterruptNs = now;
  if (atPrompt != 0 && interruptible != 0 && !again) {
    interrupted = 1;
    Wake();
    return;
  }
  if (atPrompt != 0 || again) {
    EndBySignal(signal);
    return;
  }
  stopRequested.store(true, std::memory_order_relaxed);
}

// Catches `signal`, unless the program was started with it ignored.
void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// The modes that the program had set, unless it now runs in the background,
// where touching the terminal would stop it.
void SetModesInForce() {
  if (tcgetpgrp(0) != getpgrp()) return;
  const termios* modes = modesInForce == kComputingModes ? &computingModes
                         : modesInForce == kEditingModes ? &editingModes
                                                         : &foundModes;
  tcsetattr(0, TCSANOW, modes);
}

// Ctrl-Z: the terminal gets back the modes it was found in and the status line
// goes, then the program stops as by default (unless the system discards the
// stop: nobody could continue it). OnContinue takes over after `fg`.
void OnSuspend(int signal) {
  const int savedErrno = errno;
  EraseStatusLine();
  tcsetattr(0, TCSANOW, &foundModes);
  std::signal(signal, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, signal);
  std::raise(signal);                               // pending while the handler runs...
  pthread_sigmask(SIG_UNBLOCK, &suspend, nullptr);  // ...and stops the program here until continued
  Catch(signal, OnSuspend);
  SetModesInForce();
  errno = savedErrno;
}

// Continued (after Ctrl-Z or a SIGSTOP): the program's modes again; the status
// line comes back at its next drawing, the prompt at once.
void OnContinue(int /*signal*/) {
  const int savedErrno = errno;
  SetModesInForce();
  resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int /*signal*/) {
  resized = 1;
  Wake();
}

void CatchSignals() {
  Catch(SIGINT, OnInterrupt);
  for (int signal : {SIGTERM, SIGQUIT, SIGHUP}) Catch(signal, EndBySignal);
  Catch(SIGTSTP, OnSuspend);
  Catch(SIGCONT, OnContinue);
  Catch(SIGWINCH, OnResize);
}

bool OpenWakePipe() {
  if (pipe(wakePipe) != 0) return false;
  for (int fd : wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void DrainWakePipe() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// The next key typed ahead, or -1 when none is left.
int TakeTypedAhead() {
  if (typedAheadUsed == typedAhead.size()) return -1;
  return static_cast<unsigned char>(typedAhead[typedAheadUsed++]);
}

// Whether standard input has something to read now (never waits).
bool InputReady() {
  pollfd input{0, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

// Appends what the terminal holds to `keys` without ever waiting, whatever
// modes a suspended and resumed program finds.
void TakeQueuedKeys(std::string& keys) {
  char buffer[4096];
  ssize_t got = 1;
  while (got > 0 && InputReady()) {
    got = read(0, buffer, sizeof buffer);
    if (got > 0) keys.append(buffer, static_cast<std::size_t>(got));
  }
}

void SetModes(Modes modes, const termios& values) {
  if (tcsetattr(0, TCSANOW, &values) == 0) modesInForce = modes;
}

// Computing starts: what was typed ahead at the prompt moves out of the
// terminal's queue, which from now on holds only keys pressed while computing.
void LeavePrompt() {
  atPrompt = 0;
  HoldStatusClock(false);
  SetModes(kComputingModes, computingModes);
  if (modesInForce != kComputingModes) return;
  computing = true;
  typedAhead.erase(0, typedAheadUsed);
  typedAheadUsed = 0;
  TakeQueuedKeys(typedAhead);
}

// Writes to the terminal on standard output, outside the console's buffer
// (which is empty at a prompt).
void WriteToScreen(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(1, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// Waits at a prompt for the next byte of standard input; while it waits, a
// resumed program calls `showAgain`, and a resize is passed to `resize`.
int ReadKey(void (*showAgain)(), void (*resize)()) {
  for (;;) {
    if (interrupted != 0) {
      interrupted = 0;
      return kInterrupted;
    }
    if (resumed != 0) {
      resumed = 0;
      if (showAgain != nullptr) showAgain();
    }
    if (resized != 0) {
      resized = 0;
      if (resize != nullptr) resize();
    }
    pollfd watched[2] = {{0, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) continue;  // a signal: its flag is seen above
    if (watched[1].revents != 0) DrainWakePipe();
    if (watched[0].revents == 0) continue;
    unsigned char byte;
    const ssize_t got = read(0, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return got == 1 ? byte : kEndOfInput;
  }
}

// The prompt being read, for a resumed program to show it again.
const char* currentPrompt = nullptr;

// Without the line editor: the whole prompt again, when standard output is the terminal.
void ShowPlainPromptAgain() {
  if (!outputToTerminal || currentPrompt == nullptr) return;
  WriteToScreen("\r\n", 2);
  WriteToScreen(currentPrompt, std::strlen(currentPrompt));
}

// A line as the terminal's own line discipline edits it; kInterrupted when a
// Ctrl-C ended it.
int ReadPlainLine(std::string& line) {
  line.clear();
  for (;;) {
    int c = TakeTypedAhead();
    if (c < 0) c = ReadKey(ShowPlainPromptAgain, nullptr);
    if (c == kInterrupted) return kInterrupted;
    if (c == kEndOfInput) return line.empty() ? kEndOfInput : 1;  // a last line without its line end still counts
    if (c == '\n') return 1;
    line.push_back(static_cast<char>(c));
  }
}

#ifdef EGYPTIAN_HAVE_READLINE

// Earlier answers that the up arrow recalls: plenty for a session, bounded for a long one.
constexpr int kHistoryLength = 1000;
constexpr int kTabStop = 8;

bool editInterrupted = false;  // the line being edited was ended by a Ctrl-C

// Two columns for the wide characters of East Asian scripts (the Chinese
// texts), one for the others.
int ColumnsOf(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                    (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The code point of the UTF-8 character whose first byte is at `p`.
char32_t CodePointAt(const unsigned char* p) {
  const int length = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 1;
  char32_t c = length == 1 ? *p : *p & (0x7Fu >> length);
  for (int i = 1; i < length && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3Fu);
  return c;
}

// The last line of `prompt` as a screen of `width` columns shows it, each tab
// replaced by the blanks it moves over (up to its stop, and never beyond the
// last column): the line editor writes this line itself, and counts its
// columns to place the cursor and to wrap.
std::string ScreenLine(const char* prompt, int width) {
  const char* lastLine = std::strrchr(prompt, '\n');
  const auto* p = reinterpret_cast<const unsigned char*>(lastLine == nullptr ? prompt : lastLine + 1);
  std::string shown;
  int column = 0;  // in the current row; `width` once the row is full
  for (; *p != 0; ++p) {
    if (*p == '\t') {
      const int stop = std::min((column / kTabStop + 1) * kTabStop, width - 1);
      if (stop > column) shown.append(static_cast<std::size_t>(stop - column), ' ');
      column = std::max(column, stop);
      continue;
    }
    shown += static_cast<char>(*p);
    if ((*p & 0xC0) == 0x80) continue;  // continues a character already counted
    if (column >= width) column = 0;    // this character starts the next row
    column += ColumnsOf(CodePointAt(p));
  }
  return shown;
}

// A resumed program: the head of the prompt on a fresh row, then the line
// editor's last line of it with the answer as far as it was typed.
void ShowEditedPromptAgain() {
  if (currentPrompt == nullptr) return;
  WriteToScreen("\r\n", 2);
  WriteToScreen(currentPrompt, PromptHeadLength(currentPrompt, std::strlen(currentPrompt)));
  rl_forced_update_display();
}

void ResizeEditor() { rl_resize_terminal(); }

// Readline's source of keys: what was typed ahead first, then the terminal. A
// Ctrl-C that the prompt takes as an answer ends the line as Enter would.
int NextKey(FILE* /*stream*/) {
  int key = TakeTypedAhead();
  if (key < 0) key = ReadKey(ShowEditedPromptAgain, ResizeEditor);
  if (key == kInterrupted) {
    editInterrupted = true;
    return '\n';
  }
  return key == kEndOfInput ? EOF : key;
}

void PrepareEditing() {
  // Readline counts columns by LC_CTYPE, and every text of the program is UTF-8.
  if (std::setlocale(LC_CTYPE, "") == nullptr || MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");
  rl_readline_name = "egyptian";
  rl_getc_function = NextKey;
  rl_inhibit_completion = 1;  // Tab is a character like any other
  // The program's own handlers act on the signals at every moment (ReadKey).
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_initialize();
  // A pasted block of answers is taken line by line, as if typed.
  rl_variable_bind("enable-bracketed-paste", "off");
  stifle_history(kHistoryLength);
  editing = true;
}

// Keeps `line` for the up arrow, unless it repeats the answer before it.
void Remember(const std::string& line) {
  if (line.empty()) return;
  const HIST_ENTRY* previous = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
  if (previous != nullptr && line == previous->line) return;
  add_history(line.c_str());
}

int ReadEditedLine(const char* prompt, std::string& line) {
  rl_reset_screen_size();  // the window may have changed while the program computed
  int rows = 0;
  int columns = 0;
  rl_get_screen_size(&rows, &columns);
  const std::string shown = ScreenLine(prompt, columns);
  editInterrupted = false;
  char* edited = readline(shown.c_str());
  if (edited == nullptr) return kEndOfInput;
  line = edited;
  std::free(edited);
  if (editInterrupted) return kInterrupted;
  Remember(line);
  return 1;
}

#endif

}  // namespace

void PrepareTerminal() {
  if (isatty(0) == 0 || tcgetattr(0, &foundModes) != 0 || !OpenWakePipe()) return;
  inputFromTerminal = true;
  outputToTerminal = isatty(1) != 0;
  // While computing: no echo, so that keys pressed do not mix with the output;
  // no lines, so that every key can be read at once and dropped; and no flush
  // of the output on Ctrl-C, which now only stops a calculation.
  computingModes = foundModes;
  computingModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  computingModes.c_lflag |= static_cast<tcflag_t>(NOFLSH);
  computingModes.c_cc[VMIN] = 0;
  computingModes.c_cc[VTIME] = 0;
  editingModes = foundModes;
  CatchSignals();
  std::atexit(RestoreTerminal);
  if (isatty(2) != 0) EnableStatusLine();
#ifdef EGYPTIAN_HAVE_READLINE
  if (outputToTerminal) PrepareEditing();
#endif
}

bool InputFromTerminal() { return inputFromTerminal; }

void EnterPrompt() {
  if (!inputFromTerminal) return;
  HoldStatusClock(true);  // the time of a calculation leaves out its waits for an answer
  if (computing) {
    // Read and dropped rather than flushed: a Ctrl-C still on its way through
    // the terminal must still reach the program.
    std::string dropped;
    TakeQueuedKeys(dropped);
    SetModes(kFoundModes, foundModes);
    computing = false;
  }
#ifdef EGYPTIAN_HAVE_READLINE
  // Keys typed as soon as the prompt shows reach the editor as they are, not
  // through the terminal's own line editing (readline then keeps these modes).
  if (editing) {
    rl_prep_terminal(1);
    if (tcgetattr(0, &editingModes) == 0) modesInForce = kEditingModes;
  }
#endif
  // The prompt is about to be written whole: a resume or a resize while the
  // program computed needs nothing more.
  resumed = 0;
  resized = 0;
  atPrompt = 1;
}

std::size_t PromptHeadLength(const char* prompt, std::size_t length) {
  if (!editing) return length;
  const char* lastLine = std::strrchr(prompt, '\n');
  return lastLine == nullptr ? 0 : static_cast<std::size_t>(lastLine - prompt) + 1;
}

bool ReadTerminalLine([[maybe_unused]] const char* prompt, std::string& line) {
  currentPrompt = prompt;
  int read = kEndOfInput;
#ifdef EGYPTIAN_HAVE_READLINE
  if (editing) read = ReadEditedLine(prompt, line);
#endif
  if (!editing) read = ReadPlainLine(line);
  currentPrompt = nullptr;
  if (read == kInterrupted) line = interruptAnswer;
  LeavePrompt();
  ClearStatusLine();  // the quiet second starts with the answer
  return read != kEndOfInput;
}

void SetInterruptAnswer(const char* answer) {
  interruptAnswer = answer;
  interrupted = 0;
  interruptible = answer != nullptr ? 1 : 0;
}

void RestoreTerminal() {
  EraseStatusLine();
  if (inputFromTerminal) tcsetattr(0, TCSANOW, &foundModes);
}

#endif
