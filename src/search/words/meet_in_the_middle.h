// The meet in the middle that finds the solutions of 1/x + 1/y = a/b from
// the divisors of b, shared by the pair solvers in words and in big integers.
//
// With a/b in lowest terms, the solutions with x <= y are, one to one, the
// coprime pairs u <= v with u*v dividing b and a dividing u + v: then
// x = h*b/v and y = h*b/u with h = (u + v)/a. (Given a solution, with g the
// gcd of x and y, x = g*u and y = g*v: then b*(u + v) = a*g*u*v; u*v is
// coprime to u + v, so it divides b, and a, coprime to b, divides u + v.)
//
// The method, without a modular inverse: split the primes of b into halves A
// and B, with P and Q the products of their full prime powers. Multiplying
// u + v = uA*uB + vA*vB = 0 (mod a) by the unit (P/vA)*(Q/uB) gives
//   uA*(P/vA) * Q  =  -P * vB*(Q/uB)   (mod a),
// a key of half A against a key of half B. Each prime p^e of a half adds a
// factor p^c with c running over 0..2e: for half A, c = e + f when p^f goes
// into u, e - g when p^g goes into v, e when it goes into neither (for half B
// the same with u and v exchanged). A half's keys are thus its constant (Q
// for A, -P for B) times the divisors of its product squared, and an entry of
// a half is the number whose digits are the c of its members.
//
// Since x = (b/a)(1 + u/v), the order of x is that of u/v: log(u/v) is the
// sum of the entries' (c - e)*log p over A, minus the same over B.
#pragma once

#include <cstddef>

#include "search/words/words.h"

// Products modulo a below 2^32, by Barrett's reduction instead of a hardware
// division: with m = floor((2^64 - 1)/a) >= 2^64/a - 1, the estimate
// floor(t*m / 2^64) of floor(t/a), for t < 2^64, is low by at most one, so one
// subtraction corrects the remainder.
struct SmallModulus {
  using Residue = u64;
  u64 a, m;
  explicit SmallModulus(u64 modulus) : a(modulus), m(~u64{0} / modulus) {}
  u64 Mul(u64 x, u64 y) const { return Reduce(x * y); }
  u64 Reduce(u64 t) const {
    const u64 q = High64(static_cast<u128>(t) * m);
    u64 r = t - q * a;
    if (r >= a) r -= a;
    return r;
  }
};

// Any modulus below 2^64, by one hardware division a product.
struct WordModulus {
  using Residue = u64;
  u64 a;
  explicit WordModulus(u64 modulus) : a(modulus) {}
  u64 Mul(u64 x, u64 y) const { return MulMod(x, y, a); }
  u64 Reduce(u64 x) const { return x % a; }
};

// Splits the primes (by their exponents) into halves of about equal numbers
// of entries, the largest exponents first; writes the indexes of each half's
// members. Returns tau, the number of entries of both halves together (the
// divisor pairs of b counted both ways), as a double: it may pass 2^64.
inline double SplitHalves(const int* exponents, int count, int* order, int* membersA, int& countA, int* membersB,
                          int& countB) {
  for (int i = 0; i < count; ++i) {
    int j = i;
    for (; j > 0 && exponents[order[j - 1]] < exponents[i]; --j) order[j] = order[j - 1];
    order[j] = i;
  }
  double sizeA = 1, sizeB = 1, pairs = 1;
  countA = countB = 0;
  for (int k = 0; k < count; ++k) {
    const int index = order[k];
    const double ways = 2.0 * exponents[index] + 1;
    pairs *= ways;
    if (sizeA <= sizeB) {
      membersA[countA++] = index;
      sizeA *= ways;
    } else {
      membersB[countB++] = index;
      sizeB *= ways;
    }
  }
  return pairs;
}

// Builds the entries of a half block by block, in the order that numbers
// them. The members are taken from the last, so that the blocks copied most
// often are the smallest: with `before` entries so far, member `index`
// appends a block for each c = 1 .. 2e, made from the first `before` entries
// by block(index, c, before, at) with `at` the block's first entry, and then
// zero(index, before) gives those entries c = 0. Returns the number of
// entries; the caller sets the first.
template <typename BlockFn, typename ZeroFn>
std::size_t BuildEntries(const int* members, int count, const int* exponents, BlockFn block, ZeroFn zero) {
  std::size_t size = 1;
  for (int k = count - 1; k >= 0; --k) {
    const int index = members[k];
    const std::size_t before = size;
    for (int c = 1; c <= 2 * exponents[index]; ++c) {
      block(index, c, before, size);
      size += before;
    }
    zero(index, before);
  }
  return size;
}

// The entries of a half as products of one factor per member, out[0] =
// `first`: `table(index)` gives the factors t[0..2e] of member `index` by its
// digit c, and `mul(out, x, y)` multiplies (t[0] is skipped when it is 1 for
// every member, as `zeroIsOne` says).
template <typename Value, typename TableFn, typename MulFn>
std::size_t FillEntries(const int* members, int count, const int* exponents, TableFn table, const Value& first,
                        bool zeroIsOne, MulFn mul, Value* out) {
  out[0] = first;
  return BuildEntries(
      members, count, exponents,
      [&](int index, int c, std::size_t before, std::size_t at) {
        const Value& factor = table(index)[c];
        for (std::size_t i = 0; i < before; ++i) mul(out[at + i], out[i], factor);
      },
      [&](int index, std::size_t before) {
        if (zeroIsOne) return;
        const Value& factor = table(index)[0];
        for (std::size_t i = 0; i < before; ++i) mul(out[i], out[i], factor);
      });
}

// The digits c of entry `index` of a half, as FillEntries numbered them:
// `visit(member, c)` for each member.
template <typename VisitFn>
void ForEachDigit(const int* members, int count, const int* exponents, std::size_t index, VisitFn visit) {
  for (int k = count - 1; k >= 0; --k) {
    const int member = members[k];
    const std::size_t ways = 2 * static_cast<std::size_t>(exponents[member]) + 1;
    visit(member, static_cast<int>(index % ways));
    index /= ways;
  }
}
