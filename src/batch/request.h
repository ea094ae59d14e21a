// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// What the batch program was asked to do, as read from its command line.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <optional>
#include <string>

enum class OutputMode { kList, kCount, kFirst, kNone };
enum class OutputFormat { kText, kCsv, kJson };

struct BatchRequest {
  NTL::ZZ pEntered, qEntered;  // both at least 1
  int type = 2;                // 1: unknowns may be equal; 2: all different
  int parity = 0;              // 0 any, 1 odd, 2 even
  NTL::ZZ minFirst, maxLast;   // as given; 0: none
  NTL::ZZ nLow, nHigh;         // as given; 0: none
  bool excludeOne = false;
  OutputMode mode = OutputMode::kList;  // kNone: the estimate only
  std::int64_t firstCount = 0;          // kFirst: stop after so many solutions
  OutputFormat format = OutputFormat::kText;
  int threads = 0;  // 0: the machine's (or EGYPTIAN_THREADS)
  bool quiet = false;
  bool estimate = false;
  std::uint64_t seed = 1;
  std::int64_t probes = 0;  // 0: the estimator's default
  std::string journal;      // --journal FILE; empty: none
  std::string output;       // --output FILE; empty: standard output
};

// The request, or the exit status when the command line asked for the help
// or the version (0, printed) or is wrong (2, a one-line message on standard
// error naming the fault).
struct ParsedCommandLine {
  BatchRequest request;
  std::optional<int> exitStatus;
};

ParsedCommandLine ParseBatchCommandLine(int argc, char** argv);
