// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// Reporting: numbering, printing and paging of the solutions, and the summary.
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include "search/engine.h"

// The search of a new n begins: its solutions come through RecordSolution.
// Reads largestLast and smallestFirst, which the solutions then update.
void StartRecording();

// Counts and, as the paging mode asks, prints the current group of `source`
// (one solution, or a run of them in the every-K mode, where no prompt can
// come: then only the solutions whose lines are printed are selected in turn,
// and the run's last again at the end); asks the paging question when a page
// is full. Reads unknownCount, equationType and excludeOne; writes
// solutionCount, pageCounter, strideCounter and pageSize (from the paging
// answer). The extremes and the every-K copy are kept here until
// FinishRecording.
void RecordSolution(SolutionSource& source);

// The search of this n is over: writes largestLast and smallestFirst and, in
// the every-K mode, savedSolution[1..n] (the last solution, `last`).
void FinishRecording(const SolutionView& last);

// The magnitude of a paging answer as a count of solutions, saturated at
// 2^62, far beyond any count, whatever the width of NTL's long.
std::int64_t PagingCount(const NTL::ZZ& value);

// "\t \t \t ", number, separator, then the unknowns x[1..n] each followed by
// "\t \t": the layout of a solution line.
void PrintSolutionLine(long long number, const char* separator, const NTL::Vec<NTL::ZZ>& values);

// The closing summary of a calculation that found solutions.
void PrintSummary();
