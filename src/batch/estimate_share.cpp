// A rank's share of an estimate: its options, and its text on the way back.
#include "batch/estimate_share.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// SplitMix64's step: seeds of neighbouring ranks far apart, so that their
// random sequences do not overlap.
std::uint64_t Mixed(std::uint64_t value) { return SplitMix64Next(value); }

// A double in C's hexadecimal form, which reads back to the same bits.
std::string Exact(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

bool ReadDouble(std::istream& in, double& value) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size();
}

bool ReadFigure(std::istream& in, Estimated& figure) {
  return ReadDouble(in, figure.value) && ReadDouble(in, figure.low) && ReadDouble(in, figure.high);
}

std::string FigureText(const Estimated& figure) {
  return Exact(figure.value) + " " + Exact(figure.low) + " " + Exact(figure.high);
}

// No part's prefix is longer than a tree is deep.
constexpr std::size_t kMaxPrefix = 1000;

}  // namespace

EstimateOptions ShareOptions(const EstimateOptions& whole, int rank, int ranks) {
  if (ranks <= 1) return whole;
  EstimateOptions share = whole;
  if (rank > 0) share.seed = Mixed(whole.seed ^ Mixed(static_cast<std::uint64_t>(rank)));
  const std::int64_t probes = whole.probes > 0 ? whole.probes : kDefaultProbes;
  const std::int64_t extra = rank < probes % ranks ? 1 : 0;
  // At least one: 0 would ask for the default number.
  share.probes = std::max<std::int64_t>(1, probes / ranks + extra);
  return share;
}

std::string EstimateText(const TreeEstimate& estimate) {
  std::ostringstream text;
  text << estimate.n << " " << (estimate.exact ? 1 : 0) << " " << estimate.probes << " " << Exact(estimate.seconds)
       << " " << FigureText(estimate.nodes) << " " << FigureText(estimate.solutions) << " "
       << FigureText(estimate.coreSeconds) << " " << estimate.parts.size();
  // A part: the length of its prefix, its values, its figures, its run of values.
  for (const TreePart& part : estimate.parts) {
    text << " " << part.prefix.size();
    for (const NTL::ZZ& value : part.prefix) text << " " << value;
    text << " " << Exact(part.nodes) << " " << Exact(part.solutions) << " " << Exact(part.seconds) << " " << part.lowest
         << " " << part.highest;
  }
  return text.str();
}

bool ReadEstimateText(const std::string& text, TreeEstimate& estimate) {
  std::istringstream in(text);
  int exact = 0;
  std::size_t parts = 0;
  if (!(in >> estimate.n >> exact >> estimate.probes) || !ReadDouble(in, estimate.seconds) ||
      !ReadFigure(in, estimate.nodes) || !ReadFigure(in, estimate.solutions) || !ReadFigure(in, estimate.coreSeconds) ||
      !(in >> parts)) {
    return false;
  }
  estimate.exact = exact != 0;
  estimate.parts.clear();
  for (std::size_t i = 0; i < parts; ++i) {
    TreePart part;
    std::size_t length = 0;
    if (!(in >> length) || length > kMaxPrefix) return false;
    part.prefix.resize(length);
    for (NTL::ZZ& value : part.prefix) {
      if (!(in >> value)) return false;
    }
    if (!ReadDouble(in, part.nodes) || !ReadDouble(in, part.solutions) || !ReadDouble(in, part.seconds) ||
        !(in >> part.lowest >> part.highest)) {
      return false;
    }
    estimate.parts.push_back(part);
  }
  std::string rest;
  return !(in >> rest);
}
