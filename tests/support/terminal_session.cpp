/*
 * Runs the program under test on a pseudo-terminal, with each standard stream either on the
 * terminal or on a pipe, so tests can type keys, send signals, resize the window and read back
 * both the raw screen bytes and the piped output. With job control, a session leader runs the
 * program in its own foreground process group and reports the program's id through a pipe. Pump is
 * the only reader, and every wait method loops over it until text appears, a deadline passes or
 * /proc shows the wanted process state.
 */
#include "support/terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "support/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double SecondsUntil(Clock::time_point deadline) {
  return std::chrono::duration<double>(deadline - Clock::now()).count();
}

void WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // A failed or zero-length write stops silently, leaving the rest of the bytes unsent.
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

// Appends what `fd` has to `to`; closes it at its end.
void Take(int& fd, std::string& to) {
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    to.append(buffer, static_cast<std::size_t>(got));
  } else {
    // End of file or an error closes the descriptor and sets it to -1, which poll ignores, so a
    // finished stream no longer wakes Pump.
    close(fd);
    fd = -1;
  }
}

// In the child: the standard streams, a known terminal type and no key
// bindings of the machine's user, then the program.
[[noreturn]] void StartProgram(int in, int out, int err, const std::vector<int>& toClose) {
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // After dup2 the originals are closed, so the program keeps only its standard streams from these
  // pipes and the terminal.
  for (int fd : toClose) close(fd);
  setenv("TERM", "xterm", 1);
  setenv("INPUTRC", "/dev/null", 1);
  execl(ProgramPath(), ProgramPath(), static_cast<char*>(nullptr));
  _exit(127);
}

// In the child, the session's leader: runs the program as a shell runs a job,
// in a process group of its own in the foreground (so that Ctrl-Z stops it),
// tells its id through `report`, and ends as it ends.
[[noreturn]] void RunAsJob(int terminal, int report, int in, int out, int err, const std::vector<int>& toClose) {
  int go[2];
  if (pipe(go) != 0) _exit(127);
  const pid_t program = fork();
  if (program == 0) {
    // Both the program and the leader call setpgid, so the group exists whichever of the two runs
    // first.
    setpgid(0, 0);
    char byte;
    close(go[1]);
    // Started only once in the foreground, where it may set the terminal's modes.
    if (read(go[0], &byte, 1) != 1) _exit(127);
    close(go[0]);
    StartProgram(in, out, err, toClose);
  }
  setpgid(program, program);
  // SIGTTOU is ignored, as a shell does, so that handing the terminal to another group cannot stop
  // the leader.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(terminal, program);
  const int id = program;
  // The id is sent before the program is released, so the constructor has it before the program
  // runs.
  if (write(report, &id, sizeof id) != sizeof id || write(go[1], "g", 1) != 1) _exit(127);
  int status = 0;
  // The loop retries until waitpid succeeds; stops do not end the wait, and a death by signal
  // becomes 128 plus the signal number, as in a shell.
  while (waitpid(program, &status, 0) < 0) {
  }
  _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
}

}  // namespace

TerminalSession::TerminalSession(TerminalStreams streams, const std::string& pipedInput, TerminalSetup setup)
    : setup_(setup) {
  winsize size{};
  size.ws_row = setup.rows;
  size.ws_col = setup.columns;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  // The terminal's modes as opened are kept for RestoreStartModes and ModesAsBefore.
  tcgetattr(slave_, &startModes_);
  int input[2];
  int output[2];
  int errors[2];
  int report[2];
  if (pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0 || pipe(report) != 0) std::abort();
  child_ = fork();
  if (child_ == 0) {
    // A session of its own, with the terminal as its controlling terminal: Ctrl-C reaches it alone.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    // Each stream flagged in `streams` uses the terminal itself; the others use a pipe.
    const int in = streams.input ? slave_ : input[0];
    const int out = streams.output ? slave_ : output[1];
    const int err = streams.errors ? slave_ : errors[1];
    const std::vector<int> toClose = {master_,   slave_,    input[0],  input[1],  output[0],
                                      output[1], errors[0], errors[1], report[0], report[1]};
    if (setup.jobControl) RunAsJob(slave_, report[1], in, out, err, toClose);
    StartProgram(in, out, err, toClose);
  }
  close(input[0]);
  close(output[1]);
  close(errors[1]);
  close(report[1]);
  program_ = child_;
  int id = 0;
  // Without job control, or when no id arrives, program_ stays the direct child and signals go to
  // it.
  if (setup.jobControl && read(report[0], &id, sizeof id) == sizeof id) program_ = id;
  close(report[0]);
  // Piped input is written whole and its pipe closed before the constructor returns, so the
  // program sees end of file after that input.
  WriteAll(input[1], pipedInput);
  close(input[1]);
  outputPipe_ = output[0];
  errorsPipe_ = errors[0];
}

TerminalSession::~TerminalSession() {
  if (Running()) {
    if (program_ != child_) kill(program_, SIGKILL);
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  for (int fd : {master_, slave_, outputPipe_, errorsPipe_}) {
    if (fd >= 0) close(fd);
  }
}

void TerminalSession::Type(const std::string& keys) { WriteAll(master_, keys); }

void TerminalSession::Signal(int signal) { kill(program_, signal); }

void TerminalSession::Resize(unsigned short columns, unsigned short rows) {
  // Everything already sent is drained first, so the recorded offset separates the bytes drawn at
  // the old width from those drawn at the new one.
  while (Pump(0)) {
  }
  resizes_.push_back({screen_.size(), columns});
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  ioctl(master_, TIOCSWINSZ, &size);  // the terminal sends SIGWINCH to the program
}

std::string TerminalSession::ProcFile(const char* name) const {
  std::ifstream file("/proc/" + std::to_string(program_) + "/" + name);
  std::string line;
  std::getline(file, line);
  return line;
}

bool TerminalSession::WaitUntilReading(double seconds) {
  const Clock::time_point deadline = After(seconds);
  for (;;) {
    while (Pump(0)) {
    }
    // Sleeping is checked before and after reading the wait channel, so that a momentary sleep
    // during output is not taken for a wait on input.
    if (Sleeping() && ProcFile("wchan").find("poll") != std::string::npos && Sleeping()) {
      // Whatever it wrote before it began to wait.
      while (Pump(0.02)) {
      }
      return true;
    }
    if (SecondsUntil(deadline) <= 0) return false;
    Pump(0.01);
  }
}

char TerminalSession::State() const {
  const std::string line = ProcFile("stat");
  // pid (name) state ...: the state follows the name's closing parenthesis.
  const std::size_t close = line.rfind(')');
  // For "7 (x)) S" the last ')' is at index 5, so the state is line[7], 'S'; an unreadable file
  // gives '?'.
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

bool TerminalSession::WaitUntilStopped(double seconds) {
  const Clock::time_point deadline = After(seconds);
  for (;;) {
    if (State() == 'T') return true;
    if (SecondsUntil(deadline) <= 0) return false;
    Pump(0.02);
  }
}

void TerminalSession::RestoreStartModes() { tcsetattr(slave_, TCSANOW, &startModes_); }

bool TerminalSession::Pump(double seconds) {
  pollfd watched[3] = {{master_, POLLIN, 0}, {outputPipe_, POLLIN, 0}, {errorsPipe_, POLLIN, 0}};
  // A positive wait becomes whole milliseconds plus one, so 0.0004 s still waits 1 ms; zero only
  // checks without waiting.
  const int timeout = seconds > 0 ? static_cast<int>(seconds * 1000) + 1 : 0;
  // Returns true when any stream was ready, end of file included, and false when nothing came
  // within the timeout.
  if (poll(watched, 3, timeout) <= 0) return false;
  if (watched[0].revents != 0) Take(master_, screen_);
  if (watched[1].revents != 0) Take(outputPipe_, output_);
  if (watched[2].revents != 0) Take(errorsPipe_, errors_);
  return true;
}

bool TerminalSession::WaitIn(const std::string& stream, std::size_t& from, const std::string& text, double seconds) {
  const Clock::time_point deadline = After(seconds);
  for (;;) {
    const std::size_t found = stream.find(text, from);
    if (found != std::string::npos) {
      // The match is consumed: later waits search only after it, so the same text must appear
      // again to match again.
      from = found + text.size();
      return true;
    }
    const double left = SecondsUntil(deadline);
    if (left <= 0) return false;
    Pump(left);
  }
}

bool TerminalSession::WaitFor(const std::string& text, double seconds) {
  return WaitIn(screen_, seenOnScreen_, text, seconds);
}

bool TerminalSession::WaitForOutput(const std::string& text, double seconds) {
  return WaitIn(output_, seenInOutput_, text, seconds);
}

bool TerminalSession::Answer(const std::string& promptEnd, const std::string& answer) {
  if (!WaitFor(promptEnd)) return false;
  Type(answer + "\r");
  return true;
}

bool TerminalSession::Running() {
  if (status_ >= 0) return false;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return true;
  // The status is cached once the child is reaped, since it can be reaped only once; codes follow
  // RunAsJob's scheme, 128 plus the signal for a death by signal.
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return false;
}

int TerminalSession::WaitForEnd(double seconds) {
  const Clock::time_point deadline = After(seconds);
  while (Running()) {
    // Returns -1 on timeout, with the child still running.
    if (SecondsUntil(deadline) <= 0) return -1;
    Pump(0.05);
  }
  // What it wrote last; the pipes close, the terminal stays open for the test.
  while (Pump(0.1)) {
  }
  return status_;
}

bool TerminalSession::ModesAsBefore() const {
  termios now{};
  tcgetattr(slave_, &now);
  // Only the flag words and the control characters are compared, not the speeds.
  return now.c_iflag == startModes_.c_iflag && now.c_oflag == startModes_.c_oflag &&
         now.c_cflag == startModes_.c_cflag && now.c_lflag == startModes_.c_lflag &&
         std::memcmp(now.c_cc, startModes_.c_cc, sizeof now.c_cc) == 0;
}
