#include "search/factorization.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "search/zz_words.h"

#ifdef EGYPTIAN_HAVE_FLINT
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>

#include "search/quadratic_sieve.h"
#endif

namespace {

using NTL::ZZ;

// Trial division takes out the primes below this bound: cheap next to one
// curve, and what is left has no prime factor that the sieve's multiplier or
// a tiny curve would stumble on.
constexpr long kTrialBound = 1 << 16;

// Appends prime^exponent to the list where it belongs, both lists kept sorted.
void AddPrime(const ZZ& prime, int exponent, Factorization& out) {
  if (FitsU64(prime)) {
    out.words.push_back({ToU64(prime), exponent});
  } else {
    out.bigs.push_back({prime, exponent});
  }
}

// Sorts a list of prime powers and gathers the exponents of a prime found
// more than once.
template <typename Power>
void SortAndGather(std::vector<Power>& powers) {
  std::sort(powers.begin(), powers.end(), [](const Power& l, const Power& r) { return l.prime < r.prime; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < powers.size(); ++i) {
    if (kept > 0 && powers[kept - 1].prime == powers[i].prime) {
      powers[kept - 1].exponent += powers[i].exponent;
    } else {
      powers[kept++] = powers[i];
    }
  }
  powers.resize(kept);
}

bool Stopped(const FactorControl& control) {
  return control.stop != nullptr && control.stop->load(std::memory_order_relaxed);
}

// Holds control.longWork true while it lives.
class LongWork {
 public:
  explicit LongWork(const FactorControl& control) : flag_(control.longWork) {
    if (flag_ != nullptr) flag_->store(true);
  }
  ~LongWork() {
    if (flag_ != nullptr) flag_->store(false);
  }
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

 private:
  std::atomic<bool>* flag_;
};

// Takes the primes below kTrialBound out of rest (odd numbers as divisors:
// a composite one never divides what its primes have left).
void RemoveSmallPrimes(ZZ& rest, Factorization& out) {
  int exponent = 0;
  while (!NTL::IsZero(rest) && !NTL::IsOdd(rest)) {
    rest >>= 1;
    ++exponent;
  }
  if (exponent > 0) AddPrime(ZZ(2), exponent, out);
  for (long d = 3; d < kTrialBound && NTL::NumBits(rest) > 64; d += 2) {
    if (NTL::rem(rest, d) != 0) continue;
    exponent = 0;
    while (NTL::divide(rest, rest, d)) ++exponent;
    AddPrime(ZZ(d), exponent, out);
  }
}

#ifdef EGYPTIAN_HAVE_FLINT

// One stage of the elliptic-curve method: enough curves with bound B1 (and
// B2 = 100 B1) for a chance of about 1/3 of finding a prime factor of `bits`
// bits, after FLINT's own tuning (fmpz_factor_smooth), every third row.
struct CurveStage {
  int bits;
  mp_limb_t b1;
  mp_limb_t curves;
};
constexpr CurveStage kCurveStages[] = {
    {22, 25, 8},      {28, 67, 13},      {34, 207, 15},     {40, 610, 18},      {46, 1800, 20},
    {52, 5300, 22},   {58, 12000, 33},   {64, 16500, 72},   {70, 26000, 117},   {76, 50000, 161},
    {82, 80000, 205}, {88, 190000, 255}, {94, 320000, 345}, {100, 470000, 430},
};

// The curves' reach, in bits of the prime factors: the quick effort gives up
// on the hardest values (two primes of about 80 bits) after about 0.1 s; the
// thorough one tries them before the sieve, and up to 70 bits (21 digits) on
// values beyond the sieve's reach: about a minute on 200 digits, where one
// curve of the next stages would take seconds and all of them most of an hour.
constexpr int kQuickCurveBits = 40;
constexpr int kThoroughCurveBits = 70;

// The quadratic sieve's reach, in decimal digits: on this machine FLINT's
// sieve splits products of two primes of 60 digits in about 5 s, of 70 digits
// in about 1 min, of 80 digits in a few minutes; each ten more digits cost
// about five times as much, so beyond this it would take hours.
constexpr long kSieveDigits = 85;

// NTL's integers and FLINT's cross over as decimal text: this runs once per
// composite part, next to curves that cost far more.
class Fmpz {
 public:
  Fmpz() { fmpz_init(value_); }
  explicit Fmpz(const ZZ& value) : Fmpz() {
    std::ostringstream text;
    text << value;
    fmpz_set_str(value_, text.str().c_str(), 10);
  }
  ~Fmpz() { fmpz_clear(value_); }
  Fmpz(const Fmpz&) = delete;
  Fmpz& operator=(const Fmpz&) = delete;

  fmpz* get() { return value_; }
  ZZ ToZZ() const {
    char* text = fmpz_get_str(nullptr, 10, value_);
    ZZ result = NTL::conv<ZZ>(text);
    flint_free(text);
    return result;
  }

 private:
  fmpz_t value_;
};

// A nontrivial divisor of the composite n by the curves of the stages up to
// maxBits, one curve at a time between looks at the stop request; 0 if none.
ZZ CurveDivisor(const ZZ& n, int maxBits, const FactorControl& control) {
  Fmpz target(n), found;
  flint_rand_t state;
  flint_randinit(state);
  ZZ divisor;
  for (const CurveStage& stage : kCurveStages) {
    if (stage.bits > maxBits) break;
    for (mp_limb_t curve = 0; curve < stage.curves && NTL::IsZero(divisor) && !Stopped(control); ++curve) {
      if (fmpz_factor_ecm(found.get(), 1, stage.b1, 100 * stage.b1, state, target.get()) == 0) continue;
      const ZZ d = found.ToZZ();
      if (d > 1 && d < n) divisor = d;
    }
    if (!NTL::IsZero(divisor)) break;
  }
  flint_randclear(state);
  return divisor;
}

// A nontrivial divisor of the odd composite n, without prime factors below
// kTrialBound; 0 when the effort does not reach one or when stopped.
ZZ SplitComposite(const ZZ& n, FactorEffort effort, const FactorControl& control) {
  Fmpz target(n), root;
  // The sieve cannot split a perfect power; its root is a divisor.
  if (fmpz_is_perfect_power(root.get(), target.get()) != 0) return root.ToZZ();
  ZZ divisor = CurveDivisor(n, kQuickCurveBits, control);
  if (!NTL::IsZero(divisor) || effort == FactorEffort::kQuick || Stopped(control)) return divisor;
  LongWork busy(control);
  // ~3.32 bits a digit.
  if (NTL::NumBits(n) * 100 > kSieveDigits * 332) return CurveDivisor(n, kThoroughCurveBits, control);
  Fmpz found;
  return SieveDivisor(target.get(), found.get(), control.stop) ? found.ToZZ() : ZZ(0);
}

#else

// Without FLINT, Brent's variant of Pollard's rho for a bounded number of
// steps, which finds the prime factors up to about the square of the steps
// (2^32 quick, 2^40 thorough).
constexpr long kQuickRhoSteps = 1 << 16;
constexpr long kThoroughRhoSteps = 1 << 20;

// One nontrivial factor of the odd composite `value`, or 0.
ZZ RhoFactor(const ZZ& value, long rhoSteps, const FactorControl& control) {
  for (long increment = 1; increment < 4 && !Stopped(control); ++increment) {
    ZZ x(2), y(2), product(1), divisor(1), saved;
    long steps = 0;
    for (long range = 1; NTL::IsOne(divisor) && steps < rhoSteps && !Stopped(control); range <<= 1) {
      x = y;
      for (long i = 0; i < range; ++i) y = (y * y + increment) % value;
      for (long done = 0; done < range && NTL::IsOne(divisor); done += 64) {
        saved = y;
        for (long i = 0; i < 64 && i < range - done; ++i) {
          y = (y * y + increment) % value;
          product = NTL::MulMod(product, NTL::abs(x - y), value);
        }
        steps += 64;
        divisor = NTL::GCD(product, value);
      }
    }
    if (divisor == value) {
      do {
        saved = (saved * saved + increment) % value;
        divisor = NTL::GCD(NTL::abs(x - saved), value);
      } while (NTL::IsOne(divisor));
    }
    if (!NTL::IsOne(divisor) && divisor != value) return divisor;
  }
  return ZZ(0);
}

ZZ SplitComposite(const ZZ& n, FactorEffort effort, const FactorControl& control) {
  if (effort == FactorEffort::kQuick) return RhoFactor(n, kQuickRhoSteps, control);
  LongWork busy(control);
  return RhoFactor(n, kThoroughRhoSteps, control);
}

#endif

// A part of the value still to be factored, with its multiplicity.
struct Part {
  ZZ value;
  int multiplicity;
};

// Factors a value beyond 64 bits: small primes by division, then each
// composite part split until all are primes.
bool FactorBeyondWords(const ZZ& value, Factorization& out, FactorEffort effort, const FactorControl& control) {
  ZZ rest = value;
  RemoveSmallPrimes(rest, out);
  std::vector<Part> parts{{rest, 1}};
  std::vector<PrimePower> words;
  while (!parts.empty()) {
    const Part part = parts.back();
    parts.pop_back();
    if (NTL::IsOne(part.value)) continue;
    if (FitsU64(part.value)) {
      words.clear();
      Factor64(ToU64(part.value), words);
      for (const PrimePower& f : words) AddPrime(ZZOf(f.prime), f.exponent * part.multiplicity, out);
      continue;
    }
    if (NTL::ProbPrime(part.value)) {
      AddPrime(part.value, part.multiplicity, out);
      continue;
    }
    const ZZ divisor = SplitComposite(part.value, effort, control);
    if (NTL::IsZero(divisor)) return false;
    parts.push_back({divisor, part.multiplicity});
    parts.push_back({part.value / divisor, part.multiplicity});
  }
  return true;
}

}  // namespace

bool FactorValue(const NTL::ZZ& value, Factorization& out, FactorEffort effort, const FactorControl& control) {
  out.Clear();
  if (FitsU64(value)) {
    Factor64(ToU64(value), out.words);
    return true;
  }
  if (!FactorBeyondWords(value, out, effort, control)) return false;
  SortAndGather(out.words);
  SortAndGather(out.bigs);
  return true;
}

NTL::ZZ ProductOf(const Factorization& factors) {
  ZZ product(1);
  for (const PrimePower& f : factors.words) product *= NTL::power(ZZOf(f.prime), f.exponent);
  for (const BigPrimePower& f : factors.bigs) product *= NTL::power(f.prime, f.exponent);
  return product;
}
