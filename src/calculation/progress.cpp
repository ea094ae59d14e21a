#include "calculation/progress.h"

#include <algorithm>

namespace {

// The estimate ends early when its search does: one at a time.
std::atomic<bool> estimateStop{false};
bool EstimateStopped() { return estimateStop.load(std::memory_order_relaxed); }

// Within the x1 being walked, the share that its solutions suggest never
// reaches the whole of it: its estimated solutions are only a guide.
constexpr double kMostOfAPart = 0.9;
// The share shown stays below the whole until the search ends.
constexpr double kMostShown = 0.999;
// The smallest n whose tree is estimated: below, the search is over in moments.
constexpr int kLeastEstimatedN = 4;

}  // namespace

SearchProgress::SearchProgress(const SearchSetup& setup) {
  if (setup.n < kLeastEstimatedN) return;
  estimateStop = false;
  worker_ = std::thread(&SearchProgress::Estimate, this, setup);
}

SearchProgress::~SearchProgress() {
  if (!worker_.joinable()) return;
  estimateStop = true;
  worker_.join();
}

void SearchProgress::Estimate(const SearchSetup& setup) {
  EstimateOptions options;
  options.stopRequested = EstimateStopped;
  TreeEstimate estimate = EstimateTree(setup, options);
  if (EstimateStopped()) return;
  std::lock_guard<std::mutex> guard(lock_);
  estimate_ = std::move(estimate);
  ready_ = true;
}

bool SearchProgress::Share(const NTL::ZZ* first, std::int64_t solutions, double& share) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready_ || estimate_.nodes.value <= 0 || estimate_.solutions.value <= 0) return false;
  double done = 0;
  if (estimate_.parts.size() > 1 && first != nullptr) {
    if (!firstSeen_ || *first != stratumFirst_) {
      stratumFirst_ = *first;
      stratumSolutions_ = firstSeen_ ? solutions : 0;
      firstSeen_ = true;
    }
    const FirstPart* current = nullptr;
    for (const FirstPart& part : estimate_.parts) {
      if (part.first > *first) done += part.nodes;
      if (part.first == *first) current = &part;
    }
    if (current != nullptr && current->solutions > 0) {
      const double counted = static_cast<double>(solutions - stratumSolutions_);
      done += current->nodes * std::min(kMostOfAPart, counted / current->solutions);
    }
    done /= estimate_.nodes.value;
  } else {
    done = static_cast<double>(solutions) / estimate_.solutions.value;
  }
  shown_ = std::max(shown_, std::min(kMostShown, done));
  share = shown_;
  return true;
}
