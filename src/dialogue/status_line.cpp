#include "dialogue/status_line.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#define write _write
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A calculation that has printed nothing for this long shows the line...
constexpr Clock::duration kQuietBeforeLine = std::chrono::seconds(1);
// ...and redraws it at most this often: visibly alive, without flicker.
constexpr Clock::duration kRedrawInterval = std::chrono::milliseconds(250);
// Longer numbers are shown by their leading digits and their number of
// digits, so that a field stays short whatever the size of the number.
constexpr std::size_t kLongestExactNumber = 18;
constexpr std::size_t kLeadingDigits = 5;
// When the terminal does not tell its width.
constexpr int kDefaultColumns = 80;
constexpr char kFieldSeparator[] = "  ";

// Autowrap is off while the line is drawn: a line drawn just before the window
// shrank is cut by the terminal rather than wrapped onto a second row, which
// the erasure of one row would leave behind.
constexpr char kDrawStart[] = "\x1b[?7l\r";
constexpr char kDrawEnd[] = "\x1b[K\x1b[?7h";  // erases the rest of the row, autowrap back on
constexpr char kErase[] = "\r\x1b[K\x1b[?7h";  // back to the start of the row, and erase it

bool enabled = false;
bool running = false;  // between StartStatusLine and EndStatusLine
StatusFigures figuresOf = nullptr;
Clock::time_point startedAt;
Clock::time_point quietSince;
Clock::time_point drawnAt;
Clock::time_point heldSince;
bool held = false;
volatile std::sig_atomic_t shown = 0;  // read by the signal handlers that leave the terminal

// Best effort: a status line that cannot be written is simply not seen.
void WriteToStandardError(const char* bytes, std::size_t count) {
  while (count > 0) {
    auto written = write(2, bytes, static_cast<unsigned int>(count));
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

void WriteToStandardError(const std::string& text) { WriteToStandardError(text.data(), text.size()); }

// The width of the window now: asked at every drawing, so that a resize counts at once.
std::size_t TerminalColumns() {
#ifdef TIOCGWINSZ
  winsize size{};
  if (ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return kDefaultColumns;
}

// One column short of the width, so that the cursor never waits at the edge
// of the row for a wrap.
std::size_t UsableColumns() { return TerminalColumns() - 1; }

void AppendTwoDigits(std::string& text, long long value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

// m:ss, or h:mm:ss from the first hour on; with tenths of a second for a time that stays.
std::string Elapsed(Clock::duration elapsed, bool tenths) {
  const long long deciseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100;
  const long long seconds = deciseconds / 10;
  const long long hours = seconds / 3600;
  std::string text;
  if (hours > 0) {
    text += std::to_string(hours);
    text += ':';
    AppendTwoDigits(text, seconds / 60 % 60);
  } else {
    text += std::to_string(seconds / 60);
  }
  text += ':';
  AppendTwoDigits(text, seconds % 60);
  if (tenths) {
    text += '.';
    text += static_cast<char>('0' + deciseconds % 10);
  }
  return text;
}

// The time of the calculation so far, without the waits at its prompts.
Clock::duration RunningTime(Clock::time_point now) { return (held ? heldSince : now) - startedAt; }

// `digits`: the decimal digits of a non-negative number.
std::string Abbreviated(const std::string& digits) {
  const std::size_t count = digits.size();
  std::string text;
  if (count > kLongestExactNumber) {
    text.assign(digits, 0, kLeadingDigits);
    text += "...(" + std::to_string(count) + " digits)";
    return text;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

// `fields`, then the figures of the calculation and `time`, fitted to the window.
std::string FittedLine(StatusFields fields, const StatusField& time) {
  if (figuresOf != nullptr) figuresOf(fields);
  fields.push_back(time);
  return FitStatusFields(std::move(fields), UsableColumns());
}

}  // namespace

void EnableStatusLine() { enabled = true; }

bool StatusLineEnabled() { return enabled; }

void StartStatusLine(StatusFigures figures) {
  figuresOf = figures;
  startedAt = Clock::now();
  quietSince = startedAt;
  held = false;
  running = true;
}

void RefreshStatusLine() {
  if (!enabled || !running) return;
  const Clock::time_point now = Clock::now();
  if (now - quietSince < kQuietBeforeLine) return;
  if (shown != 0 && now - drawnAt < kRedrawInterval) return;
  drawnAt = now;
  std::string line = kDrawStart;
  line += FittedLine({}, {kStatusProgress, Elapsed(RunningTime(now), false)});
  line += kDrawEnd;
  shown = 1;  // first, so that a signal handler erases even a line half written
  WriteToStandardError(line);
}

void ClearStatusLine() {
  if (!enabled) return;
  EraseStatusLine();
  quietSince = Clock::now();
}

void EraseStatusLine() {
  if (shown == 0) return;
  shown = 0;
  WriteToStandardError(kErase, sizeof kErase - 1);
}

void HoldStatusClock(bool hold) {
  if (hold == held) return;
  const Clock::time_point now = Clock::now();
  if (hold)
    heldSince = now;
  else
    startedAt += now - heldSince;
  held = hold;
}

void EndStatusLine(bool stopped) {
  if (!enabled || !running) return;
  running = false;
  EraseStatusLine();
  const std::string time = "time " + Elapsed(RunningTime(Clock::now()), true);
  const std::string line = stopped ? FittedLine({{kStatusEssential, "stopped"}}, {kStatusEssential, time}) : time;
  WriteToStandardError(line + "\n");
}

std::string FitStatusFields(StatusFields fields, std::size_t width) {
  const std::size_t separator = sizeof kFieldSeparator - 1;
  std::size_t length = 0;
  for (const StatusField& field : fields) length += field.text.size() + separator;
  while (!fields.empty() && length - separator > width) {
    // The rightmost of the lowest priority.
    auto dropped = std::min_element(fields.rbegin(), fields.rend(),
                                    [](const StatusField& a, const StatusField& b) { return a.priority < b.priority; });
    length -= dropped->text.size() + separator;
    fields.erase(std::next(dropped).base());
  }
  std::string line;
  for (const StatusField& field : fields) {
    if (!line.empty()) line += kFieldSeparator;
    line += field.text;
  }
  return line;
}

std::string StatusNumber(std::int64_t value) { return Abbreviated(std::to_string(value)); }

std::string StatusNumber(const NTL::ZZ& value) {
  // The decimal text of a huge number is costly: made again only when it changes.
  static NTL::ZZ lastValue = NTL::ZZ(-1);
  static std::string lastText;
  if (value != lastValue) {
    std::ostringstream digits;
    digits << value;
    lastText = Abbreviated(digits.str());
    lastValue = value;
  }
  return lastText;
}
