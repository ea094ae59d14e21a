// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// The three output formats of the batch program, stable for scripts:
//  - text: one solution a line, values separated by single spaces; the
//    summary and the estimate on lines that start with "# ";
//  - csv: a header x1,...,xn before the first row, one row a solution, the
//    summary as "# " lines after the rows;
//  - json: JSON Lines, {"x": ["4", "7", "28"]} a solution (values as decimal
//    strings), then {"summary": {...}} and {"estimate": {...}}.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/output.h"
#include "batch/request.h"
#include "search/estimate.h"

// What a run found, for the summary.
struct BatchSummary {
  NTL::ZZ p, q;  // in lowest terms
  int type = 2, parity = 0;
  bool found = false;  // n below holds solutions
  int n = 0;
  std::int64_t count = 0;
  NTL::ZZ largestLast, smallestFirst;
  std::vector<std::string> first, last;  // the first and last solutions
  bool complete = true;                  // false: stopped (--first, a signal)
  double seconds = 0;
  std::string reason;  // why there is no solution, when none was found
};

class ResultWriter {
 public:
  virtual ~ResultWriter() = default;
  // One solution x[1..n] as decimal strings.
  virtual void Solution(const std::vector<std::string>& values) = 0;
  virtual void Summary(const BatchSummary& summary) = 0;
  virtual void Estimate(const TreeEstimate& estimate) = 0;
  // The output goes on after solutions of an earlier run (a resumed
  // listing): no CSV header again.
  virtual void AfterSolutions() {}
  void Flush() { out_.Flush(); }

 protected:
  BatchOutput out_;
};

std::unique_ptr<ResultWriter> MakeResultWriter(OutputFormat format);
