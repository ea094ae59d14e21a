// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// Estimates of one tree made apart (other seeds, their own probes, e.g. on
// the ranks of a job) combined into one, as if one estimator had made all
// their probes.
#pragma once

#include <vector>

#include "search/estimate.h"

// One estimate of the shares' tree (shares not empty): an exact share taken
// as it is, else each figure the probe-weighted mean with the range of that
// mean's error, the probes summed and the seconds the largest.
TreeEstimate CombineEstimates(const std::vector<TreeEstimate>& shares);
