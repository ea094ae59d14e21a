// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// FLINT's self-initialising quadratic sieve, run step by step so that it can
// be stopped between rounds and keeps its relations in a private temporary
// folder (FLINT's own entry point, qsieve_factor, writes them to a file of
// the current folder whose name depends only on the process id).
#pragma once

#include <flint/fmpz.h>

#include <atomic>

// Sets `divisor` to a nontrivial divisor of n (odd, composite, not a perfect
// power, without prime factors below 2^16); false when stopped or when no
// private folder could be made, and then `divisor` is meaningless.
bool SieveDivisor(const fmpz_t n, fmpz_t divisor, const std::atomic<bool>* stop);
