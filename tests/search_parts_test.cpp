// The pieces of the search against plain NTL arithmetic and brute force:
// 128-bit helpers, factorisation in words and beyond, and the solvers of the
// last two unknowns (from divisors in words and in big integers, and by
// trials) with their batches.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "search/big_pairs.h"
#include "search/factorization.h"
#include "search/setup.h"
#include "search/walk.h"
#include "search/words/factoring.h"
#include "search/words/pair_solver.h"
#include "search/words/words.h"
#include "search/zz_words.h"
#include "support/search_problems.h"
#include "support/small_random.h"

namespace {

using NTL::ZZ;

ZZ Big(const char* digits) { return NTL::conv<ZZ>(digits); }

ZZ FromWord(u128 value) {
  ZZ z;
  SetZZ(z, value);
  return z;
}

TEST(MachineWords, ConversionsAndWideDivisionAgreeWithNtl) {
  const u128 values[] = {0,
                         1,
                         255,
                         256,
                         ~static_cast<u64>(0),
                         kU64Limit,
                         kU64Limit + 1,
                         ~static_cast<u128>(0),
                         (static_cast<u128>(0x0123456789abcdefULL) << 64) | 0xfedcba9876543210ULL};
  for (u128 v : values) {
    const ZZ z = FromWord(v);
    EXPECT_EQ(FitsU64(z), (v >> 64) == 0);
    if (FitsU64(z)) {
      EXPECT_EQ(ToU64(z), Low64(v));
    }
    const u64 divisors[] = {1, 2, 3, 641, 6700417, 4294967291ULL, ~static_cast<u64>(0)};
    for (u64 d : divisors) {
      ZZ quotient, remainder;
      NTL::DivRem(quotient, remainder, z, FromWord(d));
      EXPECT_EQ(FromWord(DivideWideBy(v, d)), quotient);
      EXPECT_EQ(FromWord(ModWide(v, d)), remainder);
    }
  }
  EXPECT_FALSE(FitsU64(Big("-1")));
}

TEST(MachineWords, ModularProductsAndInversesAgreeWithNtl) {
  SmallRandom rng(1);
  for (int i = 0; i < 2000; ++i) {
    u64 modulus = rng.Next() >> rng.Below(63);
    if (modulus < 2) modulus = 2;
    const u64 a = rng.Next() % modulus, b = rng.Next() % modulus;
    const ZZ m = FromWord(modulus);
    EXPECT_EQ(FromWord(MulMod(a, b, modulus)), NTL::MulMod(FromWord(a), FromWord(b), m));
    if (a != 0 && NTL::IsOne(NTL::GCD(FromWord(a), m))) {
      EXPECT_EQ(FromWord(InverseMod(a, modulus)), NTL::InvMod(FromWord(a), m)) << a << " mod " << modulus;
    }
    EXPECT_EQ(FromWord(Gcd64(a, b)), NTL::GCD(FromWord(a), FromWord(b)));
  }
}

// Decimal digits of words of every size, as NTL prints them.
TEST(MachineWords, DecimalDigitsAgreeWithNtl) {
  SmallRandom rng(5);
  for (int i = 0; i < 2000; ++i) {
    const u128 value =
        i < 200 ? static_cast<u128>(i) : (static_cast<u128>(rng.Next()) << 64 | rng.Next()) >> rng.Below(128);
    char digits[kU128Digits];
    char* end = digits + sizeof digits;
    const char* start = FormatDecimal(value, end);
    std::ostringstream expected;
    expected << FromWord(value);
    EXPECT_EQ(std::string(start, static_cast<std::size_t>(end - start)), expected.str());
  }
}

// A factorisation is right when its primes are prime, increasing, and multiply back.
void ExpectFactorisation(u64 value, const std::vector<PrimePower>& factors) {
  ZZ product(1);
  for (std::size_t i = 0; i < factors.size(); ++i) {
    EXPECT_TRUE(IsPrime64(factors[i].prime)) << factors[i].prime << " in " << value;
    EXPECT_GT(factors[i].exponent, 0);
    if (i > 0) {
      EXPECT_LT(factors[i - 1].prime, factors[i].prime);
    }
    product *= NTL::power(FromWord(factors[i].prime), factors[i].exponent);
  }
  EXPECT_EQ(product, FromWord(value));
}

TEST(Factoring, PrimalityAgreesWithASieveAndRejectsStrongPseudoprimes) {
  std::vector<bool> composite(100000, false);
  for (u64 i = 2; i < composite.size(); ++i) {
    if (!composite[i]) {
      for (u64 j = i * i; j < composite.size(); j += i) composite[j] = true;
    }
    EXPECT_EQ(IsPrime64(i), !composite[i]) << i;
  }
  EXPECT_FALSE(IsPrime64(0));
  EXPECT_FALSE(IsPrime64(1));
  // Strong pseudoprimes to several small bases, and Carmichael numbers.
  for (u64 n : {3215031751ULL, 2152302898747ULL, 3474749660383ULL, 341550071728321ULL, 3825123056546413051ULL, 561ULL,
                41041ULL}) {
    EXPECT_FALSE(IsPrime64(n)) << n;
  }
  for (u64 p : {4294967291ULL, 4294967311ULL, 1000000000000000003ULL, 18446744073709551557ULL}) {
    EXPECT_TRUE(IsPrime64(p)) << p;
  }
}

TEST(Factoring, HardAndEdgeValuesFactorCompletely) {
  const u64 values[] = {1,
                        2,
                        1ULL << 63,
                        ~0ULL,                    // 3 * 5 * 17 * 257 * 641 * 65537 * 6700417
                        600851475143ULL,          // 71 * 839 * 1471 * 6857
                        18446743979220271189ULL,  // two 32-bit primes
                        18446744030759878681ULL,  // the square of a 32-bit prime
                        18446744073709551557ULL,  // the largest 64-bit prime
                        1000000016000000063ULL,   // 1000000007 * 1000000009
                        614889782588491410ULL};   // the product of the first 15 primes
  for (u64 v : values) {
    std::vector<PrimePower> factors;
    Factor64(v, factors);
    ExpectFactorisation(v, factors);
  }
  std::vector<PrimePower> factors;
  Factor64(18446743979220271189ULL, factors);
  ASSERT_EQ(factors.size(), 2u);
  EXPECT_EQ(factors[0].prime, 4294967279ULL);
  EXPECT_EQ(factors[1].prime, 4294967291ULL);
}

// Runs taken downwards, short and long (factored one by one or sieved), with
// steps 1 and 2, and near the top of the sieved range.
TEST(Factoring, RangesGiveTheFactorisationsOfEachValue) {
  struct Run {
    u64 low, high, step;
  };
  const Run runs[] = {{1, 5000, 1},
                      {2, 70001, 2},
                      {999999000, 1000001000, 1},
                      {(1ULL << 40) - 300000, (1ULL << 40), 2},
                      {(1ULL << 44) - 5000, (1ULL << 44) + 5000, 1},
                      {~0ULL - 200, ~0ULL, 1}};
  RangeFactorizer factorizer;
  PrimePower found[kMaxPrimesOf64];
  for (const Run& run : runs) {
    factorizer.Start(run.low, run.high);
    for (u64 v = run.high;; v -= run.step) {
      const int count = factorizer.Factor(v, found);
      std::vector<PrimePower> expected;
      Factor64(v, expected);
      ASSERT_EQ(static_cast<std::size_t>(count), expected.size()) << v;
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(found[i].prime, expected[static_cast<std::size_t>(i)].prime) << v;
        ASSERT_EQ(found[i].exponent, expected[static_cast<std::size_t>(i)].exponent) << v;
      }
      if (v < run.low + run.step) break;
    }
  }
}

// Every solution of 1/x + 1/y = a/b by trying each x in (b/a, 2b/a].
std::vector<Pair> BruteForcePairs(u64 a, u64 b, const PairLimits& limits) {
  std::vector<Pair> pairs;
  for (u64 x = 2 * b / a; x > b / a; --x) {
    const u64 t = a * x - b;
    if ((b * x) % t != 0) continue;
    const u64 y = b * x / t;
    if (y < x || (y == x && !limits.allowEqual)) continue;
    if (x < limits.xLow || x > limits.xHigh || (limits.yHigh != 0 && y > limits.yHigh)) continue;
    if (limits.parity != 0 && ((x % 2 == 1) != (limits.parity == 1) || (y % 2 == 1) != (limits.parity == 1))) continue;
    pairs.push_back({x, y});
  }
  return pairs;
}

std::vector<PrimePower> FactorsOf(u64 b) {
  std::vector<PrimePower> factors;
  Factor64(b, factors);
  return factors;
}

// All the pairs, in batches of `limit` from successive ceilings.
std::vector<Pair> AllPairs(u64 a, u64 b, const PairLimits& limits, std::size_t limit) {
  const std::vector<PrimePower> factors = FactorsOf(b);
  std::vector<Pair> all, batch;
  PairWorkspace work;
  u128 ceiling = ~static_cast<u128>(0);
  for (;;) {
    const bool complete =
        SolvePairs(a, b, factors.data(), static_cast<int>(factors.size()), limits, ceiling, limit, work, batch);
    all.insert(all.end(), batch.begin(), batch.end());
    if (complete || batch.empty()) return all;
    ceiling = batch.back().x;
  }
}

void ExpectSamePairs(const std::vector<Pair>& found, const std::vector<Pair>& expected, u64 a, u64 b) {
  ASSERT_EQ(found.size(), expected.size()) << a << "/" << b;
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_TRUE(found[i].x == expected[i].x && found[i].y == expected[i].y) << a << "/" << b << " pair " << i;
  }
}

// A random a/b in lowest terms with random limits, false when the fraction
// drawn is not in lowest terms: b up to `largest`, or one time in `odds` one
// of the highly composite `composites`, for many divisor pairs.
bool RandomPairProblem(SmallRandom& rng, const std::vector<u64>& composites, u64 odds, u64 largest, u64& a, u64& b,
                       PairLimits& limits) {
  b = rng.Below(odds) == 0 ? composites[rng.Below(composites.size())] : 1 + rng.Below(largest);
  a = 1 + rng.Below(rng.Below(3) == 0 ? 6 : 2 * b);
  if (Gcd64(a, b) != 1) return false;
  limits.allowEqual = rng.Below(2) == 0;
  limits.parity = static_cast<int>(rng.Below(3));
  limits.xLow = rng.Below(3) == 0 ? b / a + 1 + rng.Below(b / a + 3) : 1;
  limits.xHigh = rng.Below(3) == 0 ? b / a + rng.Below(b / a + 3) : 2 * b / a;
  if (rng.Below(3) == 0) limits.yHigh = 1 + rng.Below(4 * b * b / a + 2);
  return true;
}

// Small fractions with every kind of limit, whole and in batches of 1 to 3,
// through both the direct and the meet-in-the-middle search.
TEST(PairSolver, FindsExactlyTheBruteForceSolutionsInDecreasingOrder) {
  SmallRandom rng(2);
  const std::vector<u64> composites = {720720, 360360, 2 * 3 * 5 * 7 * 11 * 13 * 4, 27720, 55440};
  for (int i = 0; i < 3000; ++i) {
    u64 a, b;
    PairLimits limits;
    if (!RandomPairProblem(rng, composites, 4, 5000, a, b, limits)) continue;
    const std::vector<Pair> expected = BruteForcePairs(a, b, limits);
    ExpectSamePairs(AllPairs(a, b, limits, 1 << 16), expected, a, b);
    ExpectSamePairs(AllPairs(a, b, limits, 1 + rng.Below(3)), expected, a, b);
  }
}

// 1/x + 1/y = 1/b with b the product of the first twelve primes: every one of
// the (3^12 - 1) / 2 coprime splits is a solution, handed out in batches.
TEST(PairSolver, ManySolutionsOfOneRemainderComeInOrderedBatches) {
  const u64 b = 7420738134810ULL;
  PairLimits limits;
  limits.xHigh = 2 * static_cast<u128>(b);
  const std::vector<Pair> all = AllPairs(1, b, limits, 1 << 16);
  ASSERT_EQ(all.size(), 265720u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(all[i - 1].x > all[i].x) << i;
    }
    // 1/x + 1/y = 1/b, that is b*(x + y) = x*y, in exact arithmetic.
    const ZZ x = FromWord(all[i].x), y = FromWord(all[i].y);
    ASSERT_EQ(FromWord(b) * (x + y), x * y) << i;
  }
  EXPECT_TRUE(all.back().x == b + 1 && all.back().y == static_cast<u128>(b) * (b + 1));
}

// Trials over the whole range give the brute force's solutions, in order.
TEST(PairSolver, TrialsOverTheRangeFindTheSameSolutions) {
  SmallRandom rng(3);
  std::size_t solutions = 0;
  for (int i = 0; i < 2000; ++i) {
    const u64 b = rng.Below(4) == 0 ? 27720 : 1 + rng.Below(3000);
    const u64 a = 1 + rng.Below(rng.Below(3) == 0 ? 6 : 2 * b);
    if (Gcd64(a, b) != 1 || 2 * b / a <= b / a) continue;
    PairLimits limits;
    limits.xHigh = 2 * b / a;
    limits.allowEqual = rng.Below(2) == 0;
    limits.parity = static_cast<int>(rng.Below(3));
    if (rng.Below(3) == 0) limits.yHigh = 1 + rng.Below(4 * b * b / a + 2);
    std::vector<Pair> found;
    TryPairs(a, b, 2 * b / a, b / a + 1, 1, limits, found);
    ExpectSamePairs(found, BruteForcePairs(a, b, limits), a, b);
    solutions += found.size();
  }
  EXPECT_GT(solutions, 1000u);
}

std::vector<Pair> WordsOf(const std::vector<BigPair>& pairs) {
  std::vector<Pair> words;
  for (const BigPair& p : pairs) words.push_back({ToU128(p.x), ToU128(p.y)});
  return words;
}

BigLimits BigLimitsOf(const PairLimits& limits) {
  BigLimits big;
  big.xLow = FromWord(limits.xLow);
  big.xHigh = FromWord(limits.xHigh);
  big.yHigh = FromWord(limits.yHigh);
  big.parity = limits.parity;
  big.allowEqual = limits.allowEqual;
  return big;
}

// All the pairs of the big solver in batches of `limit`, from successive
// ceilings; with `restarts`, some batches are asked of a fresh work, as a
// node that another one interrupted would.
std::vector<BigPair> AllBigPairs(const ZZ& a, const ZZ& b, const Factorization& factors, const BigLimits& limits,
                                 std::size_t limit, bool restarts) {
  std::vector<BigPair> all, batch;
  BigPairWork work;
  ZZ ceiling = limits.xHigh + 1;
  for (int call = 0;; ++call) {
    BigPairWork fresh;
    BigPairWork& used = restarts && call % 8 == 1 ? fresh : work;
    const bool complete = SolveBigPairs(a, b, factors, limits, ceiling, limit, batch, used);
    all.insert(all.end(), batch.begin(), batch.end());
    if (complete || batch.empty()) return all;
    ceiling = batch.back().x;
  }
}

// The solver in big integers on fractions small enough for the brute force,
// whole and in batches.
TEST(BigPairSolver, FindsExactlyTheBruteForceSolutionsInDecreasingOrder) {
  SmallRandom rng(4);
  const std::vector<u64> composites = {720720, 27720, 55440, 2 * 3 * 5 * 7 * 11 * 13 * 17};
  for (int i = 0; i < 600; ++i) {
    u64 a, b;
    PairLimits limits;
    if (!RandomPairProblem(rng, composites, 3, 3000, a, b, limits)) continue;
    Factorization factors;
    ASSERT_TRUE(FactorValue(FromWord(b), factors));
    const std::vector<Pair> expected = BruteForcePairs(a, b, limits);
    const std::size_t limit = 1 + rng.Below(3);
    ExpectSamePairs(WordsOf(AllBigPairs(FromWord(a), FromWord(b), factors, BigLimitsOf(limits), limit, i % 2 == 0)),
                    expected, a, b);
  }
}

// Every solution by sending each prime power of b (or a part of it) into u,
// into v or into neither, one assignment at a time, in NTL integers.
void EverySplit(const std::vector<BigPrimePower>& powers, std::size_t next, const ZZ& u, const ZZ& v, const ZZ& a,
                const ZZ& b, const BigLimits& limits, std::vector<BigPair>& out) {
  if (next == powers.size()) {
    if (u > v || (u == v && !limits.allowEqual) || (u + v) % a != 0) return;
    const ZZ h = (u + v) / a;
    const BigPair pair{h * (b / v), h * (b / u)};
    if (pair.x < limits.xLow || pair.x > limits.xHigh) return;
    if (!NTL::IsZero(limits.yHigh) && pair.y > limits.yHigh) return;
    if (limits.parity != 0 &&
        (NTL::IsOdd(pair.x) != (limits.parity == 1) || NTL::IsOdd(pair.y) != (limits.parity == 1))) {
      return;
    }
    out.push_back(pair);
    return;
  }
  EverySplit(powers, next + 1, u, v, a, b, limits, out);
  ZZ power(1);
  for (int e = 1; e <= powers[next].exponent; ++e) {
    power *= powers[next].prime;
    EverySplit(powers, next + 1, u * power, v, a, b, limits, out);
    EverySplit(powers, next + 1, u, v * power, a, b, limits, out);
  }
}

std::vector<BigPair> ReferencePairs(const ZZ& a, const ZZ& b, const Factorization& factors, const BigLimits& limits) {
  std::vector<BigPrimePower> powers;
  for (const PrimePower& f : factors.words) powers.push_back({FromWord(f.prime), f.exponent});
  for (const BigPrimePower& f : factors.bigs) powers.push_back(f);
  std::vector<BigPair> pairs;
  EverySplit(powers, 0, ZZ(1), ZZ(1), a, b, limits, pairs);
  std::sort(pairs.begin(), pairs.end(), [](const BigPair& l, const BigPair& r) { return l.x > r.x; });
  return pairs;
}

// Denominators beyond 64 bits with many divisor pairs, primorial and smooth,
// times a large prime, at times beyond 127 bits, over numerators of one word
// and beyond,
// against every split tried one by one; whole, in batches, and resumed.
TEST(BigPairSolver, ManyDivisorPairsBeyondWordsMatchEverySplit) {
  SmallRandom rng(5);
  const u64 primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};
  std::size_t solutions = 0;
  for (int i = 0; i < 48; ++i) {
    // Primes in increasing order, to the first power (primorial) or to random
    // powers (smooth), while b^2 has at most some 40000 divisors; then beyond
    // 64 bits by a prime of 65 bits when b is not there yet, and at times by
    // one of 127 bits, beyond sides in 128-bit words. The factorisation is
    // made with b, not searched for.
    ZZ b(1);
    Factorization factors;
    double divisors = 1;
    const bool primorial = i % 2 == 0;
    for (u64 p : primes) {
      const int exponent = primorial ? 1 : 1 + static_cast<int>(rng.Below(p < 10 ? 20 : 3));
      if (divisors * (2 * exponent + 1) > 40000) break;
      divisors *= 2 * exponent + 1;
      for (int e = 0; e < exponent; ++e) b *= FromWord(p);
      factors.words.push_back({p, exponent});
    }
    const auto times = [&](const char* prime) {
      b *= Big(prime);
      factors.bigs.push_back({Big(prime), 1});
    };
    if (NTL::NumBits(b) <= 64) times("18446744073709551629");
    if (i % 4 == 3) times("170141183460469231731687303715884105727");  // 2^127 - 1
    ASSERT_EQ(ProductOf(factors), b);
    ZZ a = rng.Below(3) == 0 ? ZZ(1) : FromWord(1 + rng.Below(rng.Below(2) == 0 ? 200 : ~u64{0}));
    if (i % 7 == 3) a = a * Big("36893488147419103363") + 1;  // beyond a word
    if (NTL::GCD(a, b) != 1 || 2 * b / a <= b / a) continue;
    BigLimits limits;
    limits.xLow = b / a + 1;
    limits.xHigh = 2 * b / a;
    limits.allowEqual = rng.Below(2) == 0;
    limits.parity = static_cast<int>(rng.Below(3));
    if (rng.Below(3) == 0) limits.xLow += (b / a) / FromWord(1 + rng.Below(50));
    if (rng.Below(3) == 0) limits.yHigh = b * b / (a * FromWord(1 + rng.Below(1000)));
    const std::vector<BigPair> expected = ReferencePairs(a, b, factors, limits);
    solutions += expected.size();
    const std::size_t limit = 1 + rng.Below(rng.Below(2) == 0 ? 5 : 5000);
    const std::vector<BigPair> found = AllBigPairs(a, b, factors, limits, limit, i % 3 == 0);
    ASSERT_EQ(found.size(), expected.size()) << a << "/" << b << " batches of " << limit;
    for (std::size_t k = 0; k < found.size(); ++k) {
      ASSERT_TRUE(found[k].x == expected[k].x && found[k].y == expected[k].y) << a << "/" << b << " pair " << k;
    }
  }
  EXPECT_GT(solutions, 10000u);
}

// 2/Q for Q beyond 64 bits: as many solutions as Q^2 has divisors below Q that
// are congruent to -Q modulo 2, each exact, in decreasing order of x.
TEST(BigPairSolver, TwoOverLargeDenominatorsFromTheirDivisors) {
  struct Case {
    const char* q;
    std::size_t solutions;
  };
  const Case cases[] = {
      {"18446744073709551617", 4},          // 2^64 + 1 = 274177 * 67280421310721
      {"36472996377170786403", 41},         // 3^41
      {"1856910058928070412348686333", 4},  // 3 (2^89 - 1)
      {"1000000000000000000000007", 1},     // a prime
#ifdef EGYPTIAN_HAVE_FLINT
      // Two primes of 56 and 73 bits, beyond the reach of rho.
      {"340282366920938463463374607431768211457", 4},  // 2^128 + 1
#endif
  };
  for (const Case& c : cases) {
    const ZZ q = Big(c.q);
    Factorization factors;
    ASSERT_TRUE(FactorValue(q, factors, FactorEffort::kThorough)) << c.q;
    EXPECT_EQ(ProductOf(factors), q);
    for (const BigPrimePower& f : factors.bigs) EXPECT_TRUE(NTL::ProbPrime(f.prime)) << f.prime;
    BigLimits limits;
    limits.xLow = q / 2 + 1;
    limits.xHigh = q;
    std::vector<BigPair> pairs;
    BigPairWork work;
    ASSERT_TRUE(SolveBigPairs(ZZ(2), q, factors, limits, q + 1, 1000, pairs, work)) << c.q;
    ASSERT_EQ(pairs.size(), c.solutions) << c.q;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(2 * pairs[i].x * pairs[i].y, q * (pairs[i].x + pairs[i].y)) << c.q;
      if (i > 0) {
        EXPECT_LT(pairs[i].x, pairs[i - 1].x);
      }
    }
  }
}

// Values beyond 64 bits with small and large prime factors factor completely.
TEST(Factoring, ValuesBeyondWordsFactorCompletely) {
  const char* values[] = {
      "100000000000000000001",            // 73 * 137 * 1676321 * 5964848081
      "1267650600228229401496703205376",  // 2^100
      "1208925819614629174706189",        // 2^80 + 13, a prime
      "998244368971909710889394239",      // 998244353 * 1000000007 * 1000000009
#ifdef EGYPTIAN_HAVE_FLINT
      // Prime factors of 50 to 73 bits, for the elliptic curves.
      "10000000000000431000000000002257",         // (10^15 + 37) (10^16 + 61)
      "340282366920938463463374607431768211457",  // 2^128 + 1
#endif
  };
  for (const char* text : values) {
    const ZZ value = Big(text);
    Factorization factors;
    ASSERT_TRUE(FactorValue(value, factors, FactorEffort::kThorough)) << text;
    EXPECT_EQ(ProductOf(factors), value) << text;
    for (std::size_t i = 0; i < factors.words.size(); ++i) {
      EXPECT_TRUE(IsPrime64(factors.words[i].prime));
      if (i > 0) {
        EXPECT_LT(factors.words[i - 1].prime, factors.words[i].prime);
      }
    }
    for (const BigPrimePower& f : factors.bigs) EXPECT_TRUE(NTL::ProbPrime(f.prime)) << f.prime;
  }
}

// A walk whose every poll gives away all it can, as to threads that are
// always idle: each task given is walked the same way in turn. Counts the
// solutions of all of them; -1 when the tasks never run out.
class GreedySplitter final : public WalkOutput {
 public:
  long long CountAll(const SearchSetup& setup, const Task& root) {
    Chunk storage;
    chunk = &storage;
    std::vector<Task> tasks = {root};
    long long solutions = 0;
    for (int walked = 0; !tasks.empty(); ++walked) {
      if (walked == kMostTasks) return -1;
      const Task task = tasks.back();
      tasks.pop_back();
      Walk walk;
      walk.Run(setup, task, *this);
      solutions += CountIn(storage);
      storage.Reset();
      tasks.insert(tasks.end(), given_.begin(), given_.end());
      given_.clear();
    }
    return solutions;
  }

  void ChunkFull() override {
    pending_ += CountIn(*chunk);
    chunk->Reset();
  }

  bool Poll(Walk& walk) override {
    Task taken;
    while (walk.Split(taken)) given_.push_back(taken);
    return true;
  }

 private:
  static constexpr int kMostTasks = 200000;

  long long CountIn(const Chunk& c) {
    long long count = pending_;
    pending_ = 0;
    for (const Event& event : c.events) {
      if (event.kind == EventKind::kPair || event.kind == EventKind::kCompletion) ++count;
    }
    return count;
  }

  std::vector<Task> given_;
  long long pending_ = 0;
};

// Splitting loses no solution and always ends: a thread keeps at least one
// child of the frame it stands at, so that a task of one child is not handed
// on for ever (1 as four even unit fractions has a single solution, 2, 4, 6,
// 12, under a root of two children).
TEST(Walk, GreedySplittingEndsAndKeepsEverySolution) {
  struct Case {
    SearchCase problem;
    long long solutions;
  };
  const Case cases[] = {{{1, 1, 2, 2, 0, 0, 4}, 1},
                        {{1, 1, 2, 0, 0, 0, 6}, 2320},
                        {{1, 1, 1, 0, 0, 0, 6}, 3462},
                        {{2, 3, 2, 1, 0, 0, 6}, 185}};
  for (const Case& c : cases) {
    const SearchSetup setup = SetupOf(c.problem);
    GreedySplitter splitter;
    EXPECT_EQ(splitter.CountAll(setup, RootTask(setup)), c.solutions)
        << c.problem.p << "/" << c.problem.q << ", n = " << c.problem.n;
  }
}

}  // namespace
