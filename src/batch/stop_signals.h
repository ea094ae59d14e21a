// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// SIGINT and SIGTERM ask the batch program to stop: the search ends at its
// next poll, the summary of what was found is printed, and the program ends
// with 128 + the signal's number (130, 143).
#pragma once

// Installs the handlers; once, at start.
void CatchStopSignals();

// A stop signal came. Lock-free: any thread may test it as often as it likes.
bool StopSignalled();

// The exit status the signal asks for, 0 when none came.
int StopStatus();
