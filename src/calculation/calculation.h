// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// Calculation: the program-wide calculation state, the entry of the problem and
// the driver that raises n until solutions exist.
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cstdint>
#include <memory>

#include "calculation/problem_analysis.h"
#include "dialogue/status_line.h"
#include "search/engine.h"

struct CalculationState {
  // Problem.
  NTL::ZZ pEntered, qEntered;  // as typed
  NTL::ZZ gcdValue;
  NTL::ZZ p, q;  // in lowest terms

  // Constraints: entered values beside those in force (0 = no bound).
  int constraintsOn = 0;
  int equationType = 0;  // 1: unknowns may be equal; 2: all different
  int parity = 0;        // 0 any, 1 odd, 2 even
  int step = 0;          // distance between two admissible values
  NTL::ZZ minFirstEntered, minFirst;
  NTL::ZZ maxLastEntered, maxLast;
  int excludeOne = 0;
  int boundsRetry = 0;

  // Bounds of n.
  NTL::ZZ nLowEntered, nHighEntered;
  NTL::ZZ nLowFromFirst, nHighFromLast;
  NTL::ZZ nLow, nHigh;

  // Current n.
  int unknownCount = 0;

  // The search of the current n: 0 while it runs, -1 once the n is settled.
  int level = 0;

  // Reporting. The counters are 64-bit so that no count ever wraps.
  std::int64_t solutionCount = 0;
  std::int64_t pageCounter = 0;
  std::int64_t strideCounter = 0;
  NTL::ZZ pageSize;
  NTL::ZZ largestLast, smallestFirst;
  NTL::Vec<NTL::ZZ> savedSolution;
};

extern CalculationState state;

// The largest n a calculation may reach. At n unknowns the three vectors hold
// 3(n+1) big integers, about 170 bytes each once the search has filled them,
// and the largest sum of n terms is a fraction of some n*log2(n) bits: at a
// million unknowns that stays within a few hundred megabytes. Each pass at such
// an n is already a search of hours, long before the memory would matter.
constexpr int kMaxUnknowns = 1000000;

// First phase: resets the state, asks P, Q and the constraints. Returns false
// when the calculation ended there (with its message printed).
bool EnterProblem();

// The problem and the constraints in force, as the state holds them.
ProblemConstraints InForce();

// Second phase: raises n until solutions exist, lists them and prints the
// summary and closing lines.
void RunDriver();

// One whole calculation; the result is always 0 and is not used.
int RunCalculation();

// The worker threads: EGYPTIAN_THREADS when it is a whole number from 1 to
// kMaxThreads, otherwise (unset, empty, 0, negative, too large, not a number)
// the hardware threads this process may run on (its affinity mask).
int SearchThreadCount();

// The status line's fields of a running search: n, what holds the search up
// (the factoring of q), the x1 it stands at, and `count` (the solutions so far).
// `share`, when not empty, is how far the search is ("37 %").
void AddSearchStatus(StatusFields& fields, int n, const SolutionSource* search, const std::string& count,
                     const std::string& share = "");

// The search's options: SearchThreadCount() threads, a Ctrl-C as the stop
// request, and the console kept alive while the reader waits.
EngineOptions SearchOptions();

// The source of solutions that the driver reads for each n: the search
// engine's Enumeration unless the program chose another (the tests'
// step-by-step search) before its first calculation.
using SourceMaker = std::unique_ptr<SolutionSource> (*)(const SearchSetup& setup, const EngineOptions& options);
void UseSolutionSource(SourceMaker maker);
