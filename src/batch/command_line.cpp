// The batch program's command line, read with CLI11. Valued options are taken
// as text and checked here: integers of any size, and an option given twice
// must say the same both times.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/request.h"
#include "search/parallel.h"

namespace {

#ifdef EGYPTIAN_WITH_MPI
// Appended to the --version text, so that it tells whether this build can run under MPI.
constexpr char kBuildKind[] = " (with MPI)";
#else
constexpr char kBuildKind[] = " (without MPI)";
#endif

// A usage fault: its message names it.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True only for a non-empty run of the characters 0 to 9: a sign, a space or a decimal point
// fails, so "+5" and "-1" are refused, while "007" passes.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a string of decimal digits.
NTL::ZZ FromDigits(const std::string& digits) {
  // Leans on NTL's stream input, so callers check the text with AllDigits first; leading zeros are
  // harmless, "007" giving 7.
  std::istringstream text(digits);
  NTL::ZZ value;
  text >> value;
  return value;
}

// A positive integer of any size.
NTL::ZZ PositiveInteger(const std::string& option, const std::string& text) {
  // Digits are checked before zero, so "abc" and "0" (or "000") both fail with the same message;
  // the value has no upper bound.
  if (!AllDigits(text)) throw UsageError(option + ": '" + text + "' is not a positive integer");
  NTL::ZZ value = FromDigits(text);
  if (NTL::IsZero(value)) throw UsageError(option + ": '" + text + "' is not a positive integer");
  return value;
}

// A positive integer that fits `limit`.
std::int64_t SmallPositive(const std::string& option, const std::string& text, std::int64_t limit) {
  // The limit is compared as a ZZ before std::stoll runs, so a text too long for 64 bits gets this
  // message rather than stoll's out_of_range; past the check the value is at most `limit`, and
  // stoll cannot overflow. Example: with limit 2^62, "4611686018427387905" is refused.
  const NTL::ZZ value = PositiveInteger(option, text);
  if (value > FromDigits(std::to_string(limit))) {
    throw UsageError(option + ": '" + text + "' is larger than " + std::to_string(limit));
  }
  return std::stoll(text);
}

// The one value of an option that may be repeated with the same value.
const std::string* OneValue(const std::string& option, const std::vector<std::string>& values) {
  // Null when the option is absent. Repeats are compared as text, so "--threads 4 --threads 4"
  // passes but "4" and "04" are a fault; the pointer returned lives as long as `values`.
  if (values.empty()) return nullptr;
  for (const std::string& value : values) {
    if (value != values.front()) throw UsageError(option + " given twice with different values");
  }
  return &values.front();
}

// P/Q, P, or P and Q as two words.
void ReadFraction(const std::vector<std::string>& words, BatchRequest& request) {
  // Q starts as "1", so a lone "3" is read as 3/1. "3/" leaves Q empty and "3/4/5" leaves "4/5":
  // AllDigits refuses both. The message quotes only the first word, even when two were given.
  std::string pText, qText = "1";
  if (words.empty()) throw UsageError("the fraction P/Q is missing");
  if (words.size() == 2) {
    pText = words[0];
    qText = words[1];
  } else {
    const std::string& word = words[0];
    const std::size_t slash = word.find('/');
    pText = word.substr(0, slash);
    if (slash != std::string::npos) qText = word.substr(slash + 1);
  }
  if (!AllDigits(pText) || !AllDigits(qText)) throw UsageError("malformed fraction '" + words[0] + "'");
  request.pEntered = FromDigits(pText);
  request.qEntered = FromDigits(qText);
  if (NTL::IsZero(request.pEntered) || NTL::IsZero(request.qEntered)) {
    throw UsageError("the fraction's numerator and denominator must not be 0");
  }
}

// The texts of each valued option, every occurrence kept for OneValue; each flag holds how many
// times it was given, so only its being above 0 matters.
struct RawOptions {
  std::vector<std::string> fraction, type, parity, minFirst, maxLast, n, nMin, nMax, first, format, threads, seed,
      probes, journal, output;
  std::int64_t list = 0, count = 0, allowOne = 0, excludeOne = 0, quiet = 0, estimate = 0;
};

// Every option is declared as text, so the checks above, not CLI11's conversions, decide what a
// valid value is.
void Declare(CLI::App& app, RawOptions& raw) {
  app.add_option("fraction", raw.fraction, "P/Q, or P, or P Q")->expected(1, 2);
  app.add_option("--type", raw.type, "1: unknowns may be equal; 2: all different (default)");
  app.add_option("--parity", raw.parity, "any (default), even or odd");
  app.add_option("--min-x1", raw.minFirst, "lower bound N of x1");
  app.add_option("--max-xn", raw.maxLast, "upper bound M of xn");
  app.add_option("--n", raw.n, "exactly K terms");
  app.add_option("--n-min", raw.nMin, "at least K terms");
  app.add_option("--n-max", raw.nMax, "at most K terms");
  app.add_flag("--allow-one", raw.allowOne, "x1 may be 1 (default)");
  app.add_flag("--exclude-one", raw.excludeOne, "x1 may not be 1");
  app.add_flag("--list", raw.list, "every solution, then the summary (default)");
  app.add_flag("--count", raw.count, "the summary only");
  app.add_option("--first", raw.first, "stop after K solutions");
  app.add_option("--format", raw.format, "text (default), csv or json");
  app.add_option("--threads", raw.threads, "worker threads");
  app.add_flag("--quiet", raw.quiet, "no progress line, no message when there is no solution");
  app.add_flag("--estimate", raw.estimate, "estimate the cost of the search first");
  app.add_option("--seed", raw.seed, "seed of the estimate's random probes (default 1)");
  app.add_option("--probes", raw.probes, "random probes of the estimate");
  app.add_option("--journal", raw.journal, "record finished pieces of a count or listing in FILE, resume from it");
  app.add_option("--output", raw.output, "write the results to FILE (a listing with --journal needs it)");
  // Repeats are checked here, so that the same value twice is no fault.
  for (CLI::Option* option : app.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Set again after the loop above, which gave every option the take-all policy, the positional
  // fraction included.
  app.get_option("fraction")->expected(1, 2);
}

// One of several words, as its index.
int Choice(const std::string& option, const std::string& text, const std::vector<std::string>& words) {
  // An exact, case-sensitive match. For --parity, "any" is 0, "odd" 1 and "even" 2; the empty
  // first word of --type's list makes "1" read as 1 and "2" as 2.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (text == words[i]) return static_cast<int>(i);
  }
  throw UsageError(option + ": '" + text + "' is not one of the accepted values");
}

// At most one of --list, --count and --first; with none, request.mode keeps the value it already
// has. --first K accepts K up to 2^62.
void ReadMode(const RawOptions& raw, BatchRequest& request) {
  const std::string* first = OneValue("--first", raw.first);
  const int modes = (raw.list > 0) + (raw.count > 0) + (first != nullptr);
  if (modes > 1) throw UsageError("--list, --count and --first exclude each other");
  if (raw.count > 0) request.mode = OutputMode::kCount;
  if (first != nullptr) {
    request.mode = OutputMode::kFirst;
    request.firstCount = SmallPositive("--first", *first, std::int64_t{1} << 62);
  }
  request.estimate = raw.estimate > 0;
  // The estimate alone, unless a listing or a count was asked for too.
  if (request.estimate && modes == 0) request.mode = OutputMode::kNone;
}

// --n K stands for --n-min K --n-max K, keeping its own name in messages. The order check is
// skipped while nHigh is zero, as it is when no upper bound was read.
void ReadLengths(const RawOptions& raw, BatchRequest& request) {
  const std::string* exactly = OneValue("--n", raw.n);
  const std::string* low = OneValue("--n-min", raw.nMin);
  const std::string* high = OneValue("--n-max", raw.nMax);
  if (exactly != nullptr && (low != nullptr || high != nullptr)) {
    throw UsageError("--n excludes --n-min and --n-max");
  }
  if (exactly != nullptr) low = high = exactly;
  if (low != nullptr) request.nLow = PositiveInteger(exactly ? "--n" : "--n-min", *low);
  if (high != nullptr) request.nHigh = PositiveInteger(exactly ? "--n" : "--n-max", *high);
  if (!NTL::IsZero(request.nHigh) && request.nLow > request.nHigh) {
    throw UsageError("--n-min is larger than --n-max");
  }
}

// Type and parity are stored as the index of their word. As with lengths, a zero maxLast skips the
// order check. --allow-one changes nothing in the request: it only clashes with --exclude-one.
void ReadConstraints(const RawOptions& raw, BatchRequest& request) {
  if (const std::string* type = OneValue("--type", raw.type)) request.type = Choice("--type", *type, {"", "1", "2"});
  if (const std::string* parity = OneValue("--parity", raw.parity)) {
    request.parity = Choice("--parity", *parity, {"any", "odd", "even"});
  }
  if (const std::string* low = OneValue("--min-x1", raw.minFirst)) request.minFirst = PositiveInteger("--min-x1", *low);
  if (const std::string* high = OneValue("--max-xn", raw.maxLast)) request.maxLast = PositiveInteger("--max-xn", *high);
  if (!NTL::IsZero(request.maxLast) && request.minFirst > request.maxLast) {
    throw UsageError("--min-x1 is larger than --max-xn");
  }
  if (raw.allowOne > 0 && raw.excludeOne > 0) throw UsageError("--allow-one and --exclude-one exclude each other");
  request.excludeOne = raw.excludeOne > 0;
  ReadLengths(raw, request);
}

// --output is read before --journal, since a journal with a listing needs an output file. Threads
// are capped at kMaxThreads and the seed at 2^62, so the casts to int and uint64 keep their
// values.
void ReadRest(const RawOptions& raw, BatchRequest& request) {
  if (const std::string* format = OneValue("--format", raw.format)) {
    request.format = static_cast<OutputFormat>(Choice("--format", *format, {"text", "csv", "json"}));
  }
  if (const std::string* threads = OneValue("--threads", raw.threads)) {
    request.threads = static_cast<int>(SmallPositive("--threads", *threads, kMaxThreads));
  }
  if (const std::string* seed = OneValue("--seed", raw.seed)) {
    request.seed = static_cast<std::uint64_t>(SmallPositive("--seed", *seed, std::int64_t{1} << 62));
  }
  // A billion probes are hours of work: more is a typing error.
  constexpr std::int64_t kMostProbes = 1000000000;
  if (const std::string* probes = OneValue("--probes", raw.probes)) {
    request.probes = SmallPositive("--probes", *probes, kMostProbes);
  }
  request.quiet = raw.quiet > 0;
  if (const std::string* output = OneValue("--output", raw.output)) {
    if (output->empty()) throw UsageError("--output: the file name is empty");
    request.output = *output;
  }
  if (const std::string* journal = OneValue("--journal", raw.journal)) {
    if (journal->empty()) throw UsageError("--journal: the file name is empty");
    // A resumed listing cuts the output back to the length the journal recorded, which standard
    // output cannot do.
    if (request.mode == OutputMode::kList && request.output.empty()) {
      throw UsageError("--journal with a listing needs --output FILE");
    }
    if (request.mode != OutputMode::kCount && request.mode != OutputMode::kList) {
      throw UsageError("--journal needs --count or --list");
    }
    request.journal = *journal;
  }
}

}  // namespace

// Help and version print to standard output and set status 0; a CLI11 or usage fault prints to
// standard error and sets status 2. Otherwise exitStatus keeps its initial value, and the request
// is read in full.
ParsedCommandLine ParseBatchCommandLine(int argc, char** argv) {
  ParsedCommandLine parsed;
  CLI::App app{"Egyptian fractions 1/x1 + ... + 1/xn = P/Q of minimal length n, for scripts.", "egyptian-batch"};
  app.set_version_flag("--version", std::string("egyptian-batch ") + EGYPTIAN_VERSION + kBuildKind);
  RawOptions raw;
  Declare(app, raw);
  try {
    app.parse(argc, argv);
    ReadFraction(raw.fraction, parsed.request);
    ReadConstraints(raw, parsed.request);
    // ReadMode must come before ReadRest, whose --journal checks read request.mode.
    ReadMode(raw, parsed.request);
    ReadRest(raw, parsed.request);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    parsed.exitStatus = 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    parsed.exitStatus = 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "egyptian-batch: " << error.what() << '\n';
    parsed.exitStatus = 2;
  } catch (const UsageError& error) {
    std::cerr << "egyptian-batch: " << error.what() << '\n';
    parsed.exitStatus = 2;
  }
  return parsed;
}
