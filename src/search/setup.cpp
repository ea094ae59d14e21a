#include "search/setup.h"

#include <algorithm>

#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// The least sums and largest products are kept for at most this many unknowns:
// each entry has k times the bits of M, and the cuts they serve matter on the
// last levels. Levels with more unknowns left go without those cuts.
constexpr int kBoundedLevels = 64;

// Fills the least sums of k admissible values up to M and their largest
// products, k = 0 .. min(n, kBoundedLevels).
void PrepareLeastSums(SearchSetup& s) {
  const int count = std::min(s.n, kBoundedLevels) + 1;
  s.leastNum.assign(static_cast<std::size_t>(count), ZZ(0));
  s.leastDen.assign(static_cast<std::size_t>(count), ZZ(1));
  s.largestProduct.assign(static_cast<std::size_t>(count), ZZ(1));
  s.possible.assign(static_cast<std::size_t>(count), 1);
  ZZ value;
  for (std::size_t k = 1; k < static_cast<std::size_t>(count); ++k) {
    // The k-th value: M again for type 1, the next one down for type 2.
    value = s.maxLast;
    if (s.type == 2) value -= static_cast<long>(k - 1) * s.step;
    s.possible[k] = s.possible[k - 1] && value >= s.minFirst;
    if (!s.possible[k]) {
      s.leastNum[k] = s.leastNum[k - 1];
      s.leastDen[k] = s.leastDen[k - 1];
      s.largestProduct[k] = s.largestProduct[k - 1];
      continue;
    }
    s.leastNum[k] = s.leastNum[k - 1] * value + s.leastDen[k - 1];
    s.leastDen[k] = s.leastDen[k - 1] * value;
    s.largestProduct[k] = s.largestProduct[k - 1] * value;
  }
}

}  // namespace

void CompleteSetup(SearchSetup& s) {
  s.gap = s.type == 2 ? s.step : 0;
  s.hasMax = !NTL::IsZero(s.maxLast);
  s.minFirstFits = FitsU128(s.minFirst);
  s.minFirstWord = s.minFirstFits ? ToU128(s.minFirst) : 0;
  s.maxLastWord = s.hasMax && FitsU128(s.maxLast) ? ToU128(s.maxLast) : 0;
  s.maxLast64 = s.hasMax && FitsU64(s.maxLast) ? ToU64(s.maxLast) : 0;
  NTL::SqrRoot(s.maxLastRoot, s.maxLast);
  if (s.hasMax) PrepareLeastSums(s);
  s.rootFactored = FitsU64(s.q);
  s.rootFactors.Clear();
  if (s.rootFactored) Factor64(ToU64(s.q), s.rootFactors.words);
  if (!s.root) s.root = std::make_shared<RootFactoring>();
}

const Factorization* RootFactoring::Of(const NTL::ZZ& q, const FactorControl& control) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!tried_ || q_ != q) {
    q_ = q;
    quickTried_ = false;
    found_ = FactorValue(q, factors_, FactorEffort::kThorough, control);
    tried_ = found_ || control.stop == nullptr || !control.stop->load();
    failed_ = tried_ && !found_;
  }
  return found_ ? &factors_ : nullptr;
}

const Factorization* RootFactoring::QuickOf(const NTL::ZZ& q) {
  std::lock_guard<std::mutex> guard(lock_);
  if (tried_ && q_ == q) return found_ ? &factors_ : nullptr;
  if (!quickTried_ || q_ != q) {
    q_ = q;
    tried_ = false;
    quickTried_ = true;
    // A quick success is complete: later thorough requests take it as it is.
    found_ = FactorValue(q, factors_, FactorEffort::kQuick);
    tried_ = found_;
  }
  return found_ ? &factors_ : nullptr;
}

const Factorization* QuickRootFactors(const SearchSetup& setup) {
  if (setup.rootFactored) return &setup.rootFactors;
  return setup.root ? setup.root->QuickOf(setup.q) : nullptr;
}

const Factorization* RootFactors(const SearchSetup& setup) {
  if (setup.rootFactored) return &setup.rootFactors;
  return setup.root ? setup.root->Of(setup.q, setup.rootControl) : nullptr;
}
