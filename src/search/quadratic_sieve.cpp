// The driver of FLINT 2.9's quadratic sieve (qsieve/factor.c, by William
// Hart, Nitin Kumar and Dan Schultz, LGPL-2.1-or-later), adapted: the
// relations file lives in a folder of its own, each round of polynomials is
// preceded by a look at the stop request, and the result is one divisor,
// whose parts the caller factors on.
#include "search/quadratic_sieve.h"

#include <flint/fmpz_factor.h>
#include <flint/fmpz_vec.h>
#include <flint/qsieve.h>
#include <flint/thread_support.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if __FLINT_RELEASE < 20900 || __FLINT_RELEASE >= 30000
#error "quadratic_sieve.cpp drives the internals of FLINT 2.9"
#endif

namespace {

// A folder that only this process can read, made in the system's temporary
// folder and removed with what is in it when the object goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "egyptian-sieve-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // mode 0700
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  std::string File(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// Points the sieve's relations file at `path` (FLINT frees the name with its
// own allocator) and opens it for writing.
bool OpenRelations(qs_t qs, const std::string& path) {
  flint_free(qs->fname);
  qs->fname = static_cast<char*>(flint_malloc(path.size() + 1));
  std::memcpy(qs->fname, path.c_str(), path.size() + 1);
  qs->siqs = std::fopen(qs->fname, "w");
  return qs->siqs != nullptr;
}

void CloseRelations(qs_t qs) {
  if (qs->siqs != nullptr) std::fclose(qs->siqs);
  qs->siqs = nullptr;
}

// The index of the first prime of the factor base beyond one sieve block.
void FindSecondPrime(qs_t qs) {
  slong j = qs->small_primes;
  while (j < qs->num_primes && qs->factor_base[j].p <= BLOCK_SIZE) ++j;
  qs->second_prime = j;
}

// Sets divisor to small, a prime of kn found along the way, when it divides n.
bool SmallDivisor(qs_t qs, mp_limb_t small, fmpz_t divisor) {
  fmpz_set_ui(divisor, small);
  fmpz_gcd(divisor, divisor, qs->n);
  return !fmpz_is_one(divisor) && !fmpz_equal(divisor, qs->n);
}

// Solves the matrix of full relations and looks for a divisor among the
// square roots of its null space; false when none splits n.
bool DivisorFromRelations(qs_t qs, fmpz_t divisor) {
  const slong savedPrimes = qs->num_primes;
  qs->num_primes += qs->ks_primes;
  slong ncols = qs->num_primes + qs->extra_rels;
  slong nrows = qs->num_primes;
  reduce_matrix(qs, &nrows, &ncols, qs->matrix);
  flint_rand_t state;
  flint_randinit(state);
  uint64_t* nullrows = nullptr;
  do {
    nullrows = block_lanczos(state, nrows, 0, ncols, qs->matrix);
  } while (nullrows == nullptr);
  flint_randclear(state);
  uint64_t mask = 0;
  for (slong i = 0; i < ncols; ++i) mask |= nullrows[i];
  fmpz_t x, y;
  fmpz_init(x);
  fmpz_init(y);
  bool found = false;
  for (int i = 0; i < 64 && !found; ++i) {
    if ((mask & (uint64_t{1} << i)) == 0) continue;
    qsieve_square_root(x, y, qs, nullrows, ncols, i, qs->kn);
    fmpz_sub(x, x, y);
    fmpz_gcd(x, x, qs->n);
    found = !fmpz_is_one(x) && !fmpz_equal(x, qs->n);
    if (found) fmpz_set(divisor, x);
  }
  flint_free(nullrows);
  fmpz_clear(x);
  fmpz_clear(y);
  // Linear algebra that found nothing asks for more primes, from the old count.
  if (!found) qs->num_primes = savedPrimes;
  return found;
}

enum class Round { kFound, kMorePrimes, kStopped, kFailed };

// Sieves polynomials until enough relations, then tries the linear algebra.
// polyLive tells whether the polynomial data are allocated (by qsieve_init_A).
Round SieveWithFactorBase(qs_t qs, unsigned char* sieve, fmpz_t divisor, bool& polyLive,
                          const std::atomic<bool>* stop) {
  if (qs->s) {
    qsieve_reinit_A(qs);
  } else {
    polyLive = true;
    if (!qsieve_init_A(qs)) return Round::kMorePrimes;
  }
  do {
    if (Stopped(stop)) return Round::kStopped;
    qsieve_collect_relations(qs, sieve);
    qs->num_cycles = qs->edges + qs->components - qs->vertices;
    const slong wanted =
        static_cast<slong>(1.10 * static_cast<double>(qs->num_primes)) + qs->ks_primes + qs->extra_rels;
    if (qs->full_relation + qs->num_cycles < wanted) continue;
    CloseRelations(qs);
    const int ok = qsieve_process_relation(qs);  // reopens the file when it needs more
    if (ok == -1) return SmallDivisor(qs, qs->small_factor, divisor) ? Round::kFound : Round::kFailed;
    if (ok == 0) {
      if (qs->siqs == nullptr) return Round::kFailed;
      continue;
    }
    qs->siqs = nullptr;  // closed by qsieve_process_relation
    if (DivisorFromRelations(qs, divisor)) return Round::kFound;
    qs->siqs = std::fopen(qs->fname, "w");
    return qs->siqs != nullptr ? Round::kMorePrimes : Round::kFailed;
  } while (qsieve_next_A(qs));
  return Round::kMorePrimes;
}

// Enlarges the factor base by a tenth (at least 100 primes), as FLINT does
// when the polynomials run out or the relations do not split n.
Round AddPrimes(qs_t qs, fmpz_t divisor, bool& polyLive) {
  const mp_limb_t delta = FLINT_MAX(static_cast<mp_limb_t>(qs->num_primes / 10), 100);
  qsieve_poly_clear(qs);
  polyLive = false;
  const mp_limb_t small = qsieve_primes_increment(qs, delta);
  FindSecondPrime(qs);
  qs->s = 0;  // the polynomials are set up again
  if (small != 0) return SmallDivisor(qs, small, divisor) ? Round::kFound : Round::kFailed;
  qsieve_linalg_realloc(qs);
  return Round::kMorePrimes;
}

// The sieve proper, with the factor base and relation storage set up.
bool SieveRounds(qs_t qs, const std::string& file, fmpz_t divisor, const std::atomic<bool>* stop) {
  qsieve_linalg_init(qs);
  qs->num_handles = flint_request_threads(&qs->handles, flint_get_num_threads());
  // Separate cache lines for the threads' sieves, as FLINT lays them out.
  const std::size_t sieveBytes =
      (qs->sieve_size + sizeof(ulong) + (qs->num_handles > 0 ? 64 : 0)) * static_cast<std::size_t>(qs->num_handles + 1);
  auto* sieve = static_cast<unsigned char*>(flint_malloc(sieveBytes));
  pthread_mutex_init(&qs->mutex, nullptr);
  Round round = OpenRelations(qs, file) ? Round::kMorePrimes : Round::kFailed;
  if (round != Round::kFailed) FindSecondPrime(qs);
  bool polyLive = false;
  while (round == Round::kMorePrimes) {
    round = SieveWithFactorBase(qs, sieve, divisor, polyLive, stop);
    if (round == Round::kMorePrimes) round = AddPrimes(qs, divisor, polyLive);
  }
  if (polyLive) qsieve_poly_clear(qs);
  CloseRelations(qs);
  std::remove(file.c_str());
  pthread_mutex_destroy(&qs->mutex);
  flint_give_back_threads(qs->handles, qs->num_handles);
  flint_free(sieve);
  qsieve_linalg_clear(qs);
  return round == Round::kFound;
}

}  // namespace

bool SieveDivisor(const fmpz_t n, fmpz_t divisor, const std::atomic<bool>* stop) {
  PrivateFolder folder;
  if (!folder.Made() || Stopped(stop)) return false;
  qs_t qs;
  qsieve_init(qs, n);
  // A multiplier k with many small quadratic residues mod kn; the search for
  // it may meet a prime of n.
  mp_limb_t small = qsieve_knuth_schroeppel(qs);
  bool found = false;
  if (small != 0) {
    found = SmallDivisor(qs, small, divisor);
  } else {
    fmpz_mul_ui(qs->kn, qs->n, qs->k);
    qs->bits = fmpz_bits(qs->kn);
    small = qsieve_primes_init(qs);
    found = small != 0 ? SmallDivisor(qs, small, divisor) : SieveRounds(qs, folder.File("relations"), divisor, stop);
  }
  qsieve_clear(qs);
  return found;
}
