// The command line end to end: --version and --help (or -h) answer and exit with
// status 0 without reading standard input; any other argument leaves the
// dialogue exactly as it is without arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/transcript.h"

using namespace transcript;

namespace {

// The standard input of every run by default; --version and --help must leave it unread, and the
// plain run's answer to it is the reference for other arguments.
const std::string kThreeSevenths = Script({"2", "0", "3", "7", "0", "0", "0"});

ProgramRun RunWith(const std::vector<std::string>& arguments, const std::string& input = kThreeSevenths) {
  RunOptions options;
  options.arguments = arguments;
  return RunProgram(input, options);
}

// Comparing at most start.size() characters from position 0 gives false when text is shorter than
// start.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

TEST(CommandLine, VersionNamesTheProgramAndTheLibraries) {
  // The first of --version and --help decides, wherever it stands.
  const std::vector<std::vector<std::string>> commandLines = {
      {"--version"}, {"foo", "--version"}, {"--version", "--help"}};
  for (const auto& arguments : commandLines) {
    ProgramRun run = RunWith(arguments);
    // EGYPTIAN_VERSION joins the literals, so the output must open with the program line and then
    // the NTL line.
    EXPECT_TRUE(StartsWith(run.output, "egyptian " EGYPTIAN_VERSION "\nNTL ")) << run.output;
    EXPECT_NE(run.output.find("\nGMP "), std::string::npos) << run.output;
#ifdef EGYPTIAN_HAVE_FLINT
    // The FLINT line is checked only in builds that define EGYPTIAN_HAVE_FLINT.
    EXPECT_NE(run.output.find("\nFLINT "), std::string::npos) << run.output;
#endif
    EXPECT_EQ(run.output.back(), '\n');
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(CommandLine, HelpSaysWhatTheProgramDoesAndWhereTheManualIs) {
  for (const char* argument : {"--help", "-h"}) {
    ProgramRun run = RunWith({argument});
    EXPECT_TRUE(StartsWith(run.output, "Usage: egyptian [-h | --help | --version]\n")) << run.output;
    for (const char* part : {"Egyptian-fraction expansions of minimal length", "standard input", "man egyptian\n"})
      EXPECT_NE(run.output.find(part), std::string::npos) << argument << ": " << part;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(CommandLine, ATextThatCannotBeWrittenIsAFailure) {
  for (const char* argument : {"--version", "--help", "-h"}) {
    RunOptions options;
    options.arguments = {argument};
    // With standard output closed the version or help text cannot be written, so status 1 replaces
    // the usual 0.
    options.outputClosed = true;
    EXPECT_EQ(RunProgram(kThreeSevenths, options).exitStatus, 1) << argument;
  }
}

TEST(CommandLine, OtherArgumentsChangeNothing) {
  ProgramRun plain = RunWith({});
  // These ASSERTs stop the test if the reference run differs: menu first, six solutions, status 1.
  ASSERT_TRUE(StartsWith(plain.output, kMenu));
  ASSERT_NE(plain.output.find(" admits 6 solution(s)."), std::string::npos);
  ASSERT_EQ(plain.exitStatus, 1);
  // Near misses of the recognised options (case, -v, =value, trailing space, empty, --) and plain
  // words must all be ignored.
  const std::vector<std::vector<std::string>> commandLines = {
      {"foo"}, {"-H"}, {"-v"}, {"--Version"}, {"--version=1"}, {"--help "}, {""}, {"--"}, {"foo", "bar"}};
  for (const auto& arguments : commandLines) {
    ProgramRun run = RunWith(arguments);
    // Each command line has at least one element, so arguments[0] names the failing case.
    EXPECT_EQ(run.output, plain.output) << arguments[0];
    EXPECT_EQ(run.errors, "") << arguments[0];
    EXPECT_EQ(run.exitStatus, 1) << arguments[0];
  }
}

}  // namespace
