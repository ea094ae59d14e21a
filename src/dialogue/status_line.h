// The status line: while a calculation runs at a terminal without printing, one
// line on standard error shows that it is alive (its figures and its elapsed
// time), rewritten in place a few times a second and erased before anything
// else is written. It is made of fields, each shown whole or not at all: when
// the window is too narrow, the fields of lowest priority are left out. Only
// the terminal layer enables it; otherwise every call below costs a test of
// one flag.
#pragma once

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How long a field holds on as the window narrows: the lowest go first, and
// among equals the rightmost.
enum StatusPriority : int {
  kStatusDetail = 0,     // worth seeing when there is room (the x1 being tried)
  kStatusProgress = 1,   // what changes as the search goes (the count, the time)
  kStatusEssential = 2,  // what the line is about (n, how far the search is)
};

// One field: printable ASCII, one column a character.
struct StatusField {
  int priority;
  std::string text;
};
using StatusFields = std::vector<StatusField>;

// Adds the figures of the running calculation to `fields`, in the order shown.
using StatusFigures = void (*)(StatusFields& fields);

// Standard input and standard error are terminals: the line may be shown.
void EnableStatusLine();
bool StatusLineEnabled();

// A calculation begins: its elapsed time counts from now.
void StartStatusLine(StatusFigures figures);

// Draws the line once nothing has been printed for a second, and redraws it at
// most a few times a second; cheap enough to call often.
void RefreshStatusLine();

// Before any other output, and after an answer: erases the line if it is shown,
// and the quiet second starts again.
void ClearStatusLine();

// Erases the line if it is shown; safe in a signal handler.
void EraseStatusLine();

// While the program waits at a prompt (`held`), the elapsed time stands still.
void HoldStatusClock(bool held);

// The calculation has ended (all its output written): a line that stays, with
// its time, and when `stopped` by Ctrl-C its figures as they were.
void EndStatusLine(bool stopped);

// The fields joined by two blanks, without those of lowest priority that
// do not fit in `width` columns (possibly none).
std::string FitStatusFields(StatusFields fields, std::size_t width);

// A number as the line shows it: digits in groups of three, or when it is
// long its leading digits and its number of digits.
std::string StatusNumber(std::int64_t value);
std::string StatusNumber(const NTL::ZZ& value);
