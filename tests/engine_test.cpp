// The search engine through its own interface, with no dialogue around it:
// the pieces of a tree against the whole, walks split at chosen points against
// the unsplit walk, every cut of the bounds against an exhaustive search, the
// remainder step against the gcd, and failures in worker threads.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "search/bounds.h"
#include "search/engine.h"
#include "search/pair_node.h"
#include "search/remainder.h"
#include "search/walk.h"
#include "search/zz_words.h"
#include "support/exhaustive.h"
#include "support/search_problems.h"
#include "support/small_random.h"

namespace {

using NTL::ZZ;

EngineOptions Threads(int threads) {
  EngineOptions options;
  options.threads = threads;
  return options;
}

std::string Describe(const SolutionView& view) {
  std::ostringstream text;
  for (int i = 1; i <= view.n(); ++i) {
    const ValueRef value = view.Value(i);
    if (value.isWord) {
      text << ZZOf(value.word);
    } else {
      text << *value.big;
    }
    text << (i < view.n() ? " " : "\n");
  }
  return text.str();
}

std::string AllOf(SolutionSource& source) {
  std::string text;
  while (source.Next()) text += Describe(source.Current());
  return text;
}

// Problems of a few thousand solutions at most, with completions from level
// bounds, cuts by N and M, parities and both types.
const SearchCase kCases[] = {
    {1, 1, 2, 0, 0, 0, 6},    {1, 1, 1, 0, 0, 0, 6},     {2, 3, 2, 1, 0, 0, 6}, {3, 7, 2, 0, 0, 0, 5},
    {4, 17, 2, 0, 0, 100, 5}, {3, 7, 1, 0, 0, 10000, 5}, {1, 1, 2, 2, 0, 0, 6}, {43, 56, 2, 0, 3, 0, 5},
};

// The pieces of a tree at any depth, enumerated one after another, give the
// whole tree's solutions in the same order, on any number of threads.
TEST(Engine, PiecesInWalkOrderMakeTheWholeSearch) {
  for (const SearchCase& c : kCases) {
    const SearchSetup setup = SetupOf(c);
    Enumeration whole(setup, Threads(1));
    const std::string expected = AllOf(whole);
    ASSERT_FALSE(expected.empty()) << c.p << "/" << c.q << " n = " << c.n;
    for (int depth = 1; depth <= 3; ++depth) {
      std::vector<Subtree> pieces;
      ListSubtrees(setup, depth, pieces);
      std::string joined;
      for (const Subtree& piece : pieces) {
        Enumeration part(setup, piece, Threads(1 + depth % 3));
        joined += AllOf(part);
      }
      EXPECT_EQ(joined, expected) << c.p << "/" << c.q << " n = " << c.n << ", depth " << depth;
    }
  }
}

// Pieces split again and again at random (into prefixes, runs of children,
// down to single pair nodes) still make the whole search in walk order, and
// each split keeps the order of what it splits; a search restarted on a piece
// gives what a new one gives.
TEST(Engine, PiecesSplitAtRandomMakeTheWholeSearch) {
  SmallRandom random(17);
  std::printf("seed 17\n");
  for (const SearchCase& c : kCases) {
    const SearchSetup setup = SetupOf(c);
    Enumeration whole(setup, Threads(1));
    const std::string expected = AllOf(whole);
    std::vector<Subtree> pieces, finer;
    ListSubtrees(setup, 0, pieces);
    for (int split = 0; split < 60; ++split) {
      const std::size_t at = random.Below(pieces.size());
      SplitPiece(setup, pieces[at], 2 + random.Below(4), finer);
      EXPECT_GT(PieceWeight(setup, pieces[at]), 0);
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(at));
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(at), finer.begin(), finer.end());
    }
    // Every other piece on one search restarted, at times in the middle of
    // the piece before (abandoned), else on a search of its own.
    std::string joined;
    Enumeration reused(setup, pieces[0], Threads(2));
    reused.Next();
    for (const Subtree& piece : pieces) {
      if (random.OneIn(2)) {
        reused.Restart(piece);
        joined += AllOf(reused);
        reused.Restart(pieces[random.Below(pieces.size())]);
        if (random.OneIn(2)) reused.Next();
      } else {
        Enumeration part(setup, piece, Threads(1 + static_cast<int>(random.Below(2))));
        joined += AllOf(part);
      }
    }
    EXPECT_EQ(joined, expected) << c.p << "/" << c.q << " n = " << c.n << ", " << pieces.size() << " pieces";
  }
}

// Writes the solutions of a task with its walk split at every `every`-th
// poll; the parts given away are walked the same way and placed as the
// segments of the threads would be: after all the walk keeps, the last given
// first.
class ForcedSplits final : public WalkOutput {
 public:
  ForcedSplits(const SearchSetup& setup, int every) : setup_(setup), every_(every) {
    solution_.Start(setup.n, setup.type, setup.step);
    chunk = &chunk_;
  }

  std::string Run(const Task& task) {
    Walk walk;
    walk.Run(setup_, task, *this);
    ChunkFull();
    for (auto given = given_.rbegin(); given != given_.rend(); ++given) {
      ForcedSplits part(setup_, every_);
      text_ += part.Run(*given);
    }
    return text_;
  }

  void ChunkFull() override {
    for (const Event& event : chunk_.events) {
      if (solution_.Read(chunk_, event)) text_ += Describe(solution_);
    }
    chunk_.Reset();
  }

  bool Poll(Walk& walk) override {
    Task taken;
    if (++polls_ % every_ == 0 && walk.Split(taken)) given_.push_back(taken);
    return true;
  }

 private:
  const SearchSetup& setup_;
  int every_;
  int polls_ = 0;
  Chunk chunk_;
  CurrentSolution solution_;
  std::vector<Task> given_;
  std::string text_;
};

TEST(Walk, SplitsForcedAtChosenPollsKeepTheOrder) {
  for (const SearchCase& c : kCases) {
    const SearchSetup setup = SetupOf(c);
    const Task root = RootTask(setup);
    const std::string unsplit = ForcedSplits(setup, 1 << 30).Run(root);
    for (int every : {1, 2, 3, 7, 40}) {
      EXPECT_EQ(ForcedSplits(setup, every).Run(root), unsplit)
          << c.p << "/" << c.q << " n = " << c.n << ", a split every " << every << " polls";
    }
  }
}

// The remainder after x[1..level] of a solution.
// With `factor`, b's factorisation too, as the walk keeps it below a factored q.
Remainder RemainderOf(const SearchSetup& setup, const std::vector<ZZ>& x, int level, bool factor = false) {
  Remainder r;
  r.a = setup.p;
  r.b = setup.q;
  Remainder child;
  RemainderWork work;
  for (int i = 0; i < level; ++i) {
    SubtractUnit(r, x[static_cast<std::size_t>(i)], nullptr, child, work);
    r = child;
  }
  if (factor) r.factored = FactorValue(r.b, r.factors);
  return r;
}

// Whether the pair node under x[1..n-2] hands out (x[n-1], x[n]).
bool PairNodeHolds(const SearchSetup& setup, const std::vector<ZZ>& x) {
  const int n = setup.n;
  const Remainder r = RemainderOf(setup, x, n - 2);
  const ZZ previous = n >= 3 ? x[static_cast<std::size_t>(n - 3)] : ZZ(0);
  Factorization factors;
  const bool factored = FactorValue(r.b, factors);
  PairNode node;
  if (!StartPairNode(node, setup, r.a, r.b, factored ? &factors : nullptr, previous)) return false;
  const ZZ& wantX = x[static_cast<std::size_t>(n - 2)];
  const ZZ& wantY = x[static_cast<std::size_t>(n - 1)];
  while (NextPairBatch(node, setup)) {
    for (const Pair& pair : node.pairs) {
      if (ZZOf(pair.x) == wantX && ZZOf(pair.y) == wantY) return true;
    }
    for (const BigPair& pair : node.bigPairs) {
      if (pair.x == wantX && pair.y == wantY) return true;
    }
  }
  return false;
}

// Checks that every solution of `found` passes every cut of `setup`: at each
// level its next unknown lies in the range of children (or is the start of the
// completion, which must then be the whole rest), and the pair node of its
// last two unknowns hands them out; with `factor`, the remainders carry the
// factorisation of b and so the cuts by its prime powers.
void ExpectEverySolutionKept(const SearchSetup& setup, const std::vector<std::vector<ZZ>>& found,
                             const std::string& seed, bool factor) {
  const int n = setup.n;
  const long step = setup.step;
  for (const std::vector<ZZ>& x : found) {
    BoundsWork work;
    ChildRange range;
    for (int level = 0; level <= n - 3; ++level) {
      const Remainder r = RemainderOf(setup, x, level, factor);
      ComputeChildRange(setup, level, level == 0 ? ZZ(0) : x[static_cast<std::size_t>(level - 1)], r, range, work);
      const ZZ& value = x[static_cast<std::size_t>(level)];
      if (range.completion && value == range.first) {
        for (int i = level; i < n; ++i) {
          ZZ expected = range.first;
          if (setup.type == 2) expected += (i - level) * step;
          EXPECT_EQ(x[static_cast<std::size_t>(i)], expected) << seed << ": not the completion";
        }
        break;
      }
      EXPECT_TRUE(value <= range.next && value >= range.lowest)
          << seed << ": x" << level + 1 << " = " << value << " outside " << range.lowest << ".." << range.next;
      if (level == n - 3) {
        EXPECT_TRUE(PairNodeHolds(setup, x)) << seed << ": the pair node lost a pair";
      }
    }
    if (n == 2) {
      EXPECT_TRUE(PairNodeHolds(setup, x)) << seed;
    }
  }
}

// Every solution that an exhaustive search finds passes every cut: at each
// level its next unknown lies in the range of children (or is the start of
// the completion, which must then be the whole rest), and the pair node of
// its last two unknowns hands them out.
TEST(Bounds, NoCutRemovesASolution) {
  SmallRandom random(20261213);
  int checked = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Problem pr;
    pr.q = random.Between(2, 40);
    pr.p = random.Between(1, static_cast<int>(pr.q) + 2);
    pr.type = random.OneIn(3) ? 1 : 2;
    pr.parity = random.OneIn(3) ? random.Between(1, 2) : 0;
    pr.minFirst = random.OneIn(3) ? random.Between(1, 6) : 0;
    pr.maxLast = random.OneIn(2) ? random.Between(10, 400) : 0;
    const int n = random.Between(2, 5);
    std::vector<std::vector<ZZ>> found;
    if (!Exhaustive(pr, n).Run(found) || found.empty()) continue;
    long first = pr.minFirst == 0 ? 1 : pr.minFirst;
    if (pr.parity != 0 && (first % 2 == 1) != (pr.parity == 1)) ++first;
    long last = pr.maxLast;
    if (last != 0 && pr.parity != 0 && (last % 2 == 1) != (pr.parity == 1)) --last;
    const long gcd = NTL::conv<long>(NTL::GCD(ZZ(pr.p), ZZ(pr.q)));
    const SearchSetup setup = SetupOf({pr.p / gcd, pr.q / gcd, pr.type, pr.parity, first, last, n});
    ++checked;
    const std::string seed = "trial " + std::to_string(trial) + ": " + std::to_string(pr.p) + "/" +
                             std::to_string(pr.q) + " n = " + std::to_string(n);
    ExpectEverySolutionKept(setup, found, seed, false);
    ExpectEverySolutionKept(setup, found, seed, true);
  }
  EXPECT_GT(checked, 50);
}

// The same in narrow windows [N, M] near 10^6 and 10^9: P/Q the sum of n unit
// fractions of the window, so that solutions exist, and M at or above the
// largest; there the prime powers of b pin the unknowns down.
TEST(Bounds, NoCutRemovesASolutionInNarrowWindows) {
  SmallRandom random(1913);
  int checked = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const long base = trial % 2 == 0 ? 1000000 : 1000000000;  // within 32 bits
    const int n = random.Between(2, 4);
    const int width = n == 4 ? random.Between(10, 50) : random.Between(20, 300);
    Problem pr;
    pr.type = random.OneIn(3) ? 1 : 2;
    pr.parity = random.OneIn(3) ? random.Between(1, 2) : 0;
    const long step = pr.parity == 0 ? 1 : 2;
    ZZ p(0), q(1);
    long least = base + width, largest = base;
    for (int i = 0; i < n; ++i) {
      long x = base + random.Between(0, width);
      if (pr.parity != 0 && (x % 2 == 1) != (pr.parity == 1)) ++x;
      least = std::min(least, x);
      largest = std::max(largest, x);
      p = p * x + q;
      q *= x;
    }
    const ZZ gcd = NTL::GCD(p, q);
    p /= gcd;
    q /= gcd;
    pr.minFirst = base + random.Between(0, static_cast<int>(least - base));
    if (pr.parity != 0 && (pr.minFirst % 2 == 1) != (pr.parity == 1)) ++pr.minFirst;
    pr.maxLast = largest + step * random.Between(0, 10);
    std::vector<std::vector<ZZ>> found;
    if (!Exhaustive(pr, n, p, q).Run(found) || found.empty()) continue;
    SearchSetup setup;
    setup.p = p;
    setup.q = q;
    setup.type = pr.type;
    setup.parity = pr.parity;
    setup.step = static_cast<int>(step);
    setup.minFirst = pr.minFirst;
    setup.maxLast = pr.maxLast;
    setup.n = n;
    CompleteSetup(setup);
    ++checked;
    std::ostringstream seed;
    seed << "window trial " << trial << ": " << p << "/" << q << " N = " << pr.minFirst << " M = " << pr.maxLast
         << " n = " << n;
    ExpectEverySolutionKept(setup, found, seed.str(), true);
  }
  EXPECT_GT(checked, 40);
}

// The step with both factorisations (common primes divided out of a*v - b)
// gives what the step with a gcd gives, and the child's factorisation.
TEST(Remainder, FactoredStepEqualsTheGcdStep) {
  SmallRandom random(77);
  int compared = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    // b: a product of small primes; a coprime to b; v > b/a.
    ZZ b(1);
    const long primes[] = {2, 3, 5, 7, 11, 13, 9999991};
    for (long prime : primes) {
      for (int e = random.Between(0, 3); e > 0; --e) b *= prime;
    }
    ZZ a = ZZ(random.Between(1, 500));
    while (!NTL::IsOne(NTL::GCD(a, b))) a += 1;
    ZZ v = b / a + 1 + random.Between(0, 3000);
    Remainder parent;
    parent.a = a;
    parent.b = b;
    parent.factored = FactorValue(b, parent.factors);
    Factorization valueFactors;
    if (!FactorValue(v, valueFactors)) continue;  // beyond the quick effort: nothing to compare
    Remainder byGcd, byFactors;
    RemainderWork work;
    SubtractUnit(parent, v, nullptr, byGcd, work);
    SubtractUnit(parent, v, &valueFactors, byFactors, work);
    ASSERT_TRUE(byFactors.factored);
    EXPECT_EQ(byFactors.a, byGcd.a) << a << "/" << b << " - 1/" << v;
    EXPECT_EQ(byFactors.b, byGcd.b) << a << "/" << b << " - 1/" << v;
    EXPECT_EQ(ProductOf(byFactors.factors), byGcd.b) << a << "/" << b << " - 1/" << v;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

// A failure in a worker thread (here thrown by the caller's own stop test,
// which the workers call; an NTL error or bad_alloc takes the same road)
// reaches the reader as that exception, at once, and the enumeration still
// ends cleanly, on any number of threads.
std::atomic<int> polls{0};
bool FailAfterSomePolls() {
  if (++polls > 20) throw std::runtime_error("injected failure");
  return false;
}

TEST(Engine, AWorkerFailureReachesTheReader) {
  const SearchSetup setup = SetupOf({1, 1, 2, 0, 0, 0, 8});  // 151 million solutions
  for (int threads : {1, 2, 8}) {
    EngineOptions options = Threads(threads);
    options.stopRequested = FailAfterSomePolls;
    polls = 0;
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    try {
      Enumeration search(setup, options);
      while (search.Next()) {
      }
    } catch (const std::runtime_error& failure) {
      reason = failure.what();
    }
    EXPECT_EQ(reason, "injected failure") << threads << " threads";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << threads << " threads";
  }
}

// The caller's stop request ends a long search promptly, and an enumeration
// abandoned in the middle joins its threads.
std::atomic<bool> stopNow{false};
bool StopNow() { return stopNow.load(); }

TEST(Engine, StopsOnRequestAndWhenAbandoned) {
  const SearchSetup setup = SetupOf({1, 1, 2, 0, 0, 0, 8});  // 151 million solutions
  for (int threads : {1, 4}) {
    EngineOptions options = Threads(threads);
    options.stopRequested = StopNow;
    stopNow = false;
    const auto start = std::chrono::steady_clock::now();
    {
      Enumeration search(setup, options);
      for (int i = 0; i < 1000; ++i) ASSERT_TRUE(search.Next());
      stopNow = true;
      while (search.Next()) {
      }
    }
    {
      Enumeration abandoned(setup, Threads(threads));
      for (int i = 0; i < 1000; ++i) ASSERT_TRUE(abandoned.Next());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << threads << " threads";
  }
}

#ifdef EGYPTIAN_HAVE_FLINT
// A stop that comes while q (here of 70 digits, a minute's sieving) is being
// factored ends the search within moments, and the search said meanwhile that
// it was factoring q.
std::atomic<const Enumeration*> factoringSearch{nullptr};
std::atomic<bool> sawFactoring{false};
std::chrono::steady_clock::time_point stopAt;
bool StopAfterASecond() {
  const Enumeration* search = factoringSearch.load();
  if (search != nullptr && search->Holdup() == SolutionSource::Hold::kFactoringQ) sawFactoring = true;
  return std::chrono::steady_clock::now() >= stopAt;
}

TEST(Engine, AStopEndsALongFactoringOfQ) {
  const ZZ p = NTL::NextPrime(NTL::power_ZZ(10, 34) + 12345);
  const ZZ q = NTL::NextPrime(NTL::power_ZZ(10, 35) + 6789);
  SearchSetup setup = SetupOf({2, 1, 2, 0, 0, 0, 2});
  setup.q = p * q;
  setup.root.reset();
  CompleteSetup(setup);
  EngineOptions options = Threads(2);
  options.stopRequested = StopAfterASecond;
  const auto start = std::chrono::steady_clock::now();
  stopAt = start + std::chrono::seconds(1);
  {
    Enumeration search(setup, options);
    factoringSearch = &search;
    while (search.Next()) {
    }
    factoringSearch = nullptr;
  }
  EXPECT_TRUE(sawFactoring.load());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}
#endif

}  // namespace
