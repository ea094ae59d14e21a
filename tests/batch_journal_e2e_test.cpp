// egyptian-batch's journal and its MPI ranks end to end: a count killed at
// random moments and started again from its journal, journals that are not
// the run's refused, and a job of 1 to 4 ranks printing the single process's
// output byte for byte.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/small_random.h"

namespace {

using Words = std::vector<std::string>;

// A count of a few seconds whose tree splits in some hundreds of pieces.
const Words kCount = {"1", "--n", "8", "--max-xn", "500", "--count", "--threads", "2"};

ProgramRun Batch(const Words& arguments, int seconds = 120) {
  return RunWithArguments(EGYPTIAN_BATCH_BINARY, arguments, seconds);
}

Words With(Words words, const Words& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/egyptian_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    // "pid (name) state ppid ...": the name may hold spaces, not ")" last.
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream rest(stat.substr(nameEnd + 1));
    char state = 0;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(pid);
  }
  closedir(proc);
  return children;
}

// The process is there and not a zombie (which a container's first process
// may never reap).
bool Alive(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] != 'Z';
}

// How a run is killed: the whole job at once, as a scheduler ends it (the
// launcher and each of its ranks, which mpirun puts in groups of their own),
// or a single rank, the launcher left to end the others.
enum class Kill { kJob, kOneRank };

// Starts the program (or mpirun with it) and kills it with SIGKILL after
// `milliseconds`, unless it ended before; returns once every process of the
// run is gone.
void RunAndKill(const char* binary, const Words& arguments, int milliseconds, Kill kill = Kill::kJob, int victim = 0) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  usleep(static_cast<useconds_t>(milliseconds) * 1000);
  std::vector<pid_t> ranks = ChildrenOf(child);
  if (kill == Kill::kOneRank && !ranks.empty()) {
    ::kill(ranks[static_cast<std::size_t>(victim) % ranks.size()], SIGKILL);
    // The launcher ends the job; a launcher that hangs fails the test below.
    for (int wait = 0; wait < 600 && waitpid(child, nullptr, WNOHANG) == 0; ++wait) usleep(50000);
    ranks = ChildrenOf(child);
  }
  ::kill(child, SIGKILL);
  for (const pid_t rank : ranks) ::kill(rank, SIGKILL);
  waitpid(child, nullptr, 0);
  // Orphaned ranks belong to init now: wait until they are gone.
  for (const pid_t rank : ranks) {
    while (Alive(rank)) usleep(10000);
  }
}

TEST(BatchJournal, KilledCountsAndListingsResumeToTheUninterruptedResult) {
  const std::regex seconds("\"seconds\":[0-9.e+-]+");
  const Words listing = {"1", "--n", "8", "--max-xn", "300", "--threads", "2"};  // 64037 solutions
  struct Case {
    Words arguments;
    int trials;
  };
  const std::vector<Case> cases = {{With(kCount, {"--format", "csv"}), 5},
                                   {With(listing, {"--format", "csv"}), 3},
                                   {With(listing, {"--format", "json"}), 2}};
  SmallRandom random(21);
  for (const Case& c : cases) {
    const ProgramRun whole = Batch(c.arguments);
    ASSERT_EQ(whole.exitStatus, 0) << whole.errors;
    const std::string expected = std::regex_replace(whole.output, seconds, "");
    const std::string journal = TempPath("killed.journal"), output = TempPath("killed.out");
    for (int trial = 0; trial < c.trials; ++trial) {
      std::remove(journal.c_str());
      std::remove(output.c_str());
      const Words run = With(c.arguments, {"--journal", journal, "--output", output});
      // Killed twice, at random moments of its first seconds, then let finish.
      RunAndKill(EGYPTIAN_BATCH_BINARY, run, random.Between(50, 1500));
      RunAndKill(EGYPTIAN_BATCH_BINARY, run, random.Between(50, 1500));
      const ProgramRun resumed = Batch(run);
      EXPECT_EQ(resumed.exitStatus, 0) << c.arguments[4] << " trial " << trial << ": " << resumed.errors;
      EXPECT_EQ(std::regex_replace(ReadFile(output), seconds, ""), expected) << c.arguments[4] << " trial " << trial;
      // Once finished, the journal alone gives the result: no piece is redone.
      const std::string finished = ReadFile(journal);
      const ProgramRun again = Batch(run);
      EXPECT_EQ(std::regex_replace(ReadFile(output), seconds, ""), expected);
      EXPECT_EQ(ReadFile(journal), finished);
    }
    std::remove(journal.c_str());
    std::remove(output.c_str());
  }
}

TEST(BatchJournal, ARecordCutByAKillIsDroppedAndRedone) {
  const Words problem = {"3/7", "--n", "6", "--count", "--format", "json"};
  const ProgramRun whole = Batch(problem);
  const std::string journal = TempPath("cut.journal");
  std::remove(journal.c_str());
  ASSERT_EQ(Batch(With(problem, {"--journal", journal})).exitStatus, 0);
  const std::string full = ReadFile(journal);
  // The last record, and a record in the middle, cut at several places.
  const std::size_t lastStart = full.rfind('\n', full.size() - 2) + 1;
  for (const std::size_t keep : {lastStart + 3, full.size() - 3, full.size() - 1}) {
    WriteFile(journal, full.substr(0, keep));
    const ProgramRun resumed = Batch(With(problem, {"--journal", journal}));
    EXPECT_EQ(resumed.exitStatus, 0) << resumed.errors;
    EXPECT_NE(resumed.errors.find("cut last record"), std::string::npos) << resumed.errors;
    const std::regex seconds("\"seconds\":[0-9.e+-]+");
    EXPECT_EQ(std::regex_replace(resumed.output, seconds, ""), std::regex_replace(whole.output, seconds, ""));
    EXPECT_EQ(ReadFile(journal), full) << "the record is made again, the same";
  }
  std::remove(journal.c_str());
}

TEST(BatchJournal, AJournalOfAnotherRunIsRefused) {
  const Words problem = {"3/7", "--n", "6", "--count"};
  const std::string journal = TempPath("foreign.journal");
  std::remove(journal.c_str());
  ASSERT_EQ(Batch(With(problem, {"--journal", journal})).exitStatus, 0);
  const std::string full = ReadFile(journal);
  const std::size_t middle = full.find("piece 6 50 ");
  ASSERT_NE(middle, std::string::npos);
  struct Case {
    const char* what;
    Words arguments;
    std::string journal;
  };
  const std::vector<Case> cases = {
      {"another fraction", {"3/11", "--n", "6", "--count"}, full},
      {"another bound", {"3/7", "--n", "6", "--count", "--max-xn", "100000"}, full},
      {"another type", {"3/7", "--n", "6", "--count", "--type", "1"}, full},
      {"a newer version", problem, std::regex_replace(full, std::regex("\nversion [^\n]*\n"), "\nversion 99.0.0\n")},
      {"a damaged record before the end", problem, full.substr(0, middle) + "piece 6 50 x" + full.substr(middle + 12)},
      {"not a journal", problem, "some text of mine\n"},
      {"another split of the tree", problem,
       std::regex_replace(full, std::regex("\npiece 6 0 [^ ]+ "), "\npiece 6 0 9,9 ")},
  };
  for (const Case& c : cases) {
    WriteFile(journal, c.journal);
    const ProgramRun run = Batch(With(c.arguments, {"--journal", journal}));
    EXPECT_EQ(run.exitStatus, 2) << c.what;
    EXPECT_EQ(run.output, "") << c.what;
    EXPECT_NE(run.errors.find(journal), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(ReadFile(journal), c.journal) << c.what << ": the journal is left as it was";
  }
  // A journal that another run holds (here the test itself).
  WriteFile(journal, full);
  const int held = open(journal.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ProgramRun second = Batch(With(problem, {"--journal", journal}));
  EXPECT_EQ(second.exitStatus, 2);
  EXPECT_NE(second.errors.find("in use by another run"), std::string::npos) << second.errors;
  close(held);
  EXPECT_EQ(ReadFile(journal), full);
  // A listing keeps one with its own output file; --first keeps none.
  EXPECT_EQ(Batch({"3/7", "--n", "6", "--journal", journal}).exitStatus, 2);
  EXPECT_EQ(Batch({"3/7", "--n", "6", "--first", "5", "--output", "x", "--journal", journal}).exitStatus, 2);
  std::remove(journal.c_str());
}

#ifdef EGYPTIAN_MPIRUN
// mpirun's words before the program: K ranks on this one machine.
Words MpiRun(int ranks, const Words& arguments) {
  Words words = {"-np", std::to_string(ranks), "--oversubscribe"};
  if (geteuid() == 0) words.push_back("--allow-run-as-root");
  words.push_back(EGYPTIAN_BATCH_BINARY);
  return With(words, arguments);
}

ProgramRun Mpi(int ranks, const Words& arguments) {
  return RunWithArguments(EGYPTIAN_MPIRUN, MpiRun(ranks, arguments), 300);
}

TEST(BatchMpi, CountsAndListingsOfAnyNumberOfRanksAreTheSingleProcesss) {
  const std::regex seconds("\"seconds\":[0-9.e+-]+");
  const std::vector<Words> problems = {
      {"3/7", "--n", "6", "--count", "--threads", "1"},
      {"1", "--n", "7", "--max-xn", "2000", "--count", "--threads", "1"},
      {"5/121", "--count", "--threads", "1"},                  // no solution at the first n's
      {"1", "--n", "7", "--max-xn", "200", "--threads", "1"},  // 3902 solutions
      {"4/13", "--max-xn", "5000", "--list", "--threads", "1"},
      {"3/7", "--n", "6", "--first", "1000", "--threads", "1"},
      {"2/3", "--type", "1", "--n-min", "2", "--threads", "1"},  // a single solution
  };
  for (const Words& problem : problems) {
    for (const char* format : {"text", "csv", "json"}) {
      const Words arguments = With(problem, {"--format", format});
      const ProgramRun single = Batch(arguments);
      for (int ranks = 1; ranks <= 4; ++ranks) {
        const ProgramRun run = Mpi(ranks, arguments);
        EXPECT_EQ(run.exitStatus, single.exitStatus) << problem[0] << " " << ranks << ": " << run.errors;
        EXPECT_EQ(std::regex_replace(run.output, seconds, ""), std::regex_replace(single.output, seconds, ""))
            << problem[0] << " " << format << ", " << ranks << " ranks";
      }
    }
  }
}

// The "# name value" lines of a text output, the figures as numbers.
std::map<std::string, double> Figures(const std::string& output) {
  std::map<std::string, double> figures;
  std::istringstream lines(output);
  std::string hash, name, value;
  while (lines >> hash >> name >> value) figures[name] = std::strtod(value.c_str(), nullptr);
  return figures;
}

// The estimate's probes shared among the ranks: an exact count is the single
// process's (its time aside); a probed tree's figures come from other seeds,
// but with about as many probes in all and a range that holds them and the
// count.
TEST(BatchMpi, EstimatesShareTheirProbesAmongTheRanks) {
  const std::regex times("# core_seconds.*\n");
  const Words exact = {"1", "--n", "7", "--estimate"};
  // 4/5 as 7 distinct unit fractions: 16737142 solutions, probed.
  const Words probed = {"4/5", "--n", "7", "--estimate"};
  const std::string single = Batch(exact).output;
  ASSERT_NE(single.find("# exact true\n"), std::string::npos);
  const struct {
    int ranks;
    Words probes;
  } cases[] = {{2, {"--probes", "20001"}}, {3, {}}};
  for (const int ranks : {2, 3}) {
    EXPECT_EQ(std::regex_replace(Mpi(ranks, exact).output, times, ""), std::regex_replace(single, times, ""));
  }
  for (const auto& c : cases) {
    const Words arguments = With(probed, c.probes);
    const std::map<std::string, double> alone = Figures(Batch(arguments).output);
    const ProgramRun run = Mpi(c.ranks, arguments);
    SCOPED_TRACE(std::to_string(c.ranks) + " ranks: " + run.output + run.errors);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("# exact false\n"), std::string::npos);
    std::map<std::string, double> shared = Figures(run.output);
    // Each share's parts take a few probes at least, beside those shared out.
    EXPECT_NEAR(shared["probes"], alone.at("probes"), 0.1 * alone.at("probes"));
    for (const std::string name : {"nodes", "solutions", "core_seconds"}) {
      EXPECT_TRUE(std::isfinite(shared[name + "_high"])) << name;
      EXPECT_GT(shared[name], 0.0) << name;
      EXPECT_LE(shared[name + "_low"], shared[name]) << name;
      EXPECT_GE(shared[name + "_high"], shared[name]) << name;
    }
    EXPECT_LE(shared["solutions_low"], 16737142.0);
    EXPECT_GE(shared["solutions_high"], 16737142.0);
  }
}

TEST(BatchMpi, AKilledJobResumesFromItsJournal) {
  const Words listing = {"1", "--n", "8", "--max-xn", "300", "--threads", "1", "--format", "csv"};
  SmallRandom random(9);
  for (const Words& arguments : {kCount, listing}) {
    const ProgramRun whole = Batch(arguments);
    // The whole job killed, then a single rank (rank 0 or another).
    for (const Kill kill : {Kill::kJob, Kill::kOneRank}) {
      const std::string journal = TempPath("mpi.journal"), output = TempPath("mpi.out");
      std::remove(journal.c_str());
      std::remove(output.c_str());
      const Words run = With(arguments, {"--journal", journal, "--output", output});
      RunAndKill(EGYPTIAN_MPIRUN, MpiRun(3, run), random.Between(500, 3000), kill, random.Between(0, 2));
      const ProgramRun resumed = Mpi(2, run);
      EXPECT_EQ(resumed.exitStatus, 0) << resumed.errors;
      EXPECT_EQ(ReadFile(output), whole.output) << arguments[4] << (kill == Kill::kJob ? " job" : " rank") << " killed";
      std::remove(journal.c_str());
      std::remove(output.c_str());
    }
  }
}
#endif

}  // namespace
