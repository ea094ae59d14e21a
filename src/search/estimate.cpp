#include "search/estimate.h"

TreeEstimate EstimateTree(const SearchSetup& setup, const EstimateOptions& /*options*/) {
  TreeEstimate estimate;
  estimate.n = setup.n;
  return estimate;
}
