// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// One rank's share of an estimate under MPI: its seed and probes, and its
// result as text for the way back to rank 0 (search/estimate_shares.h
// combines the shares).
#pragma once

#include <string>

#include "search/estimate.h"

// Rank `rank`'s options among `ranks`: its own seed (rank 0 the user's), and
// about 1/ranks of the probes (of kDefaultProbes when none are named).
EstimateOptions ShareOptions(const EstimateOptions& whole, int rank, int ranks);

// The estimate as one line's words, its figures exactly (hexadecimal).
std::string EstimateText(const TreeEstimate& estimate);
// Reads EstimateText's words back; false when they are not such words.
bool ReadEstimateText(const std::string& text, TreeEstimate& estimate);
