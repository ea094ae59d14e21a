// Shares of an estimate combined: each share's standard error read back from
// its range, the errors of the weighted mean added in quadrature.
#include "search/estimate_shares.h"

#include <algorithm>
#include <cmath>

namespace {

// A low end this far (relative to the figure) above value minus
// kErrorsBelow standard errors was floored, not rounded.
constexpr double kFlooredTolerance = 1e-9;

// The standard error of a share's figure: its range above holds kErrorsAbove
// of them (its range below may be floored).
double StandardError(const Estimated& figure) { return std::max(0.0, figure.high - figure.value) / kErrorsAbove; }

// The floor of a share's range below, 0 when the range was not floored.
double FloorOf(const Estimated& figure) {
  const double unfloored = figure.value - kErrorsBelow * StandardError(figure);
  const double tolerance = kFlooredTolerance * (std::fabs(figure.value) + std::fabs(figure.high));
  return figure.low > unfloored + tolerance ? figure.low : 0.0;
}

// One figure of the shares, each weighted by its share of the probes.
Estimated CombineFigure(const std::vector<TreeEstimate>& shares, Estimated TreeEstimate::*figure, double probes) {
  double value = 0, variance = 0, floor = 0;
  for (const TreeEstimate& share : shares) {
    const Estimated& f = share.*figure;
    const double weight = static_cast<double>(share.probes) / probes;
    const double error = StandardError(f);
    value += weight * f.value;
    variance += weight * weight * error * error;
    floor = std::max(floor, FloorOf(f));
  }
  const double error = std::sqrt(variance);
  floor = std::min(floor, value);
  return Estimated{value, std::max(floor, value - kErrorsBelow * error), value + kErrorsAbove * error};
}

// The parts combined like the figures, when every share has the same.
bool SameParts(const std::vector<TreeEstimate>& shares) {
  const std::vector<TreePart>& first = shares.front().parts;
  for (const TreeEstimate& share : shares) {
    if (share.parts.size() != first.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
      const TreePart& part = share.parts[i];
      if (part.prefix != first[i].prefix || part.lowest != first[i].lowest || part.highest != first[i].highest) {
        return false;
      }
    }
  }
  return true;
}

std::vector<TreePart> CombineParts(const std::vector<TreeEstimate>& shares, double probes) {
  std::vector<TreePart> parts = shares.front().parts;
  if (!SameParts(shares)) return parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].nodes = parts[i].solutions = parts[i].seconds = 0;
    for (const TreeEstimate& share : shares) {
      const double weight = static_cast<double>(share.probes) / probes;
      parts[i].nodes += weight * share.parts[i].nodes;
      parts[i].solutions += weight * share.parts[i].solutions;
      parts[i].seconds += weight * share.parts[i].seconds;
    }
  }
  return parts;
}

}  // namespace

TreeEstimate CombineEstimates(const std::vector<TreeEstimate>& shares) {
  double seconds = 0;
  std::int64_t probes = 0;
  for (const TreeEstimate& share : shares) {
    seconds = std::max(seconds, share.seconds);
    probes += share.probes;
  }
  // A tree counted exactly is the same for every seed.
  for (const TreeEstimate& share : shares) {
    if (share.exact) {
      TreeEstimate exact = share;
      exact.seconds = seconds;
      return exact;
    }
  }
  // Shares stopped before any probe weigh nothing.
  if (probes == 0) return shares.front();
  const auto total = static_cast<double>(probes);
  TreeEstimate combined;
  combined.n = shares.front().n;
  combined.parts = CombineParts(shares, total);
  combined.nodes = CombineFigure(shares, &TreeEstimate::nodes, total);
  combined.solutions = CombineFigure(shares, &TreeEstimate::solutions, total);
  combined.coreSeconds = CombineFigure(shares, &TreeEstimate::coreSeconds, total);
  combined.probes = probes;
  combined.seconds = seconds;
  return combined;
}
