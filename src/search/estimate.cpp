// Knuth's estimator of the search tree, stratified by x1 (and deeper where
// the tree is heavy) and refined by the subtrees that a bounded exact count
// finishes.
#include "search/estimate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "search/bounds.h"
#include "search/engine.h"
#include "search/pair_node.h"
#include "search/remainder.h"

namespace {

using NTL::ZZ;
using Clock = std::chrono::steady_clock;

// A tree that a count of this many nodes finishes is counted exactly: well
// under a second.
constexpr std::int64_t kExactTreeNodes = 200000;
// The x1 share this much of an exact count before they are probed, each at
// least kLeastStratumNodes.
constexpr std::int64_t kExactStrataNodes = 200000;
constexpr std::int64_t kLeastStratumNodes = 2000;
// More x1 than this are probed from the root, unstratified: the strata would
// use up the probes. Splits stop at as many strata.
constexpr std::size_t kMostStrata = 4096;
// A heavy stratum is split into its children when they are at most this
// many; into runs of them otherwise, one, one, two, four, ... from the
// lowest value, whose subtrees are the largest. Each new stratum gets this
// many probes before its share is weighed: enough to tell a stratum of a few
// per cent from one of a few tenths of that.
constexpr long kMostSplitChildren = 64;
constexpr std::int64_t kSplitPilotProbes = 24;
// A node of the last level but one solves all its pair nodes up to this
// many, a random sample of this many otherwise.
constexpr std::int64_t kPairSample = 16;
// Each stratum's first probes, at least kPilotProbes and 1/kPilotShare of all
// of them shared evenly, before the rest go where the variance is.
constexpr std::int64_t kPilotProbes = 8;
constexpr std::size_t kPilotShare = 4;
// The subtrees that the engine counts to measure its time per node, and the
// least time of one worth timing (beside the engine's start, a fraction of a
// millisecond).
constexpr std::size_t kCalibrationSubtrees = 4;
constexpr double kLeastSubtreeSeconds = 0.002;
// Beside them, nodes of the last level but one met by probes: at most
// kProbedKept of them with up to kMostProbedChildren children each (kept
// whole, timed in well under a second), the largest kProbedPerSubtree times
// kCalibrationSubtrees of them timed, which must hold kLeastCalibrationNodes.
constexpr std::int64_t kMostProbedChildren = 4096;
constexpr std::size_t kProbedKept = 4096;
constexpr std::size_t kProbedPerSubtree = 4;
constexpr double kLeastCalibrationNodes = 1000;
// The least share of a core that the estimator is taken to have had: below,
// the clock measured mostly others' work.
constexpr double kLeastShare = 0.05;

// SplitMix64: small, fast, and the same sequence for the same seed everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() { return SplitMix64Next(state_); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform in [0, bound), bound >= 1 (64 spare bits make the bias negligible).
  void Below(const ZZ& bound, ZZ& out) {
    const long bytes = (NTL::NumBits(bound) + 64 + 7) / 8;
    std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(Next());
    NTL::ZZFromBytes(out, random.data(), bytes);
    NTL::rem(out, out, bound);
  }

 private:
  std::uint64_t state_;
};

// A child for a probe, as its index i from the lowest value (lowest + i*step),
// with 1 / its probability. The subtrees of the small values are by far the
// largest, so half the picks are uniform and half log-uniform (i + 1 from 1
// to count, each with probability log((i+2)/(i+1)) / log(count+1)): the
// weights stay bounded whichever part of the range holds the solutions.
double Pick(Random& random, const ZZ& count, ZZ& index) {
  const double total = NTL::conv<double>(count);
  const double logRange = std::log1p(total);
  if (random.Unit() < 0.5) {
    random.Below(count, index);
  } else {
    const double drawn = std::floor(std::exp(random.Unit() * logRange)) - 1;
    index = NTL::conv<ZZ>(std::max(0.0, drawn));
    if (index >= count) index = count - 1;
  }
  const double i = NTL::conv<double>(index);
  const double probability = 0.5 / total + 0.5 * std::log1p(1 / (i + 1)) / logRange;
  return 1 / probability;
}

// What one probe (or an exact count) gives: nodes, solutions, and the
// estimator's own seconds on the pair nodes, each already weighted.
struct Figures {
  double nodes = 0, solutions = 0, seconds = 0;
  void Add(const Figures& other, double weight) {
    nodes += weight * other.nodes;
    solutions += weight * other.solutions;
    seconds += weight * other.seconds;
  }
};

struct Node {
  int level = 0;
  ZZ value;  // x[level], 0 at the root
  Remainder remainder;
  std::vector<ZZ> prefix;
};

// Running mean and variance of one stratum's probes.
struct Stratum {
  Node node;  // its top (the root: unstratified)
  // Only `count` children of the top, from the value `low` up (0: the whole
  // subtree, the top included).
  ZZ low, count;
  bool exact = false;
  Figures exactFigures;
  std::int64_t probes = 0;
  Figures sum, squares;
  void Take(const Figures& f) {
    ++probes;
    sum.Add(f, 1);
    squares.nodes += f.nodes * f.nodes;
    squares.solutions += f.solutions * f.solutions;
    squares.seconds += f.seconds * f.seconds;
  }
  // The estimated nodes under it, its own included.
  double Nodes() const {
    if (exact) return exactFigures.nodes;
    return probes > 0 ? sum.nodes / static_cast<double>(probes) : 0;
  }
  static double VarianceOfMean(double sum, double squares, std::int64_t count) {
    if (count < 2) return 0;
    const double mean = sum / static_cast<double>(count);
    const double variance = std::max(0.0, squares / static_cast<double>(count) - mean * mean);
    return variance / static_cast<double>(count - 1);
  }
};

// A subtree that the estimator counted exactly, with its time and nodes, for
// the calibration of the time.
struct Counted {
  std::vector<ZZ> prefix;
  double seconds;
  double nodes;
};

class Estimator {
 public:
  Estimator(const SearchSetup& setup, const EstimateOptions& options)
      : setup_(setup), options_(options), random_(options.seed) {}

  TreeEstimate Run();

 private:
  bool Stopped() const { return options_.stopRequested != nullptr && options_.stopRequested(); }
  void Child(const Node& parent, const ZZ& value, Node& child);
  // The children of a node (level < n-2): the range, and how many values it holds.
  void Children(const Node& node, ChildRange& range, ZZ& count);
  // The index-th child from the first (next) or from the last (lowest).
  void ChildValue(const ChildRange& range, const ZZ& index, ZZ& value) const;
  void LowValue(const ChildRange& range, const ZZ& index, ZZ& value) const;
  Figures PairNodeOf(const Node& node);
  Figures LastButOne(const Node& node, const ChildRange& range, const ZZ& count, bool all);
  Figures Probe(const Node& node);
  bool Exact(const Node& node, std::int64_t& budget, Figures& out);
  bool ExactCounted(const Node& node, std::int64_t budget, Figures& out);
  Node Root() const;
  Figures ProbeStratum(const Stratum& s);
  void AddStratum(Stratum s, std::int64_t budget, std::vector<Stratum>& strata, Figures& exactPart);
  void AddChildStratum(const Node& parent, const ZZ& value, std::int64_t budget, std::vector<Stratum>& strata,
                       Figures& exactPart);
  void SplitStratum(const Stratum& s, std::vector<Stratum>& strata, Figures& exactPart);
  void SplitHeavyStrata(std::vector<Stratum>& strata, Figures& exactPart, std::int64_t& probes);
  void ProbeStrata(std::vector<Stratum>& strata, std::int64_t probes);
  double EngineSecondsPerNode(double share);
  double EngineSeconds(const Subtree& piece, const EngineOptions& options) const;

  const SearchSetup& setup_;
  EstimateOptions options_;
  Random random_;
  BoundsWork bounds_;
  RemainderWork remainderWork_;
  PairNode pairNode_;
  Factorization valueFactors_;
  std::vector<Counted> counted_;  // x1 counted exactly
  std::vector<Counted> probed_;   // nodes of the last level but one met by probes
};

void Estimator::Child(const Node& parent, const ZZ& value, Node& child) {
  child.level = parent.level + 1;
  child.value = value;
  const Factorization* factors = nullptr;
  if (parent.remainder.factored && FactorValue(value, valueFactors_)) factors = &valueFactors_;
  SubtractUnit(parent.remainder, value, factors, child.remainder, remainderWork_);
  child.prefix = parent.prefix;
  child.prefix.push_back(value);
}

void Estimator::Children(const Node& node, ChildRange& range, ZZ& count) {
  ComputeChildRange(setup_, node.level, node.value, node.remainder, range, bounds_);
  if (range.next < range.lowest) {
    count = 0;
    return;
  }
  count = (range.next - range.lowest) / setup_.step + 1;
}

void Estimator::ChildValue(const ChildRange& range, const ZZ& index, ZZ& value) const {
  value = range.next - index * setup_.step;
}

void Estimator::LowValue(const ChildRange& range, const ZZ& index, ZZ& value) const {
  value = range.lowest + index * setup_.step;
}

// The pairs of a node of level n-2, counted, and the time they took.
Figures Estimator::PairNodeOf(const Node& node) {
  const Clock::time_point start = Clock::now();
  Figures figures;
  figures.nodes = node.level > 0 ? 1 : 0;
  const Factorization* factors = node.remainder.factored ? &node.remainder.factors : nullptr;
  if (StartPairNode(pairNode_, setup_, node.remainder.a, node.remainder.b, factors, node.value)) {
    while (NextPairBatch(pairNode_, setup_)) {
      figures.solutions += static_cast<double>(pairNode_.big ? pairNode_.bigPairs.size() : pairNode_.pairs.size());
    }
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return figures;
}

// A node of level n-3: its children are pair nodes, all solved when they are
// few (or `all`), a random sample of them otherwise.
Figures Estimator::LastButOne(const Node& node, const ChildRange& range, const ZZ& count, bool all) {
  Figures figures;
  figures.nodes = node.level > 0 ? 1 : 0;
  if (range.completion) figures.solutions += 1;
  if (NTL::IsZero(count)) return figures;
  ZZ index, value;
  Node child;
  // Each child's time counts its making (the factors of x[n-2] and the
  // remainder) with its pairs.
  const auto solve = [&](double weight) {
    const Clock::time_point start = Clock::now();
    Child(node, value, child);
    Figures pairs = PairNodeOf(child);
    pairs.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.Add(pairs, weight);
  };
  const bool whole = all || count <= static_cast<long>(kPairSample);
  if (whole) {
    for (index = 0; index < count; ++index) {
      ChildValue(range, index, value);
      solve(1);
    }
  } else {
    if (count <= static_cast<long>(kMostProbedChildren) && probed_.size() < kProbedKept) {
      probed_.push_back({node.prefix, 0, 1 + NTL::conv<double>(count)});
    }
    for (std::int64_t i = 0; i < kPairSample; ++i) {
      const double weight = Pick(random_, count, index);
      LowValue(range, index, value);
      solve(weight / static_cast<double>(kPairSample));
    }
  }
  return figures;
}

// One random path from `node` down to a pair node, each level's figures
// weighted by the number of children above it.
Figures Estimator::Probe(const Node& node) {
  const int n = setup_.n;
  if (node.level == n - 2) return PairNodeOf(node);
  ChildRange range;
  ZZ count;
  Children(node, range, count);
  if (node.level == n - 3) return LastButOne(node, range, count, false);
  Figures figures;
  figures.nodes = node.level > 0 ? 1 : 0;
  if (range.completion) figures.solutions += 1;
  if (NTL::IsZero(count)) return figures;
  ZZ index, value;
  const double weight = Pick(random_, count, index);
  LowValue(range, index, value);
  Node child;
  Child(node, value, child);
  figures.Add(Probe(child), weight);
  return figures;
}

// The whole subtree of `node`, counted while `budget` nodes last; false
// (with `out` meaningless) once they run out.
bool Estimator::Exact(const Node& node, std::int64_t& budget, Figures& out) {
  const int n = setup_.n;
  if (--budget < 0 || Stopped()) return false;
  if (node.level == n - 2) {
    out.Add(PairNodeOf(node), 1);
    return true;
  }
  ChildRange range;
  ZZ count;
  Children(node, range, count);
  if (count > static_cast<long>(budget)) return false;
  if (node.level == n - 3) {
    budget -= NTL::conv<long>(count);
    out.Add(LastButOne(node, range, count, true), 1);
    return true;
  }
  if (node.level > 0) out.nodes += 1;
  if (range.completion) out.solutions += 1;
  ZZ index, value;
  Node child;
  for (index = 0; index < count; ++index) {
    ChildValue(range, index, value);
    Child(node, value, child);
    if (!Exact(child, budget, out)) return false;
  }
  return true;
}

bool Estimator::ExactCounted(const Node& node, std::int64_t budget, Figures& out) {
  out = Figures();
  return Exact(node, budget, out);
}

Node Estimator::Root() const {
  Node root;
  root.remainder.a = setup_.p;
  root.remainder.b = setup_.q;
  root.remainder.factored = setup_.rootFactored;
  root.remainder.factors = setup_.rootFactors;
  return root;
}

// One probe of a stratum: of its top's subtree, or of one child of its run,
// weighted by the inverse of the chance of that child.
Figures Estimator::ProbeStratum(const Stratum& s) {
  if (NTL::IsZero(s.count)) return Probe(s.node);
  ZZ index, value;
  const double weight = Pick(random_, s.count, index);
  value = s.low + index * setup_.step;
  Node child;
  Child(s.node, value, child);
  Figures figures;
  figures.Add(Probe(child), weight);
  return figures;
}

// Adds stratum `s`, counted exactly when `budget` nodes suffice (its count
// then joins `exactPart`).
void Estimator::AddStratum(Stratum s, std::int64_t budget, std::vector<Stratum>& strata, Figures& exactPart) {
  if (NTL::IsZero(s.count)) {
    s.exact = ExactCounted(s.node, budget, s.exactFigures);
    if (s.exact) counted_.push_back({s.node.prefix, s.exactFigures.seconds, s.exactFigures.nodes});
  } else {
    s.exact = true;
    ZZ index, value;
    Node child;
    for (index = 0; s.exact && index < s.count; ++index) {
      value = s.low + index * setup_.step;
      Child(s.node, value, child);
      s.exact = Exact(child, budget, s.exactFigures);
    }
    if (!s.exact) s.exactFigures = Figures();
  }
  if (s.exact) exactPart.Add(s.exactFigures, 1);
  strata.push_back(std::move(s));
}

void Estimator::AddChildStratum(const Node& parent, const ZZ& value, std::int64_t budget, std::vector<Stratum>& strata,
                                Figures& exactPart) {
  Stratum s;
  Child(parent, value, s.node);
  AddStratum(std::move(s), budget, strata, exactPart);
}

// Stratum `s` replaced in `strata` by its children, or by runs of them, in
// walk order (values falling); the top's own node and completion join
// `exactPart` when the whole subtree is split.
void Estimator::SplitStratum(const Stratum& s, std::vector<Stratum>& strata, Figures& exactPart) {
  ZZ low = s.low, count = s.count;
  if (NTL::IsZero(count)) {
    ChildRange range;
    Children(s.node, range, count);
    low = range.lowest;
    exactPart.nodes += 1;
    if (range.completion) exactPart.solutions += 1;
  }
  // The runs from the lowest value: [0, 1), [1, 2), [2, 4), ... of `count`,
  // or single children when they are few.
  std::vector<ZZ> starts;
  for (ZZ start(0); start < count; start = count <= kMostSplitChildren ? start + 1 : std::max(start * 2, ZZ(1))) {
    starts.push_back(start);
  }
  ZZ end = count, value;
  for (std::size_t k = starts.size(); k-- > 0; end = starts[k]) {
    value = low + starts[k] * setup_.step;
    // A single child becomes a stratum of its own above the pair nodes.
    if (end - starts[k] == 1 && s.node.level < setup_.n - 3) {
      AddChildStratum(s.node, value, kLeastStratumNodes, strata, exactPart);
      continue;
    }
    Stratum run;
    run.node = s.node;
    run.low = value;
    run.count = end - starts[k];
    AddStratum(std::move(run), kLeastStratumNodes, strata, exactPart);
  }
}

// Level by level, each stratum that holds more than kMostPartShare of the
// estimated nodes (after kSplitPilotProbes probes) gives way to its children,
// in walk order; its own node and completion join `exactPart`. The probes
// spent are taken from `probes`.
void Estimator::SplitHeavyStrata(std::vector<Stratum>& strata, Figures& exactPart, std::int64_t& probes) {
  // A stratum's top lies above the pair nodes; a run may be of pair nodes.
  const int deepest = setup_.n - 3;
  for (bool split = true; split && !Stopped();) {
    double total = exactPart.nodes;
    for (Stratum& s : strata) {
      for (; !s.exact && s.probes < kSplitPilotProbes && !Stopped(); --probes) s.Take(ProbeStratum(s));
      total += s.exact ? 0 : s.Nodes();
    }
    split = false;
    std::vector<Stratum> refined;
    for (Stratum& s : strata) {
      const bool heavy = !s.exact && s.Nodes() > kMostPartShare * total &&
                         (NTL::IsZero(s.count) ? s.node.level <= deepest : s.count > 1);
      const std::size_t before = refined.size();
      // Strata added beyond kMostStrata would thin the probes too much.
      if (heavy && strata.size() + refined.size() < kMostStrata) SplitStratum(s, refined, exactPart);
      if (refined.size() == before) {
        refined.push_back(std::move(s));
      } else {
        split = true;
      }
    }
    strata = std::move(refined);
  }
}

// The probes shared out: at least kPilotProbes each, then the rest in rounds,
// each stratum's share in proportion to the standard deviation of its
// solutions (Neyman's allocation), or of its nodes while no probe has met a
// solution.
void Estimator::ProbeStrata(std::vector<Stratum>& strata, std::int64_t probes) {
  std::vector<Stratum*> open;
  for (Stratum& s : strata) {
    if (!s.exact) open.push_back(&s);
  }
  if (open.empty()) return;
  const auto probeOnce = [&](Stratum& s) { s.Take(ProbeStratum(s)); };
  const std::int64_t pilot =
      std::max<std::int64_t>(kPilotProbes, probes / static_cast<std::int64_t>(kPilotShare * open.size()));
  std::int64_t left = probes;
  for (Stratum* s : open) {
    for (; s->probes < pilot && !Stopped(); --left) probeOnce(*s);
  }
  constexpr int kRounds = 4;
  for (int round = kRounds; round > 0 && left > 0 && !Stopped(); --round) {
    const std::int64_t share = left / round;
    std::vector<double> deviation;
    double total = 0;
    bool bySolutions = false;
    for (Stratum* s : open) bySolutions = bySolutions || s->sum.solutions > 0;
    for (Stratum* s : open) {
      const double d = bySolutions ? Stratum::VarianceOfMean(s->sum.solutions, s->squares.solutions, s->probes)
                                   : Stratum::VarianceOfMean(s->sum.nodes, s->squares.nodes, s->probes);
      deviation.push_back(std::sqrt(d * static_cast<double>(s->probes)));
      total += deviation.back();
    }
    for (std::size_t i = 0; i < open.size() && !Stopped(); ++i) {
      // Half by deviation, half evenly: a stratum whose pilot met nothing
      // may still hold most of the tree.
      const double even = 1.0 / static_cast<double>(open.size());
      const double part = total > 0 ? 0.5 * deviation[i] / total + 0.5 * even : even;
      const auto count = static_cast<std::int64_t>(std::llround(part * static_cast<double>(share)));
      for (std::int64_t k = 0; k < count && !Stopped(); ++k) probeOnce(*open[i]);
      left -= count;
    }
    if (share == 0) break;
  }
}

// The engine's processor seconds per node on the x1 that the estimator
// counted exactly, the largest first, those long enough for the engine's
// start and hand-overs to matter little, and on nodes of the last level but
// one that the probes met: 0 when there are too few nodes to time. Nodes vary
// far less from probe to probe than the times of single pair nodes, which
// the clock sees through every pause that others' work imposes.
double Estimator::EngineSecondsPerNode(double share) {
  std::vector<Counted> chosen;
  std::sort(counted_.begin(), counted_.end(), [](const Counted& a, const Counted& b) { return a.seconds > b.seconds; });
  for (const Counted& c : counted_) {
    if (chosen.size() == kCalibrationSubtrees || c.seconds * share < kLeastSubtreeSeconds) break;
    chosen.push_back(c);
  }
  // And the largest nodes of the last level but one that the probes met.
  std::sort(probed_.begin(), probed_.end(), [](const Counted& a, const Counted& b) { return a.nodes > b.nodes; });
  for (std::size_t k = 0; k < probed_.size() && k < kCalibrationSubtrees * kProbedPerSubtree; ++k) {
    chosen.push_back(probed_[k]);
  }
  EngineOptions options;
  options.threads = 1;
  options.stopRequested = options_.stopRequested;
  double engine = 0, nodes = 0;
  for (const Counted& c : chosen) {
    if (Stopped()) break;
    Subtree piece;
    piece.prefix = c.prefix;
    engine += EngineSeconds(piece, options);
    nodes += c.nodes;
  }
  return nodes >= kLeastCalibrationNodes ? engine / nodes : 0;
}

// The processor time of the engine's count of one piece, all its threads
// (the reader's too) together, as the core-seconds of a real count are.
double Estimator::EngineSeconds(const Subtree& piece, const EngineOptions& options) const {
  const std::clock_t start = std::clock();
  {
    Enumeration search(setup_, piece, options);
    search.SendRuns(std::uint64_t{1} << 58);
    while (search.Next()) {
    }
  }
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

TreeEstimate Estimator::Run() {
  const Clock::time_point start = Clock::now();
  const std::clock_t processorStart = std::clock();
  TreeEstimate estimate;
  estimate.n = setup_.n;
  const Node root = Root();

  std::vector<Stratum> strata;
  Figures exactPart;
  Figures whole;
  if (ExactCounted(root, kExactTreeNodes, whole)) {
    estimate.exact = true;
    exactPart = whole;
  } else {
    ChildRange range;
    ZZ count;
    Children(root, range, count);
    if (range.completion) exactPart.solutions += 1;
    std::int64_t probes = options_.probes > 0 ? options_.probes : kDefaultProbes;
    if (count <= static_cast<long>(kMostStrata) && setup_.n > 3) {
      const std::int64_t stratumNodes = std::max(kLeastStratumNodes, kExactStrataNodes / NTL::conv<long>(count));
      ZZ index, value;
      for (index = 0; index < count && !Stopped(); ++index) {
        ChildValue(range, index, value);
        AddChildStratum(root, value, stratumNodes, strata, exactPart);
      }
      SplitHeavyStrata(strata, exactPart, probes);
    } else {
      exactPart = Figures();
      strata.emplace_back();
      strata.back().node = root;
    }
    ProbeStrata(strata, probes);
  }

  Figures value = exactPart, variance;
  for (const Stratum& s : strata) {
    if (s.node.level > 0) {
      const double probes = static_cast<double>(std::max<std::int64_t>(s.probes, 1));
      const Figures& f = s.exact ? s.exactFigures : s.sum;
      const double scale = s.exact ? 1.0 : 1.0 / probes;
      TreePart part;
      part.prefix = s.node.prefix;
      part.nodes = f.nodes * scale;
      part.solutions = f.solutions * scale;
      part.seconds = f.seconds * scale;
      if (!NTL::IsZero(s.count)) {
        part.lowest = s.low;
        part.highest = s.low + (s.count - 1) * setup_.step;
      }
      estimate.parts.push_back(std::move(part));
    }
    if (s.exact || s.probes == 0) continue;
    estimate.probes += s.probes;
    value.Add(s.sum, 1.0 / static_cast<double>(s.probes));
    variance.nodes += Stratum::VarianceOfMean(s.sum.nodes, s.squares.nodes, s.probes);
    variance.solutions += Stratum::VarianceOfMean(s.sum.solutions, s.squares.solutions, s.probes);
    variance.seconds += Stratum::VarianceOfMean(s.sum.seconds, s.squares.seconds, s.probes);
  }
  const auto range = [](double v, double floor, double var) {
    const double error = std::sqrt(var);
    return Estimated{v, std::max(floor, v - kErrorsBelow * error), v + kErrorsAbove * error};
  };
  estimate.nodes = range(value.nodes, exactPart.nodes, variance.nodes);
  estimate.solutions = range(value.solutions, exactPart.solutions, variance.solutions);
  // The times above are on the clock, which runs on while others use the
  // core: scaled to the processor time that this thread had meanwhile.
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double processor = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
  const double share = wall > 0 ? std::min(1.0, std::max(kLeastShare, processor / wall)) : 1.0;
  const double perNode = EngineSecondsPerNode(share);
  if (perNode > 0) {
    estimate.coreSeconds = {estimate.nodes.value * perNode, estimate.nodes.low * perNode,
                            estimate.nodes.high * perNode};
  } else {
    estimate.coreSeconds = range(value.seconds * share, exactPart.seconds * share, variance.seconds * share * share);
  }
  estimate.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return estimate;
}

TreeEstimate EstimateTree(const SearchSetup& setup, const EstimateOptions& options) {
  if (setup.n <= 2) {
    // One pair node at most: counted by the engine itself.
    const Clock::time_point start = Clock::now();
    TreeEstimate estimate;
    estimate.n = setup.n;
    EngineOptions engine;
    engine.stopRequested = options.stopRequested;
    Enumeration search(setup, engine);
    search.SendRuns(std::uint64_t{1} << 58);
    double solutions = 0;
    while (search.Next()) solutions += static_cast<double>(search.Current().count());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    estimate.solutions = {solutions, solutions, solutions};
    estimate.coreSeconds = {seconds, seconds, seconds};
    estimate.exact = true;
    estimate.seconds = seconds;
    return estimate;
  }
  Estimator estimator(setup, options);
  return estimator.Run();
}
