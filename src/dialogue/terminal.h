// The terminal. When standard input is a terminal: the answers are read with
// line editing and history (GNU readline, when standard output is the terminal
// too), Ctrl-C during a calculation asks it to stop, keys pressed while the
// program computes are dropped before the next prompt, the status line may
// be shown on standard error, and Ctrl-Z suspends the program with the
// terminal given back (after `fg` the search goes on, a prompt is shown
// again). Input from a pipe or a file is read as it always was, and the
// signals keep their default effects. POSIX only: elsewhere nothing here is
// active.
#pragma once

#include <cstddef>
#include <string>

// Looks at the standard streams and sets up what applies; once, at start.
void PrepareTerminal();

bool InputFromTerminal();

// A prompt is about to be written: keys pressed while the program computed are
// dropped (before the prompt shows, so that nothing typed after it is), and the
// terminal gets its own modes back. Nothing when input is not a terminal.
void EnterPrompt();

// How many of the `length` bytes of `prompt` the program writes itself before
// ReadTerminalLine: all of them, or, when the line editor shows the prompt's
// last line itself (so that it knows every column of it), those before it.
std::size_t PromptHeadLength(const char* prompt, std::size_t length);

// Reads one line at the terminal once the head of `prompt` has been written
// (the prompt ends the screen's row that the previous output left); false at
// the end of input.
bool ReadTerminalLine(const char* prompt, std::string& line);

// While not null, a Ctrl-C at a prompt reads as the line `answer` instead of
// ending the program.
void SetInterruptAnswer(const char* answer);

// A Ctrl-C has asked the running calculation to stop. Lock-free: the search
// may test it as often as it likes, from any thread.
bool StopRequested();
void ClearStopRequest();

// Leaves the terminal as it was found; safe in a signal handler.
void RestoreTerminal();
