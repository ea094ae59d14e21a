// An exhaustive search of small problems, written independently of the
// program's: every x tried between plain bounds, the largest first at every
// position, so that its solutions come in the program's order.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

struct Problem {
  long p = 1, q = 1;
  bool constraints = false;
  int type = 2, parity = 0;
  long minFirst = 0, maxLast = 0, nLow = 0, nHigh = 0;
  bool excludeOne = false;
};

constexpr long kNodeBudget = 300000;

inline bool Admissible(const NTL::ZZ& x, const Problem& pr) {
  if (pr.parity == 1 && !NTL::IsOdd(x)) return false;
  if (pr.parity == 2 && NTL::IsOdd(x)) return false;
  if (pr.maxLast != 0 && x > pr.maxLast) return false;
  return true;
}

// Exhaustive search of x1 <= ... <= xn (strictly increasing for type 2) with
// 1/x1 + ... = num/den, largest x first at every position.
class Exhaustive {
 public:
  Exhaustive(const Problem& pr, int n) : pr_(pr), n_(n), p_(pr.p), q_(pr.q) {}
  // The same for P/Q beyond `long` (pr.p and pr.q unused).
  Exhaustive(const Problem& pr, int n, const NTL::ZZ& p, const NTL::ZZ& q) : pr_(pr), n_(n), p_(p), q_(q) {}

  // False when the node budget ran out before the search was complete.
  bool Run(std::vector<std::vector<NTL::ZZ>>& found) {
    std::vector<NTL::ZZ> prefix;
    NTL::ZZ least(pr_.minFirst == 0 ? 1 : pr_.minFirst);
    if (pr_.excludeOne && least < 2) least = 2;
    Visit(p_, q_, least, prefix, found);
    return nodes_ <= kNodeBudget;
  }

 private:
  void Visit(const NTL::ZZ& num, const NTL::ZZ& den, const NTL::ZZ& least, std::vector<NTL::ZZ>& prefix,
             std::vector<std::vector<NTL::ZZ>>& found) {
    if (++nodes_ > kNodeBudget) return;
    const long left = n_ - static_cast<long>(prefix.size());
    if (left == 1) {
      if (den % num != 0) return;
      NTL::ZZ x = den / num;
      if (x >= least && Admissible(x, pr_)) {
        prefix.push_back(x);
        found.push_back(prefix);
        prefix.pop_back();
      }
      return;
    }
    // 1/x < num/den, and x is the smallest of `left` reciprocals making num/den.
    NTL::ZZ low = den / num + 1;
    if (low < least) low = least;
    NTL::ZZ high = (den * left) / num;
    if (pr_.maxLast != 0 && high > pr_.maxLast) high = pr_.maxLast;
    for (NTL::ZZ x = high; x >= low; --x) {
      if (!Admissible(x, pr_)) continue;
      NTL::ZZ restNum = num * x - den;
      if (restNum <= 0) continue;
      NTL::ZZ restDen = den * x;
      NTL::ZZ g = NTL::GCD(restNum, restDen);
      prefix.push_back(x);
      Visit(restNum / g, restDen / g, pr_.type == 2 ? x + 1 : x, prefix, found);
      prefix.pop_back();
      if (nodes_ > kNodeBudget) return;
    }
  }

  const Problem& pr_;
  int n_;
  NTL::ZZ p_, q_;
  long nodes_ = 0;
};
