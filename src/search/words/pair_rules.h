// The rules that admit a solution (x, y) of 1/x + 1/y = a/b, written once for
// the pair solvers in machine words (Number = u128) and in big integers
// (Number = NTL::ZZ, search/big_pairs.h): the limits, the admission of a
// pair, the bounded list of the largest pairs, and the trial of one x at a
// time. Number needs <, -, and IsZero and IsOdd (for NTL::ZZ found by
// argument-dependent lookup, for u128 below).
#pragma once

#include <cstddef>
#include <vector>

#include "search/words/largest_pairs.h"
#include "search/words/words.h"

inline bool IsZero(u128 value) { return value == 0; }
inline bool IsOdd(u128 value) { return (value & 1) == 1; }

template <typename Number>
struct PairLimitsOf {
  Number xLow{}, xHigh{};   // xLow <= x <= xHigh
  Number yHigh{};           // y <= yHigh; 0: no bound
  int parity = 0;           // 0 any, 1 both odd, 2 both even
  bool allowEqual = false;  // x = y admitted
};

template <typename Number>
struct PairOf {
  Number x, y;
};

using PairLimits = PairLimitsOf<u128>;
using Pair = PairOf<u128>;

// x within its limits: the first test of a candidate, before y is worked out.
template <typename Number>
bool AdmitsX(const PairLimitsOf<Number>& limits, const Number& x) {
  return !(x < limits.xLow) && !(limits.xHigh < x);
}

// The rest, once x is admitted: x <= y (equal only when allowed), y's bound,
// and both of the parity asked for.
template <typename Number>
bool AdmitsY(const PairLimitsOf<Number>& limits, const Number& x, const Number& y) {
  if (!(x < y) && !(limits.allowEqual && !(y < x))) return false;
  if (!IsZero(limits.yHigh) && limits.yHigh < y) return false;
  if (limits.parity == 0) return true;
  const bool odd = limits.parity == 1;
  return (IsOdd(x) != 0) == odd && (IsOdd(y) != 0) == odd;
}

// The admitted pairs with x below a ceiling, at most `limit` of them with the
// largest x, handed out in decreasing order of x.
template <typename Number>
class PairCollector {
 public:
  PairCollector(const PairLimitsOf<Number>& limits, const Number& ceiling, std::size_t limit,
                std::vector<PairOf<Number>>& out)
      : limits_(limits), top_(ceiling), limit_(limit), out_(out) {
    out_.clear();
    if (limits.xHigh < top_) {
      top_ = limits.xHigh;
      top_ += 1;
    }
  }

  // Whether a pair with this x could still be kept: below the ceiling, within
  // the limits and above the pairs already dropped.
  bool Wants(const Number& x) const { return x < top_ && !(x < limits_.xLow) && floor_ < x; }

  // Keeps (x, y), x wanted, when y admits it.
  void Add(const Number& x, const Number& y) {
    if (!AdmitsY(limits_, x, y)) return;
    out_.push_back({x, y});
    if (KeepLargestPairs(out_, limit_, floor_)) complete_ = false;
  }

  // Sorts the pairs kept; false when pairs below the last one were dropped.
  bool Finish() { return SortLargestPairs(out_, limit_) && complete_; }

 private:
  const PairLimitsOf<Number> limits_;
  Number top_;  // x < top_: below the ceiling and at most xHigh
  std::size_t limit_;
  std::vector<PairOf<Number>>& out_;
  Number floor_{};  // 0 until pairs were dropped: every x is at least 1
  bool complete_ = true;
};

// One x at a time, for narrow ranges: with t = a*x - b, (a*x - b)(a*y - b) =
// b^2, so x has a partner exactly when t divides b^2, and then y = (b +
// b^2/t)/a. Tries x = high, high - step, ... down to low (low <= high), and
// appends the admitted pairs in decreasing order of x; `partner(x, y)` sets y
// and returns true when x has a partner.
template <typename Number, typename PartnerFn>
void TryEachX(const Number& high, const Number& low, const Number& step, const PairLimitsOf<Number>& limits,
              PartnerFn partner, std::vector<PairOf<Number>>& out) {
  Number y{};
  for (Number x = high;; x -= step) {
    if (partner(x, y) && AdmitsX(limits, x) && AdmitsY(limits, x, y)) out.push_back({x, y});
    if (x < low + step) break;
  }
}
