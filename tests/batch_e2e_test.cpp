// egyptian-batch end to end: the same results as the dialogue, its formats
// read back with a JSON parser, its exit statuses and its usage errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/small_random.h"
#include "support/solutions.h"
#include "support/transcript.h"

using namespace transcript;

namespace {

// The dialogue's language number for English; answering "2" first in FromDialogue picks the same
// language, so the English texts looked up through En match the words the dialogue prints.
constexpr int kEnglish = 2;
std::string En(MessageId id) { return Msg(kEnglish, id); }

using Words = std::vector<std::string>;

// Runs the batch program with the given words as its arguments; the default limit of 60 seconds is
// enough for every problem here.
ProgramRun Batch(const Words& arguments, int seconds = 60) {
  return RunWithArguments(EGYPTIAN_BATCH_BINARY, arguments, seconds);
}

// Puts each answer on its own line with a closing newline, so the last answer is read too: {"2",
// "0"} gives "2\n0\n".
std::string Script(const Words& answers) {
  std::string script;
  for (const std::string& a : answers) script += a + "\n";
  return script;
}

// The dialogue's figures: n, the solutions in order, the count and extremes
// of its summary.
struct Figures {
  int n = 0;
  std::vector<Words> solutions;
  std::string count, largestLast, smallestFirst;
};

// The word before `marker` in `text`, or "".
std::string WordBefore(const std::string& text, const std::string& marker) {
  // rfind takes the last occurrence, which is the summary's, after any solution lines that could
  // hold the same text.
  const std::size_t at = text.rfind(marker);
  if (at == std::string::npos) return "";
  // Blanks between the word and the marker are skipped first; then the start is found at the
  // previous blank or tab. For "max 231  is largest" with marker "is largest", end stops after
  // "231" and begin before it, giving "231".
  std::size_t end = at;
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t begin = end;
  while (begin > 0 && text[begin - 1] != ' ' && text[begin - 1] != '\t') --begin;
  return text.substr(begin, end - begin);
}

// Runs the dialogue once on the problem's answers and keeps what it printed: the announced length,
// every listed solution and the summary's count and extremes, all as the words printed.
Figures FromDialogue(const Words& problem) {
  Words answers = {"2", "0"};
  answers.insert(answers.end(), problem.begin(), problem.end());
  answers.push_back("0");  // the paging answer: every solution, no more prompts
  answers.push_back("0");  // no new calculation
  const ProgramRun run = RunProgram(Script(answers));
  Figures f;
  // The length stays 0 when the dialogue announces none, which ExpectSameResults treats as the
  // no-solution case.
  f.n = AnnouncedLength(run.output, En(MsgAtLeast), En(MsgItTakes));
  for (const ListedSolution& s : ListedSolutions(run.output)) f.solutions.push_back(s.values);
  // The summary markers are searched for only when a length was announced; without one there is no
  // summary to read them from.
  if (f.n != 0) {
    const std::size_t admits = run.output.rfind(En(MsgAdmits));
    // The count is the first whitespace-separated word after the last "admits" text.
    std::istringstream after(run.output.substr(admits + std::string(En(MsgAdmits)).size()));
    after >> f.count;
    f.largestLast = WordBefore(run.output, En(MsgLargestLast));
    f.smallestFirst = WordBefore(run.output, En(MsgSmallestFirst));
  }
  return f;
}

// The batch program's JSON Lines, parsed.
struct Parsed {
  std::vector<Words> solutions;
  nlohmann::json summary, estimate;
};

// Each output line must be one whole JSON object; a line that is not throws from parse and fails
// the test. Objects with "x" are solutions, kept in order; for summary and estimate the last
// object seen wins.
Parsed ParseJson(const std::string& output) {
  Parsed parsed;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const nlohmann::json object = nlohmann::json::parse(line);
    if (object.contains("x")) parsed.solutions.push_back(object["x"].get<Words>());
    if (object.contains("summary")) parsed.summary = object["summary"];
    if (object.contains("estimate")) parsed.estimate = object["estimate"];
  }
  return parsed;
}

// A random problem under random constraints, as dialogue answers and as
// batch arguments.
struct Problem {
  Words dialogue, batch;
};

// The denominator q is drawn from 2 to 40 and the numerator from 1 to q − 1, or, one time in five,
// up to 2q so that fractions of at least 1 come up: q = 7 gives p in 1..6 or in 1..14.
Problem RandomProblem(SmallRandom& rng) {
  Problem p;
  const int q = rng.Between(2, 40);
  const int pValue = rng.Between(1, rng.OneIn(5) ? 2 * q : q - 1);
  const std::string fraction = std::to_string(pValue) + "/" + std::to_string(q);
  p.dialogue = {std::to_string(pValue), std::to_string(q)};
  p.batch = {fraction, "--format", "json"};
  // One problem in three has no constraints: the dialogue gets "0" and the batch only the
  // fraction.
  if (rng.OneIn(3)) {
    p.dialogue.push_back("0");
    // Only fractions of at least 1 get the extra answer on excluding 1, with the batch's matching
    // flag.
    if (pValue >= q) {
      const bool exclude = rng.OneIn(2);
      p.dialogue.push_back(exclude ? "1" : "0");
      p.batch.push_back(exclude ? "--exclude-one" : "--allow-one");
    }
    return p;
  }
  // Parity 0, 1 and 2 index the same words in parities below. Zero for a bound means "none" to the
  // dialogue, so the batch flag is left out then; a set upper bound always lies above its lower
  // one.
  const int type = rng.Between(1, 2), parity = rng.Between(0, 2);
  const int low = rng.OneIn(2) ? 0 : rng.Between(1, 6);
  const int high = rng.OneIn(2) ? 0 : low + rng.Between(1, 300);
  const int nLow = rng.OneIn(3) ? rng.Between(1, 4) : 0;
  const int nHigh = rng.OneIn(3) ? nLow + rng.Between(1, 3) : 0;
  p.dialogue.insert(p.dialogue.end(), {"1", std::to_string(type), std::to_string(parity), std::to_string(low),
                                       std::to_string(high), std::to_string(nLow), std::to_string(nHigh)});
  const char* parities[] = {"any", "odd", "even"};
  p.batch.insert(p.batch.end(), {"--type", std::to_string(type), "--parity", parities[parity]});
  if (low != 0) p.batch.insert(p.batch.end(), {"--min-x1", std::to_string(low)});
  if (high != 0) p.batch.insert(p.batch.end(), {"--max-xn", std::to_string(high)});
  if (nLow != 0) p.batch.insert(p.batch.end(), {"--n-min", std::to_string(nLow)});
  if (nHigh != 0) p.batch.insert(p.batch.end(), {"--n-max", std::to_string(nHigh)});
  return p;
}

// Runs one problem through both programs and checks that they agree, or that both find no
// solution.
void ExpectSameResults(const Problem& problem) {
  const Figures dialogue = FromDialogue(problem.dialogue);
  const ProgramRun run = Batch(problem.batch);
  std::string described;
  for (const std::string& word : problem.batch) described += word + " ";
  // The batch command line is traced so that a failing random problem can be run again by hand.
  SCOPED_TRACE(described);
  const Parsed batch = ParseJson(run.output);
  // No length from the dialogue means no solution: the batch must then exit with 1, report a null
  // n and a count of 0, and write to its error stream.
  if (dialogue.n == 0) {
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(batch.summary["n"].is_null());
    EXPECT_EQ(batch.summary["count"], 0);
    EXPECT_FALSE(run.errors.empty());
    return;
  }
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(batch.summary["n"], dialogue.n);
  EXPECT_EQ(batch.solutions, dialogue.solutions);
  // The count is compared as text because the dialogue's figure was read as a word.
  EXPECT_EQ(std::to_string(batch.summary["count"].get<long long>()), dialogue.count);
  EXPECT_EQ(batch.summary["max_xn"], dialogue.largestLast);
  EXPECT_EQ(batch.summary["min_x1"], dialogue.smallestFirst);
  EXPECT_EQ(batch.summary["complete"], true);
  EXPECT_EQ(run.errors, "");
}

TEST(BatchAgainstDialogue, SameLengthSolutionsAndSummaryOnRandomProblems) {
  // A fixed seed makes the thirty random problems the same on every run.
  SmallRandom rng(18);
  constexpr int kProblems = 30;
  for (int i = 0; i < kProblems; ++i) ExpectSameResults(RandomProblem(rng));
}

TEST(BatchAgainstDialogue, BigIntegersAndSingleSolutions) {
  // Denominators far beyond 64 bits, a fraction above 1, and whole numbers given as a bare "1" or
  // as the two words "2" and "1"; each dialogue answer list matches its batch arguments.
  const Problem problems[] = {
      {{"1", "1000000000000000000000000000000", "0"}, {"1/1000000000000000000000000000000", "--format", "json"}},
      {{"2", "99999999999999999999999999999", "0"}, {"2/99999999999999999999999999999", "--format", "json"}},
      {{"3", "2", "0", "0"}, {"3/2", "--format", "json"}},
      {{"1", "1", "0", "1"}, {"1", "--exclude-one", "--format", "json"}},
      {{"2", "1", "1", "1", "0", "0", "0", "0", "0"}, {"2", "1", "--type", "1", "--format", "json"}},
  };
  for (const Problem& problem : problems) ExpectSameResults(problem);
}

TEST(BatchFormats, TextAndCsvCarryTheSameSolutionsAndSummary) {
  // The text format prints one solution per line, then "# name value" lines for the summary; for
  // 3/7 with no length given, the shortest length is 3.
  const ProgramRun text = Batch({"3/7"});
  EXPECT_EQ(text.output,
            "4 7 28\n4 6 84\n3 15 35\n3 14 42\n3 12 84\n3 11 231\n"
            "# n 3\n# count 6\n# max_xn 231\n# min_x1 3\n# complete true\n");
  const ProgramRun csv = Batch({"3", "7", "--format", "csv"});
  // The CSV header names one column per unit fraction, x1 to xn, and the summary lines follow the
  // last row unchanged.
  EXPECT_EQ(csv.output.substr(0, csv.output.find('\n')), "x1,x2,x3");
  EXPECT_NE(csv.output.find("\n3,11,231\n# n 3\n"), std::string::npos);
  // --count leaves out the solutions and prints the summary alone.
  const ProgramRun count = Batch({"3/7", "--count", "--format", "csv"});
  EXPECT_EQ(count.output, "# n 3\n# count 6\n# max_xn 231\n# min_x1 3\n# complete true\n");
}

TEST(BatchFormats, JsonSummaryOfAStoppedListingAndOfNoSolution) {
  // --first 2 stops the listing after two solutions, so the summary says it is not complete and
  // names the first and last solutions it wrote.
  const Parsed first = ParseJson(Batch({"3/7", "--first", "2", "--format", "json"}).output);
  ASSERT_EQ(first.solutions.size(), 2u);
  EXPECT_EQ(first.summary["complete"], false);
  EXPECT_EQ(first.summary["first"], (Words{"4", "7", "28"}));
  EXPECT_EQ(first.summary["last"], (Words{"4", "6", "84"}));
  EXPECT_EQ(first.summary["p"], "3");
  EXPECT_EQ(first.summary["parity"], "any");
  // No odd pair of unit fractions sums to 2/3, so the run exits with 1 and the summary gives a
  // null n and the reason as text.
  const ProgramRun none = Batch({"2/3", "--parity", "odd", "--n", "2", "--format", "json"});
  EXPECT_EQ(none.exitStatus, 1);
  const Parsed parsed = ParseJson(none.output);
  EXPECT_TRUE(parsed.summary["n"].is_null());
  EXPECT_EQ(parsed.summary["reason"], "No solution given the constraints!");
}

TEST(BatchEstimate, ExactOnSmallTreesAndWithinItsRangeOnLargerOnes) {
  // For 1 as 6 distinct unit fractions without 1, the tree is small enough to count in full, so
  // the estimate is exact: 2320.
  const Parsed exact = ParseJson(Batch({"1", "--n", "6", "--exclude-one", "--estimate", "--format", "json"}).output);
  EXPECT_EQ(exact.estimate["exact"], true);
  EXPECT_EQ(exact.estimate["solutions"], 2320.0);
  // 4/5 as 7 distinct unit fractions: 16737142 solutions, too many for an
  // exact count; the probes' figures depend only on the seed.
  const ProgramRun run =
      Batch({"4/5", "--n", "7", "--estimate", "--probes", "5000", "--format", "json", "--seed", "5"});
  // With a fixed seed the probes are repeatable; the estimate must lie within a factor of 2 of the
  // known count, and its low and high figures must enclose it.
  EXPECT_EQ(run.exitStatus, 0);
  const Parsed probed = ParseJson(run.output);
  EXPECT_EQ(probed.estimate["n"], 7);
  EXPECT_EQ(probed.estimate["exact"], false);
  EXPECT_TRUE(probed.summary.is_null());  // the estimate alone
  const double solutions = probed.estimate["solutions"].get<double>();
  EXPECT_GT(solutions, 16737142.0 / 2);
  EXPECT_LT(solutions, 16737142.0 * 2);
  EXPECT_LE(probed.estimate["solutions_low"].get<double>(), solutions);
  EXPECT_GE(probed.estimate["solutions_high"].get<double>(), solutions);
  EXPECT_GT(probed.estimate["core_seconds"].get<double>(), 0.0);
  EXPECT_GE(probed.estimate["core_seconds_high"].get<double>(), probed.estimate["core_seconds"].get<double>());
}

TEST(BatchUsage, EachBadCommandLineEndsWithStatusTwoAndNamesItsFault) {
  // Each bad command line and a word that its error message must contain.
  struct Case {
    Words arguments;
    const char* named;
  };
  const Case cases[] = {
      {{}, "fraction"},
      {{"3/7", "--bogus"}, "--bogus"},
      {{"3/x"}, "malformed"},
      {{"3/7/2"}, "malformed"},
      {{"0/7"}, "0"},
      {{"3", "0"}, "0"},
      {{"3/7", "--min-x1", "0"}, "--min-x1"},
      {{"3/7", "--max-xn", "-4"}, "--max-xn"},
      {{"3/7", "--n", "two"}, "--n"},
      {{"3/7", "--n-min", "5", "--n-max", "3"}, "--n-min"},
      {{"3/7", "--min-x1", "9", "--max-xn", "3"}, "--min-x1"},
      {{"3/7", "--type", "1", "--type", "2"}, "--type"},
      {{"3/7", "--type", "3"}, "--type"},
      {{"3/7", "--parity", "prime"}, "--parity"},
      {{"3/7", "--format", "xml"}, "--format"},
      {{"3/7", "--count", "--list"}, "--count"},
      {{"3/7", "--allow-one", "--exclude-one"}, "--exclude-one"},
      {{"3/7", "--n", "3", "--n-min", "2"}, "--n"},
      {{"3/7", "--threads", "0"}, "--threads"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Batch(c.arguments);
    SCOPED_TRACE(c.named);
    // A usage error exits with 2, writes nothing to standard output and writes exactly one line to
    // standard error.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    // The first newline must be the last character, so the message is a single line ending in a
    // newline.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  }
  // Repeating an option with the same value is accepted, unlike two different --type values.
  EXPECT_EQ(Batch({"3/7", "--n", "3", "--n", "3", "--count"}).exitStatus, 0);  // the same value twice
}

// The batch program on a long listing, stopped by `signal` once its first
// solutions have come (its handlers are in place by then).
int StatusAfterSignal(int signal, std::string& output) {
  // The child's standard output goes into the pipe, and its standard error is left as it is;
  // _exit(127) ends a child whose exec failed.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    execl(EGYPTIAN_BATCH_BINARY, EGYPTIAN_BATCH_BINARY, "1", "--n", "9", "--exclude-one", "--format", "json",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its copy of the write end; otherwise the reads below would never see end of
  // file after the child exits.
  close(pipeEnds[1]);
  char buffer[4096];
  // This read blocks until the child has written something, so the signal comes only after its
  // first solutions.
  ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
  if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
  kill(child, signal);
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // An exit status is returned as is, a death by signal as the negated signal number, so the two
  // cannot be confused.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(BatchStatus, ZeroOneAndTheStopSignalsAfterTheSummary) {
  // Exit status 0 when solutions are found and 1 when there are none.
  EXPECT_EQ(Batch({"3/7", "--count"}).exitStatus, 0);
  EXPECT_EQ(Batch({"1/2", "--parity", "odd"}).exitStatus, 1);
  for (const int signal : {SIGINT, SIGTERM}) {
    std::string output;
    // After the signal the program still writes its summary, then exits with 128 plus the signal
    // number.
    EXPECT_EQ(StatusAfterSignal(signal, output), 128 + signal);
    // The summary comes last, after the solutions written before the stop.
    const Parsed parsed = ParseJson(output);
    EXPECT_EQ(parsed.summary["complete"], false);
    // The summary's count must equal the number of solution lines written before the stop.
    EXPECT_EQ(parsed.summary["count"], parsed.solutions.size());
  }
}

TEST(BatchStatus, AClosedPipeEndsTheListingAtOnceAndQuietly) {
  // 1 as 8 distinct unit fractions: 151 million solutions.
  const std::string command = std::string("'") + EGYPTIAN_BATCH_BINARY + "' 1 --n 8 --exclude-one 2>&1 | head -1";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Exactly one line, no error text naming the program, and an end within 10 seconds, far too
  // short for the whole listing.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_EQ(output.find("egyptian"), std::string::npos) << output;
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
