// Runs the built program with chosen standard streams on a pseudo-terminal that
// the test opens itself (the suite may run with no terminal at all), types keys
// at it and collects what it writes.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

// Which standard streams are on the terminal; the others are pipes.
struct TerminalStreams {
  bool input = true;
  bool output = true;
  bool errors = true;
};

// The terminal's size, and whether the program runs as a job of a shell: in a
// process group of its own, which Ctrl-Z stops (without a shell around it, the
// system discards the stop).
struct TerminalSetup {
  unsigned short columns = 80;  // a common size, narrower than the paging prompt
  unsigned short rows = 24;
  bool jobControl = false;
};

// Where the window took a new width, in the bytes of the screen.
struct ScreenResize {
  std::size_t offset;
  unsigned short columns;
};

class TerminalSession {
 public:
  // Long enough for the sanitizer build on a busy machine.
  static constexpr double kPatience = 60;

  // `pipedInput` is the whole of standard input when it is not on the terminal.
  explicit TerminalSession(TerminalStreams streams = {}, const std::string& pipedInput = "", TerminalSetup setup = {});
  ~TerminalSession();  // kills the program if it still runs
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Type(const std::string& keys);
  void Signal(int signal);  // to the program
  // Gives the window a new size, once what the program wrote so far is taken.
  void Resize(unsigned short columns, unsigned short rows);
  // Waits until the program waits for a key (its main thread blocked in poll,
  // Linux's /proc tells), with what it wrote so far taken; false after `seconds`.
  bool WaitUntilReading(double seconds = kPatience);
  // Whether the program is stopped (Ctrl-Z), within `seconds`.
  bool WaitUntilStopped(double seconds = kPatience);
  // Gives the terminal the modes it had at the start, as a shell does when its job stops.
  void RestoreStartModes();
  // Waits until the terminal shows `text` after what earlier waits found, and
  // moves past it; false after `seconds`.
  bool WaitFor(const std::string& text, double seconds = kPatience);
  // The next waits look only at what the terminal receives from now on.
  void SkipSeen() { seenOnScreen_ = screen_.size(); }
  // The same on standard output, when it is a pipe.
  bool WaitForOutput(const std::string& text, double seconds = kPatience);
  // Waits for the prompt that ends with `promptEnd`, then types `answer` and Enter.
  bool Answer(const std::string& promptEnd, const std::string& answer);
  // Waits for the end of the program: its exit status, 128 + the signal that
  // ended it, or -1 when it still runs after `seconds`.
  int WaitForEnd(double seconds = kPatience);
  bool Running();

  const std::string& Screen() const { return screen_; }  // every byte the terminal received
  const std::vector<ScreenResize>& Resizes() const { return resizes_; }
  const TerminalSetup& Setup() const { return setup_; }
  const std::string& Output() const { return output_; }  // standard output, when on a pipe
  const std::string& Errors() const { return errors_; }  // standard error, when on a pipe
  // Whether the terminal's modes are those it had before the program started.
  bool ModesAsBefore() const;

 private:
  // Takes what the program wrote, waiting up to `seconds` for it; false when nothing came.
  bool Pump(double seconds);
  bool WaitIn(const std::string& stream, std::size_t& from, const std::string& text, double seconds);
  std::string ProcFile(const char* name) const;  // the first line of /proc/<program>/<name>
  // The program's state as /proc tells it: S sleeping, T stopped...; a thread
  // just woken from a wait is R while its wchan may still name the wait.
  char State() const;
  bool Sleeping() const { return State() == 'S'; }

  int master_ = -1;
  int slave_ = -1;
  int outputPipe_ = -1;
  int errorsPipe_ = -1;
  pid_t child_ = -1;  // the program, or the shell of its job
  pid_t program_ = -1;
  int status_ = -1;
  std::size_t seenOnScreen_ = 0;  // where the next waits start looking
  std::size_t seenInOutput_ = 0;
  std::string screen_, output_, errors_;
  std::vector<ScreenResize> resizes_;
  TerminalSetup setup_;
  termios startModes_{};
};
