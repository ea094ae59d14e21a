// The step-by-step search: one move per call of a depth-first search whose
// whole position lives in its own state, each unknown lowered one admissible
// value at a time and the type-2 bound found by shifting a window one value at
// a time. It is built only into the tests' second program (egyptian_reference,
// the program's driver on this search), which the differential test compares
// with the program byte for byte; it shares no search code with the program.
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <memory>

#include "search/engine.h"

namespace reference {

// The problem of the current n and the position of the search.
struct ReferenceState {
  // The problem, from the set-up.
  int unknownCount = 0;
  int equationType = 2;
  int parity = 0;
  int step = 1;
  NTL::ZZ p, q, minFirst, maxLast;

  // The cursor.
  int level = 0;
  NTL::Vec<NTL::ZZ> x;
  NTL::Vec<NTL::ZZ> lowerBounds;
  NTL::ZZ sumNum, sumDen;
  NTL::ZZ upperBound;
  NTL::ZZ boundAux;

  // Working values of the level-bound computation.
  NTL::ZZ pTimesDen, qTimesNum, qTimesDen, remainderNum, remainingTimesQDen;
  NTL::ZZ candidate, unitValue;
  NTL::ZZ boundWork1, boundWork2, boundWork3, boundWork4, boundWork5;

  // The solution recorded by the last move, if any.
  CurrentSolution* recorded = nullptr;
  bool recordedNow = false;
};

extern ReferenceState search;

// Running sum 1/x[1] + ... + 1/x[level] in sumNum/sumDen, never reduced, so
// that RemoveTerm undoes AddTerm by exact division.
void AddTerm();     // adds 1/x[level]
void RemoveTerm();  // removes 1/x[level]

// Bounds of x[level+1] from the remainder P/Q - sum (den, num: the running
// sum): sets lowerBounds[level+1], boundAux (0 when the completion from the
// bound is a solution) and the scaled remainder fields, and returns the first
// value to try. Sets level to -1 when the remainder is not positive.
NTL::ZZ ComputeLevelBounds(int level, const NTL::ZZ& den, const NTL::ZZ& num);

// One move each: fix the next unknown, record a solution, or backtrack.
int StepType1();
int StepType2();
int BacktrackType1();
int BacktrackType2();

// The search as the driver reads it: each solution is x[1..n] at the move
// that records it, and ends the search when the move's backtracking does.
std::unique_ptr<SolutionSource> MakeSource(const SearchSetup& setup, const EngineOptions& options);

}  // namespace reference
