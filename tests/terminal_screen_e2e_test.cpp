// What the person at the terminal sees, through a terminal emulator: every
// question of a whole dialogue intact at three widths in every language,
// Ctrl-Z and `fg` during a search and at a prompt, Ctrl-C at the paging
// question, and a status line that fits a window being resized.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/catalog.h"
#include "support/dialogue_steps.h"
#include "support/rendered_screen.h"
#include "support/run_program.h"
#include "support/terminal_session.h"
#include "support/transcript.h"

namespace {

constexpr unsigned short kTallScreen = 300;  // rows: a whole dialogue without scrolling

const std::string kSuspend = "\x1a";    // Ctrl-Z
const std::string kInterrupt = "\x03";  // Ctrl-C

// A question of the dialogue and the answer given to it.
struct Question {
  MessageId prompt;  // kMessageCount for the language menu
  std::string answer;
};

// Every question of the dialogue: 3/7 with every constraint asked and two
// pages, then 1/1 without constraints, where 1 may be excluded.
const std::vector<Question> kWholeDialogue = {
    {kMessageCount, ""},  // the language, filled in by the test
    {MsgAskExplanations, "0"}, {MsgAskP, "3"},        {MsgAskQ, "7"},        {MsgAskConstraints, "1"},
    {MsgAskType, "2"},         {MsgAskParity, "0"},   {MsgAskMinFirst, "0"}, {MsgAskMaxLast, "0"},
    {MsgAskMinCount, "0"},     {MsgAskMaxCount, "0"}, {MsgPagePrompt, "2"},  {MsgPagePrompt, "0"},
    {MsgAskAgain, "1"},        {MsgAskP, "1"},        {MsgAskQ, "1"},        {MsgAskConstraints, "0"},
    {MsgAskExcludeOne, "1"},   {MsgPagePrompt, "0"},  {MsgAskAgain, "0"},
};

std::string PromptText(int language, MessageId prompt) {
  return prompt == kMessageCount ? transcript::kMenu : transcript::Msg(language, prompt);
}

// The last character of a prompt that is not a blank: what shows that it is being asked.
std::string PromptEnd(const std::string& prompt) {
  std::size_t end = prompt.find_last_not_of(" \t");
  std::size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(prompt[start]) & 0xC0) == 0x80) --start;
  return prompt.substr(start, end - start + 1);
}

// Types `answer` and Enter once the program waits for it, and waits until the
// line is taken (the line editor's newline): what comes next on the screen is
// the program's answer to it, not a piece of the question redrawn.
bool TypeAnswer(TerminalSession& terminal, const std::string& answer) {
  if (!terminal.WaitUntilReading()) return false;
  terminal.SkipSeen();
  terminal.Type(answer + "\r");
  return terminal.WaitFor("\n");
}

// Plays the dialogue at a terminal, each answer typed once the program waits for it.
bool PlayAtTerminal(TerminalSession& terminal, int language, const std::vector<Question>& questions) {
  for (const Question& question : questions) {
    if (!terminal.WaitFor(PromptEnd(PromptText(language, question.prompt)))) return false;
    if (!TypeAnswer(terminal, question.answer)) return false;
  }
  return true;
}

// The characters that are not blanks, in order: where the rows wrap and
// whether a blank is a tab's or a space's does not matter, a character
// written over another or a stray one within a question does.
std::string Visible(const std::string& text) {
  std::string visible;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') visible += c;
  }
  return visible;
}

std::string Visible(const std::vector<std::string>& rows) {
  std::string visible;
  for (const std::string& row : rows) visible += Visible(row);
  return visible;
}

class QuestionsIntact : public ::testing::TestWithParam<int> {};

TEST_P(QuestionsIntact, AtEveryWidth) {
  const int language = GetParam();
  std::vector<Question> questions = kWholeDialogue;
  questions[0].answer = std::to_string(language);
  for (const unsigned short columns :
       {static_cast<unsigned short>(40), static_cast<unsigned short>(80), static_cast<unsigned short>(120)}) {
    SCOPED_TRACE("width " + std::to_string(columns));
    // Standard error on a pipe: the screen holds the dialogue alone.
    TerminalSession terminal({true, true, false}, "", {columns, kTallScreen, false});
    ASSERT_TRUE(PlayAtTerminal(terminal, language, questions));
    ASSERT_EQ(terminal.WaitForEnd(), 1);
    EXPECT_EQ(terminal.Errors(), "");
    const std::vector<std::string> rows = RenderedScreen(terminal);
    ASSERT_FALSE(rows.empty()) << "the terminal emulator did not run";
    // Each question whole, its answer after it, in the order asked.
    const std::string shown = Visible(rows);
    std::size_t from = 0;
    for (const Question& question : questions) {
      const std::string asked = Visible(PromptText(language, question.prompt)) + question.answer;
      const std::size_t at = shown.find(asked, from);
      ASSERT_NE(at, std::string::npos) << "not shown whole after position " << from << ": " << asked << "\n"
                                       << shown.substr(from);
      from = at + asked.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminal, QuestionsIntact, ::testing::Range(1, 8));

// Answers, each typed once its question waits for it.
bool Play(TerminalSession& terminal, const Steps& steps) {
  for (const Step& step : steps) {
    if (!terminal.WaitFor(step.prompt) || !TypeAnswer(terminal, step.answer)) return false;
  }
  return true;
}

// How the status line starts and ends a drawing, and how it is erased.
const std::string kDrawStart = "\x1b[?7l\r";
const std::string kDrawEnd = "\x1b[K\x1b[?7h";

// The texts of the drawings of the status line from `from` on.
std::vector<std::string> Drawings(const std::string& screen, std::size_t from = 0) {
  std::vector<std::string> drawings;
  for (std::size_t at = screen.find(kDrawStart, from); at != std::string::npos; at = screen.find(kDrawStart, at + 1)) {
    const std::size_t start = at + kDrawStart.size();
    const std::size_t end = screen.find(kDrawEnd, start);
    if (end == std::string::npos) break;
    drawings.push_back(screen.substr(start, end - start));
  }
  return drawings;
}

// Each field of a drawing whole: n, x1, the count, the time.
bool WholeFields(const std::string& drawing) {
  const std::regex field("n = [0-9]+|[0-9]+ %|x1 = [0-9][0-9 ]*|[0-9][0-9 ]* solutions|[0-9]+:[0-5][0-9]");
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = drawing.find("  ", start);
    if (!std::regex_match(drawing.substr(start, end - start), field)) return false;
    if (end == std::string::npos) return true;
    start = end + 2;
  }
}

// The elapsed seconds that a drawing shows.
int ShownSeconds(const std::string& drawing) {
  std::smatch time;
  if (!std::regex_search(drawing, time, std::regex("([0-9]+):([0-5][0-9])$"))) return -1;
  return std::stoi(time[1]) * 60 + std::stoi(time[2]);
}

TEST(Terminal, CtrlZAndFgDuringASearchAndAtAPrompt) {
  TerminalSession terminal({}, "", {80, kTallScreen, true});
  ASSERT_TRUE(Play(terminal, kOpening));
  ASSERT_TRUE(Play(terminal, kSilentSearch));
  ASSERT_TRUE(terminal.WaitFor(kDrawStart));  // searching, quiet for a second
  {
    SCOPED_TRACE("during the search");
    terminal.Type(kSuspend);
    ASSERT_TRUE(terminal.WaitUntilStopped());
    EXPECT_TRUE(terminal.ModesAsBefore()) << "the terminal was not given back";
    const std::size_t stoppedAt = terminal.Screen().size();
    const std::vector<std::string> before = Drawings(terminal.Screen());
    ASSERT_FALSE(before.empty());
    terminal.RestoreStartModes();  // as the shell does
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    terminal.SkipSeen();
    terminal.Signal(SIGCONT);
    // The search goes on, in the computing modes again, and its status line comes back.
    ASSERT_TRUE(terminal.WaitFor(kDrawEnd));
    ASSERT_TRUE(terminal.WaitFor(kDrawEnd));
    EXPECT_FALSE(terminal.ModesAsBefore()) << "the computing modes were not set again";
    const std::vector<std::string> after = Drawings(terminal.Screen(), stoppedAt);
    ASSERT_FALSE(after.empty());
    EXPECT_GE(ShownSeconds(after.back()), ShownSeconds(before.back())) << after.back();
    terminal.Type(kInterrupt);
    ASSERT_TRUE(terminal.WaitFor("stopped  n = "));  // what was counted, on standard error
    ASSERT_TRUE(terminal.WaitFor("New calculation?"));
    ASSERT_TRUE(terminal.WaitUntilReading());
    EXPECT_EQ(terminal.Screen().find("New calculation?", stoppedAt), terminal.Screen().rfind("New calculation?"))
        << "the question after the search was shown twice";
  }
  {
    SCOPED_TRACE("at a prompt, with an answer begun");
    ASSERT_TRUE(terminal.WaitUntilReading());
    terminal.Type("1");
    ASSERT_TRUE(terminal.WaitFor("[0] : 1"));  // taken: a Ctrl-Z typed with it would flush it
    terminal.Type(kSuspend);
    ASSERT_TRUE(terminal.WaitUntilStopped());
    EXPECT_TRUE(terminal.ModesAsBefore()) << "the terminal was not given back";
    terminal.RestoreStartModes();
    terminal.SkipSeen();
    terminal.Signal(SIGCONT);
    // The question again, with the answer as far as it was typed; Enter ends it.
    ASSERT_TRUE(terminal.WaitFor("New calculation?"));
    ASSERT_TRUE(TypeAnswer(terminal, ""));
  }
  ASSERT_TRUE(Play(terminal, kThreeSevenths));
  ASSERT_TRUE(terminal.WaitFor("admits 6 solution(s)"));
  ASSERT_TRUE(terminal.WaitFor("time 0:"));
  ASSERT_TRUE(Play(terminal, {{"New calculation?", "0"}}));
  EXPECT_EQ(terminal.WaitForEnd(), 1);
  EXPECT_TRUE(terminal.ModesAsBefore());
  const std::vector<std::string> rows = RenderedScreen(terminal);
  ASSERT_FALSE(rows.empty());
  // The question shown again holds the 1 typed before Ctrl-Z.
  bool shownAgain = false;
  for (const std::string& row : rows) {
    if (row.find("New calculation? Yes [1] / End [0] : 1") != std::string::npos) shownAgain = true;
  }
  EXPECT_TRUE(shownAgain);
}

TEST(Terminal, CtrlCAtThePagingQuestionStopsTheListing) {
  TerminalSession terminal;
  ASSERT_TRUE(Play(terminal, kOpening));
  ASSERT_TRUE(Play(terminal, {kThreeSevenths.begin(), kThreeSevenths.end() - 1}));
  ASSERT_TRUE(terminal.WaitFor("every K solutions]?"));
  ASSERT_TRUE(terminal.WaitUntilReading());
  terminal.Type(kInterrupt);
  ASSERT_TRUE(terminal.WaitFor("New calculation?"));
  EXPECT_EQ(terminal.Screen().find("solution(s)"), std::string::npos) << "a summary after Ctrl-C";
  EXPECT_EQ(terminal.Screen().find("2  :"), std::string::npos) << "the listing went on";
  // The program goes on: the next calculation, then the end.
  ASSERT_TRUE(TypeAnswer(terminal, "1"));
  ASSERT_TRUE(Play(terminal, kThreeSevenths));
  ASSERT_TRUE(terminal.WaitFor("admits 6 solution(s)"));
  ASSERT_TRUE(Play(terminal, {{"New calculation?", "0"}}));
  EXPECT_EQ(terminal.WaitForEnd(), 1);
  EXPECT_TRUE(terminal.ModesAsBefore());
}

TEST(Terminal, StatusLineFitsTheWindowAsItIsResized) {
  TerminalSession terminal;
  ASSERT_TRUE(Play(terminal, kOpening));
  ASSERT_TRUE(Play(terminal, kSilentSearch));
  ASSERT_TRUE(terminal.WaitFor(kDrawEnd));
  for (const unsigned short columns : {static_cast<unsigned short>(30), static_cast<unsigned short>(12),
                                       static_cast<unsigned short>(8), static_cast<unsigned short>(100)}) {
    terminal.Resize(columns, 24);
    terminal.SkipSeen();
    // Two drawings: the first may have been under way as the window changed.
    ASSERT_TRUE(terminal.WaitFor(kDrawEnd));
    ASSERT_TRUE(terminal.WaitFor(kDrawEnd));
  }
  terminal.Type(kInterrupt);
  ASSERT_TRUE(Play(terminal, {{"New calculation?", "0"}}));
  EXPECT_EQ(terminal.WaitForEnd(), 1);

  const std::vector<ScreenResize>& resizes = terminal.Resizes();
  for (std::size_t i = 0; i < resizes.size(); ++i) {
    SCOPED_TRACE("width " + std::to_string(resizes[i].columns));
    const std::size_t end = i + 1 < resizes.size() ? resizes[i + 1].offset : std::string::npos;
    const std::string stretch = terminal.Screen().substr(resizes[i].offset, end - resizes[i].offset);
    const std::vector<std::string> drawings = Drawings(stretch);
    ASSERT_GE(drawings.size(), 2u);
    for (std::size_t d = 1; d < drawings.size(); ++d) {
      EXPECT_LT(drawings[d].size(), resizes[i].columns) << drawings[d];
      EXPECT_TRUE(drawings[d].empty() || WholeFields(drawings[d])) << drawings[d];
    }
  }
  // Nothing of the line is left on the screen but the line that stays, with what was counted.
  const std::vector<std::string> rows = RenderedScreen(terminal);
  ASSERT_FALSE(rows.empty());
  int kept = 0;
  for (const std::string& row : rows) {
    if (row.find("solutions") == std::string::npos && row.find("n = ") == std::string::npos) continue;
    EXPECT_EQ(row.rfind("stopped  n = ", 0), 0u) << row;
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

}  // namespace
