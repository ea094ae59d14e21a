// Factoring beyond 64 bits: complete on hard denominators, within its effort
// on the walk's values, stoppable, safe from several threads, and leaving no
// file behind; and whole calculations on semiprime denominators.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "search/factorization.h"
#ifdef EGYPTIAN_HAVE_FLINT
#include <flint/flint.h>
#endif
#include "search/words/factoring.h"
#include "support/run_program.h"
#include "support/solutions.h"

namespace {

using NTL::ZZ;

ZZ Big(const char* text) { return NTL::conv<ZZ>(text); }

// Primes of 17 (between 2^56 and 2^57), 18, 25, 30 and 38 digits, p < q.
const char* const kP17 = "78041440758812497";
const char* const kQ17 = "89544042426306157";
const char* const kP18 = "208524553037123651";
const char* const kQ18 = "771908830000302653";
const char* const kP25 = "7934630227790530263199267";
const char* const kQ25 = "8589556120627395504114883";
const char* const kP30 = "377887688554896545928674084063";
const char* const kQ30 = "609725926018754320960493015363";
const char* const kP38 = "19146200977389291503794914358658171687";
const char* const kQ38 = "41606092860353565305612459897069152139";

// Every part of a factorisation prime, in increasing order, with the value as
// product.
void ExpectComplete(const ZZ& value, const Factorization& factors) {
  EXPECT_EQ(ProductOf(factors), value);
  for (std::size_t i = 0; i < factors.words.size(); ++i) {
    EXPECT_TRUE(IsPrime64(factors.words[i].prime)) << factors.words[i].prime;
    if (i > 0) {
      EXPECT_LT(factors.words[i - 1].prime, factors.words[i].prime);
    }
  }
  for (std::size_t i = 0; i < factors.bigs.size(); ++i) {
    EXPECT_TRUE(NTL::ProbPrime(factors.bigs[i].prime)) << factors.bigs[i].prime;
    if (i > 0) {
      EXPECT_LT(factors.bigs[i - 1].prime, factors.bigs[i].prime);
    }
  }
}

// Runs the test body in a new empty folder, as the current one, and as the
// system's temporary folder, then gives both back.
class EmptyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "factoring-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    const char* tmp = getenv("TMPDIR");
    hadTmp_ = tmp != nullptr;
    if (hadTmp_) oldTmp_ = tmp;
    std::filesystem::current_path(folder_);
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    if (hadTmp_) {
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(folder_);
  }
  // The names in the folder, which should stay empty.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().string());
    return names;
  }

  std::filesystem::path folder_, previous_;
  bool hadTmp_ = false;
  std::string oldTmp_;
};

#ifdef EGYPTIAN_HAVE_FLINT

// Products of two large primes, beyond the curves of the old bounded effort,
// and with a square or small primes beside them, factor completely, and the
// sieve leaves nothing in the current or the temporary folder.
TEST_F(EmptyFolder, HardDenominatorsFactorCompletelyAndLeaveNoFile) {
  const ZZ p17 = Big(kP17), q17 = Big(kQ17), p18 = Big(kP18), q18 = Big(kQ18);
  const ZZ p25 = Big(kP25), q25 = Big(kQ25), p30 = Big(kP30), q30 = Big(kQ30);
  const ZZ values[] = {
      2 * p17 * q17,   p18 * q18,       3 * 5 * p25 * q25,         p30 * q30,
      p18 * p18 * q18, p25 * p25 * p25, 1000003 * p17 * p18 * q18,
  };
  for (const ZZ& value : values) {
    Factorization factors;
    ASSERT_TRUE(FactorValue(value, factors, FactorEffort::kThorough)) << value;
    ExpectComplete(value, factors);
  }
  EXPECT_TRUE(Left().empty());
}

// The quick effort gives up, and soon, on two primes beyond its curves.
TEST(Factoring, QuickEffortGivesUpOnTwoLargePrimes) {
  const ZZ value = Big(kP25) * Big(kQ25);
  Factorization factors;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FactorValue(value, factors));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

// A stop request ends a long factoring within about a second, whether given
// before or during it; the long-work flag is up meanwhile and down after.
TEST_F(EmptyFolder, StopRequestEndsALongFactoring) {
  // Two primes of 38 digits: minutes of sieving.
  const ZZ value = Big(kP38) * Big(kQ38);
  std::atomic<bool> stop(true), longWork(false);
  Factorization factors;
  EXPECT_FALSE(FactorValue(value, factors, FactorEffort::kThorough, {&stop, &longWork}));
  EXPECT_FALSE(longWork.load());

  stop = false;
  bool sawLongWork = false;
  std::thread stopper([&] {
    for (int i = 0; i < 200 && !longWork.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sawLongWork = longWork.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FactorValue(value, factors, FactorEffort::kThorough, {&stop, &longWork}));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stopper.join();
  EXPECT_TRUE(sawLongWork);
  EXPECT_FALSE(longWork.load());
  EXPECT_LT(seconds, 10.0);
  EXPECT_TRUE(Left().empty());
}

// Sieves in several threads at once, each with its own relations file.
TEST_F(EmptyFolder, ThreadsFactorAtOnce) {
  const ZZ values[] = {Big(kP17) * Big(kQ17), Big(kP18) * Big(kQ18), Big(kP25) * Big(kQ25), Big(kP18) * Big(kQ25)};
  std::vector<Factorization> found(std::size(values));
  std::vector<int> complete(std::size(values), 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    threads.emplace_back([&, i] {
      complete[i] = FactorValue(values[i], found[i], FactorEffort::kThorough);
      flint_cleanup();  // FLINT's caches of this thread
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    ASSERT_TRUE(complete[i]) << values[i];
    ExpectComplete(values[i], found[i]);
  }
  EXPECT_TRUE(Left().empty());
}

// The solutions of 1/x + 1/y = 2/(pq), p < q odd primes, from the divisors
// a < pq of (pq)^2 = (2x - pq)(2y - pq): a = 1, p, q, p^2 (when p^2 < pq).
// Listed with x decreasing, as the program lists them.
std::vector<std::vector<std::string>> TwoOverSemiprime(const ZZ& p, const ZZ& q) {
  const ZZ n = p * q;
  std::vector<ZZ> divisors{q, p * p, p, ZZ(1)};
  if (q < p * p) std::swap(divisors[0], divisors[1]);
  std::vector<std::vector<std::string>> solutions;
  for (const ZZ& a : divisors) {
    std::ostringstream x, y;
    x << (n + a) / 2;
    y << (n + n * n / a) / 2;
    solutions.push_back({x.str(), y.str()});
  }
  return solutions;
}

// Whole calculations of 2/(pq) with primes of 17, 18 and 30 digits, run in an
// empty folder: every solution, in order, and no file left.
TEST_F(EmptyFolder, TwoOverSemiprimesListEverySolution) {
  const char* const pairs[][2] = {{kP17, kQ17}, {kP18, kQ18}, {kP30, kQ30}};
  for (const auto& pair : pairs) {
    const ZZ p = Big(pair[0]), q = Big(pair[1]);
    std::ostringstream script;
    script << "2\n0\n2\n" << p * q << "\n0\n0\n0\n0\n";
    const ProgramRun run = RunProgram(script.str(), 120);
    ASSERT_FALSE(run.timedOut) << p * q;
    EXPECT_EQ(run.errors, "");
    const std::vector<ListedSolution> listed = ListedSolutions(run.output);
    const std::vector<std::vector<std::string>> expected = TwoOverSemiprime(p, q);
    ASSERT_EQ(listed.size(), expected.size()) << p * q;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i].number, static_cast<long long>(i + 1));
      EXPECT_EQ(listed[i].values, expected[i]) << p * q;
    }
  }
  EXPECT_TRUE(Left().empty());
}

#endif

}  // namespace
