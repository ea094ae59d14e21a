// Factorisations of the search's big integers: the prime powers below 2^64 as
// the word layer keeps them, and the rare larger primes as NTL integers.
// Values that fit 64 bits are factored completely by the word layer. Larger
// ones lose their small primes by trial division; each composite part left is
// then split by the elliptic-curve method and, for the thorough effort, by the
// quadratic sieve (FLINT's, run by search/quadratic_sieve.h so that its
// relations stay in a private temporary folder); without FLINT by Pollard's
// rho with a bounded effort. A value beyond the effort's reach stays
// unfactored: the search then tries values one by one.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <vector>

#include "search/words/factoring.h"

struct BigPrimePower {
  NTL::ZZ prime;  // at least 2^64
  int exponent;
};

// Invariant: both lists in increasing order of the primes, exponents >= 1.
struct Factorization {
  std::vector<PrimePower> words;
  std::vector<BigPrimePower> bigs;

  void Clear() {
    words.clear();
    bigs.clear();
  }
};

// How hard to try beyond 64 bits: quick for the values of the unknowns, of
// which a search may meet many (curves for prime factors up to about 40 bits,
// a fraction of a second at worst); thorough for the denominator q, once per
// calculation (complete up to about 85 digits, minutes at worst, and curves
// for the prime factors of up to about 21 digits of larger values).
enum class FactorEffort { kQuick, kThorough };

// What the caller of a long factoring may watch and ask; both optional.
struct FactorControl {
  // Set by the caller to end the factoring early (checked between curves and
  // between the sieve's rounds, so within about a second).
  const std::atomic<bool>* stop = nullptr;
  // Held true by the factoring while it works beyond the quick effort's reach,
  // for a status line; false again when it returns.
  std::atomic<bool>* longWork = nullptr;
};

// The factorisation of value (>= 1) into `out`; false when it could not be
// found within the effort or was stopped, and then `out` is meaningless.
bool FactorValue(const NTL::ZZ& value, Factorization& out, FactorEffort effort = FactorEffort::kQuick,
                 const FactorControl& control = {});

// The product of the prime powers, for checks.
NTL::ZZ ProductOf(const Factorization& factors);
