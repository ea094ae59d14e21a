#include "calculation/progress.h"

#include <algorithm>

#include "search/zz_words.h"

namespace {

// The estimate ends early when its search does: one at a time.
std::atomic<bool> estimateStop{false};
bool EstimateStopped() { return estimateStop.load(std::memory_order_relaxed); }

// Within the part being walked, the share that its solutions suggest never
// reaches the whole of it: its estimated solutions are only a guide.
constexpr double kMostOfAPart = 0.9;
// The share shown stays below the whole until the search ends.
constexpr double kMostShown = 0.999;
// The smallest n whose tree is estimated: below, the search is over in moments.
constexpr int kLeastEstimatedN = 4;
// The estimate's probes: fewer than a separate estimate takes, so that the
// share shows within seconds beside the search; the nodes of the parts, which
// the share goes by, are then within a few per cent on the trees of bench/.
constexpr std::int64_t kProgressProbes = 10000;

// Where a part lies against the position: before it in walk order (values
// falling), the part that holds it, or still ahead.
enum class Place { kBehind, kHere, kAhead };

Place PlaceOf(const TreePart& part, const SearchPosition& at) {
  const std::vector<NTL::ZZ>& prefix = part.prefix;
  if (at.firstKnown && !prefix.empty() && prefix[0] > at.first) return Place::kBehind;
  if (at.solution.empty()) return Place::kAhead;
  const std::size_t common = std::min(prefix.size(), at.solution.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (prefix[i] != at.solution[i]) return prefix[i] > at.solution[i] ? Place::kBehind : Place::kAhead;
  }
  // A part of some children of its prefix: where the next value lies.
  if (NTL::IsZero(part.highest) || at.solution.size() <= prefix.size()) return Place::kHere;
  const NTL::ZZ& next = at.solution[prefix.size()];
  if (next > part.highest) return Place::kAhead;
  return next < part.lowest ? Place::kBehind : Place::kHere;
}

// The values of x that tell the parts apart.
int DepthOf(const TreeEstimate& estimate) {
  std::size_t depth = 0;
  for (const TreePart& part : estimate.parts) {
    depth = std::max(depth, part.prefix.size() + (NTL::IsZero(part.highest) ? 0 : 1));
  }
  return static_cast<int>(depth);
}

}  // namespace

SearchProgress::SearchProgress(const SearchSetup& setup) {
  if (setup.n < kLeastEstimatedN) return;
  estimateStop = false;
  worker_ = std::thread(&SearchProgress::Estimate, this, setup);
}

SearchProgress::SearchProgress(TreeEstimate estimate) {
  depth_ = DepthOf(estimate);
  estimate_ = std::move(estimate);
  ready_ = true;
}

SearchProgress::~SearchProgress() {
  if (!worker_.joinable()) return;
  estimateStop = true;
  worker_.join();
}

void SearchProgress::Estimate(const SearchSetup& setup) {
  EstimateOptions options;
  options.stopRequested = EstimateStopped;
  options.probes = kProgressProbes;
  TreeEstimate estimate = EstimateTree(setup, options);
  if (EstimateStopped()) return;
  const int depth = DepthOf(estimate);
  std::lock_guard<std::mutex> guard(lock_);
  estimate_ = std::move(estimate);
  depth_ = depth;
  ready_ = true;
}

void SearchProgress::Locate(const SolutionSource& search, std::int64_t solutions, SearchPosition& at) {
  at.firstKnown = search.FirstUnknown(at.first);
  int depth = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    depth = depth_;
  }
  const SolutionView& view = search.Current();
  if (solutions == 0) depth = 0;  // the view holds no solution yet
  depth = std::min(depth, view.n());
  at.solution.resize(static_cast<std::size_t>(depth));
  for (int i = 1; i <= depth; ++i) {
    const ValueRef value = view.Value(i);
    NTL::ZZ& x = at.solution[static_cast<std::size_t>(i - 1)];
    if (value.isWord) {
      SetZZ(x, value.word);
    } else {
      x = *value.big;
    }
  }
}

double SearchProgress::NodesBefore(const SearchPosition& at, std::size_t& current) const {
  double done = 0;
  current = estimate_.parts.size();
  for (std::size_t i = 0; i < estimate_.parts.size(); ++i) {
    const Place place = PlaceOf(estimate_.parts[i], at);
    if (place == Place::kBehind) done += estimate_.parts[i].nodes;
    if (place == Place::kHere) current = i;
  }
  return done;
}

bool SearchProgress::Share(const SearchPosition& at, std::int64_t solutions, double& share) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready_ || estimate_.nodes.value <= 0 || estimate_.solutions.value <= 0) return false;
  double done = 0;
  if (estimate_.parts.size() > 1 && (at.firstKnown || !at.solution.empty())) {
    std::size_t current = 0;
    done = NodesBefore(at, current);
    if (current < estimate_.parts.size()) {
      if (!partSeen_ || current != currentPart_) {
        currentPart_ = current;
        partSolutions_ = solutions;
        partSeen_ = true;
      }
      const TreePart& part = estimate_.parts[current];
      if (part.solutions > 0) {
        const double counted = static_cast<double>(solutions - partSolutions_);
        done += part.nodes * std::min(kMostOfAPart, counted / part.solutions);
      }
    }
    done /= estimate_.nodes.value;
  } else {
    done = static_cast<double>(solutions) / estimate_.solutions.value;
  }
  shown_ = std::max(shown_, std::min(kMostShown, done));
  share = shown_;
  return true;
}
