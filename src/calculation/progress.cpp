#include "calculation/progress.h"

#include <algorithm>

namespace {

// The estimate ends early when its search does: one at a time.
std::atomic<bool> estimateStop{false};
bool EstimateStopped() { return estimateStop.load(std::memory_order_relaxed); }

// Within the x1 being walked, the share that its time suggests never reaches
// the whole of it: the time per node of the parts before is only a guide.
constexpr double kMostOfAPart = 0.9;
// The share shown stays below the whole until the search ends.
constexpr double kMostShown = 0.999;
// The smallest n whose tree is estimated: below, the search is over in moments.
constexpr int kLeastEstimatedN = 4;

}  // namespace

SearchProgress::SearchProgress(const SearchSetup& setup, int threads)
    : threads_(std::max(1, threads)), start_(Clock::now()), stratumStart_(start_) {
  if (setup.n < kLeastEstimatedN) return;
  estimateStop = false;
  worker_ = std::thread(&SearchProgress::Estimate, this, setup);
}

SearchProgress::~SearchProgress() {
  if (!worker_.joinable()) return;
  estimateStop = true;
  worker_.join();
}

void SearchProgress::Estimate(SearchSetup setup) {
  EstimateOptions options;
  options.stopRequested = EstimateStopped;
  TreeEstimate estimate = EstimateTree(setup, options);
  if (EstimateStopped()) return;
  std::lock_guard<std::mutex> guard(lock_);
  estimate_ = std::move(estimate);
  ready_ = true;
}

bool SearchProgress::Share(const NTL::ZZ* first, double& share) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready_ || estimate_.nodes.value <= 0) return false;
  const Clock::time_point now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double total = estimate_.nodes.value;
  double done = 0;
  if (!estimate_.parts.empty() && first != nullptr) {
    if (!firstSeen_ || *first != stratumFirst_) {
      // The first value seen has been walked since the start.
      stratumStart_ = firstSeen_ ? now : start_;
      stratumFirst_ = *first;
      firstSeen_ = true;
    }
    double current = 0;
    for (const FirstPart& part : estimate_.parts) {
      if (part.first > *first) done += part.nodes;
      if (part.first == *first) current = part.nodes;
    }
    // The time per node so far, or the estimate's own before any part is done.
    const double perNode = done > 0 ? std::chrono::duration<double>(stratumStart_ - start_).count() / done
                                    : estimate_.coreSeconds.value / total / threads_;
    const double inPart = std::chrono::duration<double>(now - stratumStart_).count();
    if (current > 0 && perNode > 0) done += current * std::min(kMostOfAPart, inPart / (current * perNode));
  } else {
    // Not stratified: the time so far against the estimated time.
    const double seconds = estimate_.coreSeconds.value / threads_;
    done = seconds > 0 ? total * elapsed / seconds : 0;
  }
  shown_ = std::max(shown_, std::min(kMostShown, done / total));
  share = shown_;
  return true;
}
