#include "search/big_pairs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "search/words/meet_in_the_middle.h"
#include "search/zz_words.h"

namespace {

using NTL::ZZ;

// log(u/v) is a sum of a few dozen logarithms of primes, exact to far better
// than this; a pair whose log lies within it of a bound is settled exactly.
constexpr double kLogSlack = 1e-6;

// The primes of b as the halves use them.
struct Primes {
  std::vector<ZZ> values;
  std::vector<int> exponents;
  std::vector<double> logs;
  std::vector<int> membersA, membersB;
  int countA = 0, countB = 0;
  std::vector<std::size_t> offsets;  // of each prime's 2e + 1 digits in the tables below
};

Primes PrimesOf(const Factorization& factors) {
  Primes primes;
  for (const PrimePower& f : factors.words) {
    primes.values.push_back(ZZOf(static_cast<u128>(f.prime)));
    primes.exponents.push_back(f.exponent);
    primes.logs.push_back(std::log(static_cast<double>(f.prime)));
  }
  for (const BigPrimePower& f : factors.bigs) {
    primes.values.push_back(f.prime);
    primes.exponents.push_back(f.exponent);
    primes.logs.push_back(NTL::log(f.prime));
  }
  const int count = static_cast<int>(primes.values.size());
  std::vector<int> order(primes.values.size() + 1);
  primes.membersA.resize(order.size());
  primes.membersB.resize(order.size());
  SplitHalves(primes.exponents.data(), count, order.data(), primes.membersA.data(), primes.countA,
              primes.membersB.data(), primes.countB);
  std::size_t used = 0;
  for (int e : primes.exponents) {
    primes.offsets.push_back(used);
    used += 2 * static_cast<std::size_t>(e) + 1;
  }
  primes.offsets.push_back(used);
  return primes;
}

std::size_t EntriesOf(const Primes& primes, const std::vector<int>& members, int count) {
  std::size_t total = 1;
  for (int k = 0; k < count; ++k) total *= 2 * static_cast<std::size_t>(primes.exponents[members[k]]) + 1;
  return total;
}

// Per prime and digit c, a table of values (tables[offsets[i] + c]).
template <typename Value, typename MakeFn>
std::vector<Value> DigitTable(const Primes& primes, MakeFn make) {
  std::vector<Value> table(primes.offsets.back());
  for (std::size_t i = 0; i < primes.exponents.size(); ++i) {
    for (int c = 0; c <= 2 * primes.exponents[i]; ++c) {
      make(table[primes.offsets[i] + static_cast<std::size_t>(c)], i, c);
    }
  }
  return table;
}

inline u64 KeyWord(u64 key) { return key; }
inline u64 KeyWord(const ZZ& key) { return LowU64(key); }

// The keys of both halves as words, from `powers`, the table of p^c mod a;
// `mul(out, x, y)` is the product modulo a.
template <typename Residue, typename MulFn>
void FillKeys(const Primes& primes, const std::vector<Residue>& powers, const Residue& one, const Residue& a, MulFn mul,
              BigHalf& halfA, BigHalf& halfB, std::vector<Residue>& scratch) {
  const auto table = [&](int index) { return powers.data() + primes.offsets[static_cast<std::size_t>(index)]; };
  const auto product = [&](const std::vector<int>& members, int count) {
    Residue result = one;
    for (int k = 0; k < count; ++k) {
      const int index = members[static_cast<std::size_t>(k)];
      mul(result, result, table(index)[primes.exponents[static_cast<std::size_t>(index)]]);
    }
    return result;
  };
  const Residue productA = product(primes.membersA, primes.countA);
  const Residue productB = product(primes.membersB, primes.countB);
  // The constants: Q for half A, -P for half B.
  Residue minusP = productA;
  if (!IsZero(productA)) minusP = a - productA;
  const auto fill = [&](const std::vector<int>& members, int count, const Residue& constant, BigHalf& half) {
    const std::size_t size = EntriesOf(primes, members, count);
    if (scratch.size() < size) scratch.resize(size);
    FillEntries(members.data(), count, primes.exponents.data(), table, constant, true, mul, scratch.data());
    half.keys.resize(size);
    for (std::size_t i = 0; i < size; ++i) half.keys[i] = KeyWord(scratch[i]);
  };
  fill(primes.membersA, primes.countA, productB, halfA);
  fill(primes.membersB, primes.countB, minusP, halfB);
}

// The keys of both halves modulo a; all 0 when a = 1 (a divides every sum).
void Keys(const ZZ& a, const Primes& primes, BigHalf& halfA, BigHalf& halfB) {
  const std::size_t digits = primes.offsets.back();
  if (NTL::IsOne(a)) {
    halfA.keys.assign(EntriesOf(primes, primes.membersA, primes.countA), 0);
    halfB.keys.assign(EntriesOf(primes, primes.membersB, primes.countB), 0);
    return;
  }
  if (FitsU64(a)) {
    const u64 word = ToU64(a);
    std::vector<u64> powers(digits), scratch;
    const auto fillWith = [&](const auto& mod) {
      for (std::size_t i = 0; i < primes.exponents.size(); ++i) {
        const u64 residue = KeyWord(primes.values[i] % a);
        u64 power = mod.Reduce(1);
        for (int c = 0; c <= 2 * primes.exponents[i]; ++c) {
          powers[primes.offsets[i] + static_cast<std::size_t>(c)] = power;
          power = mod.Mul(power, residue);
        }
      }
      FillKeys(
          primes, powers, mod.Reduce(1), word, [&mod](u64& out, u64 x, u64 y) { out = mod.Mul(x, y); }, halfA, halfB,
          scratch);
    };
    if (word < (u64{1} << 32)) {
      fillWith(SmallModulus(word));
    } else {
      fillWith(WordModulus(word));
    }
    return;
  }
  // Beyond a word the keys are NTL integers, and the join compares their
  // lowest 64 bits: a match is checked exactly (a divides u + v).
  std::vector<ZZ> powers(digits), scratch;
  for (std::size_t i = 0; i < primes.exponents.size(); ++i) {
    const ZZ residue = primes.values[i] % a;
    ZZ power(1);
    for (int c = 0; c <= 2 * primes.exponents[i]; ++c) {
      powers[primes.offsets[i] + static_cast<std::size_t>(c)] = power;
      NTL::MulMod(power, power, residue, a);
    }
  }
  FillKeys(
      primes, powers, ZZ(1), a, [&a](ZZ& out, const ZZ& x, const ZZ& y) { NTL::MulMod(out, x, y, a); }, halfA, halfB,
      scratch);
}

// The table of what digit c of each prime sends into the side that takes p
// when c > e, into the other, and into neither: p^(c-e), p^(e-c), p^(e-|c-e|)
// (1 when the exponent is not positive).
template <typename Part>
std::vector<Part> PowerTable(const Primes& primes, int side) {
  ZZ power;
  return DigitTable<Part>(primes, [&](Part& out, std::size_t i, int c) {
    const int e = primes.exponents[i];
    const int g = side == 0 ? c - e : side == 1 ? e - c : e - std::abs(c - e);
    NTL::power(power, primes.values[i], std::max(g, 0));
    if constexpr (std::is_same_v<Part, ZZ>) {
      out = power;
    } else {
      out = ToU128(power);
    }
  });
}

// What the entries of a half send into u, into v and into neither.
template <typename Part>
void FillSides(const Primes& primes, const std::vector<int>& members, int count, bool swapped, std::size_t size,
               std::vector<EntrySides<Part>>& sides) {
  const int* exponents = primes.exponents.data();
  const auto times = [](Part& out, const Part& x, const Part& y) {
    if constexpr (std::is_same_v<Part, ZZ>) {
      NTL::mul(out, x, y);
    } else {
      out = x * y;
    }
  };
  sides.resize(size);
  std::vector<Part> values(size);
  const Part one(1);
  for (int side = 0; side < 3; ++side) {
    const std::vector<Part> table = PowerTable<Part>(primes, side);
    FillEntries(
        members.data(), count, exponents,
        [&](int index) { return table.data() + primes.offsets[static_cast<std::size_t>(index)]; }, one, side != 1,
        times, values.data());
    const bool toU = (side == 0) != swapped;
    for (std::size_t i = 0; i < size; ++i) {
      EntrySides<Part>& entry = sides[i];
      std::swap(side == 2 ? entry.w : toU ? entry.u : entry.v, values[i]);
    }
  }
}

// The logs and the sides of a half's entries, the sides in words when b is
// below 2^127; `swapped`: half B, where c > e sends p into v.
void Sides(const Primes& primes, const std::vector<int>& members, int count, bool swapped, bool words, BigHalf& half) {
  const std::size_t size = EntriesOf(primes, members, count);
  const int* exponents = primes.exponents.data();
  const double sign = swapped ? -1 : 1;
  const std::vector<double> logs = DigitTable<double>(
      primes, [&](double& out, std::size_t i, int c) { out = sign * (c - exponents[i]) * primes.logs[i]; });
  half.logs.resize(size);
  FillEntries(
      members.data(), count, exponents,
      [&](int index) { return logs.data() + primes.offsets[static_cast<std::size_t>(index)]; }, 0.0, false,
      [](double& out, double x, double y) { out = x + y; }, half.logs.data());
  half.words.clear();
  half.bigs.clear();
  if (words) {
    FillSides(primes, members, count, swapped, size, half.words);
  } else {
    FillSides(primes, members, count, swapped, size, half.bigs);
  }
}

// Half B in order of key, and by decreasing log within a key.
template <typename Part>
void Permute(const std::vector<std::uint32_t>& order, std::vector<Part>& values) {
  if (values.empty()) return;
  std::vector<Part> sorted(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) std::swap(sorted[k], values[order[k]]);
  values.swap(sorted);
}

void SortHalfB(BigHalf& half, std::vector<std::uint32_t>& order) {
  order.resize(half.keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&half](std::uint32_t l, std::uint32_t r) {
    return half.keys[l] != half.keys[r] ? half.keys[l] < half.keys[r] : half.logs[l] > half.logs[r];
  });
  Permute(order, half.keys);
  Permute(order, half.logs);
  Permute(order, half.words);
  Permute(order, half.bigs);
}

// The halves of a/b, once for a node. Half A, whose entries go into the heap,
// is the smaller.
void Prepare(const ZZ& a, const ZZ& b, const Factorization& factors, BigPairWork& work) {
  Primes primes = PrimesOf(factors);
  if (EntriesOf(primes, primes.membersA, primes.countA) > EntriesOf(primes, primes.membersB, primes.countB)) {
    std::swap(primes.membersA, primes.membersB);
    std::swap(primes.countA, primes.countB);
  }
  work.words = FitsU64(a) && NTL::NumBits(b) < 127;
  Keys(a, primes, work.halfA, work.halfB);
  Sides(primes, primes.membersA, primes.countA, false, work.words, work.halfA);
  Sides(primes, primes.membersB, primes.countB, true, work.words, work.halfB);
  SortHalfB(work.halfB, work.order);
  work.a = a;
  work.b = b;
  if (work.words) work.aWord = ToU64(a);
  work.prepared = true;
}

// log(t*a/b - 1), the log(u/v) of the pair with x = t (or, for t = y, minus
// that of the pair with this y); -infinity at or below t = b/a.
double LogRatioAt(const ZZ& t, const ZZ& a, const ZZ& b, ZZ& scratch) {
  NTL::mul(scratch, t, a);
  scratch -= b;
  if (NTL::sign(scratch) <= 0) return -std::numeric_limits<double>::infinity();
  return NTL::log(scratch) - NTL::log(b);
}

using Cursor = BigPairWork::Cursor;

// The heap of cursors, the largest log on top: the top replaced by `item`
// (or removed, with `item` the last) and sifted down.
void SiftDown(std::vector<Cursor>& heap, Cursor item) {
  const std::size_t size = heap.size();
  std::size_t at = 0;
  for (;;) {
    std::size_t child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && heap[child].log < heap[child + 1].log) ++child;
    if (!(item.log < heap[child].log)) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = item;
}

void ReplaceTop(std::vector<Cursor>& heap, const Cursor& item) { SiftDown(heap, item); }

void RemoveTop(std::vector<Cursor>& heap) {
  const Cursor last = heap.back();
  heap.pop_back();
  if (!heap.empty()) SiftDown(heap, last);
}

// Starts the join below `ceiling`: for each entry of A, the first entry of B
// with its key whose pair lies below the ceiling's log.
void Restart(const ZZ& ceiling, const BigLimits& limits, BigPairWork& work) {
  const BigHalf& halfA = work.halfA;
  const BigHalf& halfB = work.halfB;
  const double top = LogRatioAt(ceiling, work.a, work.b, work.h) + kLogSlack;
  double lowest = LogRatioAt(limits.xLow, work.a, work.b, work.h);
  if (!NTL::IsZero(limits.yHigh)) lowest = std::max(lowest, -LogRatioAt(limits.yHigh, work.a, work.b, work.h));
  work.lowestLog = lowest - kLogSlack;
  work.lastLog = std::numeric_limits<double>::infinity();
  work.heap.clear();
  work.bucketEnd.resize(halfA.keys.size());
  const std::uint64_t* keysB = halfB.keys.data();
  const double* logsB = halfB.logs.data();
  const std::size_t sizeB = halfB.keys.size();
  for (std::size_t i = 0; i < halfA.keys.size(); ++i) {
    const std::uint64_t key = halfA.keys[i];
    const std::size_t begin = static_cast<std::size_t>(std::lower_bound(keysB, keysB + sizeB, key) - keysB);
    const std::size_t end = static_cast<std::size_t>(std::upper_bound(keysB + begin, keysB + sizeB, key) - keysB);
    work.bucketEnd[i] = static_cast<std::uint32_t>(end);
    // The first entry of the run whose log is at most top - log A.
    const double limit = top - halfA.logs[i];
    const std::size_t first = static_cast<std::size_t>(
        std::partition_point(logsB + begin, logsB + end, [limit](double l) { return l > limit; }) - logsB);
    if (first < end) {
      work.heap.push_back(
          {halfA.logs[i] + logsB[first], static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(first)});
    }
  }
  std::make_heap(work.heap.begin(), work.heap.end(), [](const Cursor& l, const Cursor& r) { return l.log < r.log; });
  work.takenCount = 0;
  // The bounds on x in words, for the sides in words: every x admitted is
  // below 2b/a + 1 < 2^128.
  work.topWord = kU128Max;
  work.xLowWord = kU128Max;
  if (work.words) {
    NTL::add(work.h, limits.xHigh, 1);
    if (ceiling < work.h) work.h = ceiling;
    if (FitsU128(work.h)) work.topWord = ToU128(work.h);
    if (FitsU128(limits.xLow)) work.xLowWord = ToU128(limits.xLow);
  }
}

// The next slot of the taken list.
BigPair& NextTaken(BigPairWork& work) {
  if (work.taken.size() <= work.takenCount) work.taken.resize(work.takenCount + 1);
  return work.taken[work.takenCount];
}

// The pair of entry i of A and entry j of B, when a divides u + v and the
// pair lies below the ceiling within the limits: into the taken list. With
// b = u*v*w (w what goes into neither), x = h*w*u and y = h*w*v.
void TakeWords(std::size_t i, std::size_t j, const BigLimits& limits, BigPairWork& work) {
  const EntrySides<u128>& sidesA = work.halfA.words[i];
  const EntrySides<u128>& sidesB = work.halfB.words[j];
  const u128 u = sidesA.u * sidesB.u, v = sidesA.v * sidesB.v;
  u64 remainder;
  const u128 h = DivideWideRem(u + v, work.aWord, remainder);
  if (remainder != 0) return;
  u128 hw, x;
  if (!MulFits(h, sidesA.w * sidesB.w, hw) || !MulFits(hw, u, x)) return;  // beyond 2b/a
  if (x >= work.topWord || x < work.xLowWord) return;
  BigPair& pair = NextTaken(work);
  SetZZ(pair.x, x);
  u128 y;
  if (MulFits(hw, v, y)) {
    SetZZ(pair.y, y);
  } else {
    SetZZ(pair.y, hw);
    SetZZ(work.v, v);
    NTL::mul(pair.y, pair.y, work.v);
  }
  if (AdmitsY(limits, pair.x, pair.y)) ++work.takenCount;
}

// The same in NTL integers, for any a and b.
void TakeBig(std::size_t i, std::size_t j, const ZZ& ceiling, const BigLimits& limits, BigPairWork& work) {
  const EntrySides<ZZ>& sidesA = work.halfA.bigs[i];
  const EntrySides<ZZ>& sidesB = work.halfB.bigs[j];
  NTL::mul(work.u, sidesA.u, sidesB.u);
  NTL::mul(work.v, sidesA.v, sidesB.v);
  NTL::add(work.sum, work.u, work.v);
  NTL::DivRem(work.h, work.remainder, work.sum, work.a);
  if (!NTL::IsZero(work.remainder)) return;
  NTL::mul(work.w, sidesA.w, sidesB.w);
  NTL::mul(work.h, work.h, work.w);
  BigPair& pair = NextTaken(work);
  NTL::mul(pair.x, work.h, work.u);
  if (!(pair.x < ceiling) || !AdmitsX(limits, pair.x)) return;
  NTL::mul(pair.y, work.h, work.v);
  if (AdmitsY(limits, pair.x, pair.y)) ++work.takenCount;
}

// Takes pairs from the heap, in decreasing order of their logs, until `limit`
// are taken and the next lies clearly below the last: then no pair left in
// the heap can have a larger x than those taken.
void TakeFromHeap(const ZZ& ceiling, const BigLimits& limits, std::size_t limit, BigPairWork& work) {
  std::vector<Cursor>& heap = work.heap;
  const double* logsA = work.halfA.logs.data();
  const double* logsB = work.halfB.logs.data();
  while (!heap.empty()) {
    const Cursor top = heap.front();
    if (top.log < work.lowestLog) {
      heap.clear();
      break;
    }
    if (work.takenCount >= limit && top.log < work.lastLog - kLogSlack) break;
    work.lastLog = top.log;
    if (work.words) {
      TakeWords(top.entryA, top.entryB, limits, work);
    } else {
      TakeBig(top.entryA, top.entryB, ceiling, limits, work);
    }
    const std::uint32_t next = top.entryB + 1;
    if (next < work.bucketEnd[top.entryA]) {
      ReplaceTop(heap, {logsA[top.entryA] + logsB[next], top.entryA, next});
    } else {
      RemoveTop(heap);
    }
  }
}

bool SameLimits(const BigLimits& l, const BigLimits& r) {
  return l.xLow == r.xLow && l.xHigh == r.xHigh && l.yHigh == r.yHigh && l.parity == r.parity &&
         l.allowEqual == r.allowEqual;
}

}  // namespace

bool SolveBigPairs(const NTL::ZZ& a, const NTL::ZZ& b, const Factorization& factors, const BigLimits& limits,
                   const NTL::ZZ& ceiling, std::size_t limit, std::vector<BigPair>& out, BigPairWork& work) {
  const bool same = work.prepared && work.a == a && work.b == b;
  if (!same) Prepare(a, b, factors, work);
  if (!same || !SameLimits(limits, work.limits) || ceiling != work.nextCeiling) {
    work.limits = limits;
    Restart(ceiling, limits, work);
  }
  TakeFromHeap(ceiling, limits, limit, work);
  // The pairs taken in decreasing order of x: nearly so already.
  std::vector<std::uint32_t>& order = work.order;
  order.resize(work.takenCount);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t index = static_cast<std::uint32_t>(k);
    std::size_t at = k;
    for (; at > 0 && work.taken[order[at - 1]].x < work.taken[index].x; --at) order[at] = order[at - 1];
    order[at] = index;
  }
  // Copied out, so that both lists keep their integers' storage.
  const std::size_t handed = std::min(limit, order.size());
  out.resize(handed);
  for (std::size_t k = 0; k < handed; ++k) {
    out[k].x = work.taken[order[k]].x;
    out[k].y = work.taken[order[k]].y;
  }
  // The rest stay taken for the next call.
  std::vector<BigPair>& rest = work.rest;
  const std::size_t kept = order.size() - handed;
  if (rest.size() < kept) rest.resize(kept);
  for (std::size_t k = 0; k < kept; ++k) {
    NTL::swap(rest[k].x, work.taken[order[handed + k]].x);
    NTL::swap(rest[k].y, work.taken[order[handed + k]].y);
  }
  for (std::size_t k = 0; k < kept; ++k) {
    NTL::swap(rest[k].x, work.taken[k].x);
    NTL::swap(rest[k].y, work.taken[k].y);
  }
  work.takenCount = kept;
  if (handed > 0) work.nextCeiling = out.back().x;
  return kept == 0 && work.heap.empty();
}
