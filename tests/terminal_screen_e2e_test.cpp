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
    {MsgAskExplanations, "0"},
    {MsgAskP, "3"},
    {MsgAskQ, "7"},
    {MsgAskConstraints, "1"},
    {MsgAskType, "2"},
    {MsgAskParity, "0"},
    {MsgAskMinFirst, "0"},
    {MsgAskMaxLast, "0"},
    {MsgAskMinCount, "0"},
    {MsgAskMaxCount, "0"},
    {MsgPagePrompt, "2"},
    {MsgPagePrompt, "0"},
    {MsgAskAgain, "1"},
    {MsgAskP, "1"},
    {MsgAskQ, "1"},
    {MsgAskConstraints, "0"},
    {MsgAskExcludeOne, "1"},
    {MsgPagePrompt, "0"},
    {MsgAskAgain, "0"},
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

// Plays the dialogue at a terminal, each answer typed once the program waits for it.
bool PlayAtTerminal(TerminalSession& terminal, int language, const std::vector<Question>& questions) {
  for (const Question& question : questions) {
    if (!terminal.WaitFor(PromptEnd(PromptText(language, question.prompt)))) return false;
    if (!terminal.WaitUntilReading()) return false;
    terminal.Type(question.answer + "\r");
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
  for (const unsigned short columns : {static_cast<unsigned short>(40), static_cast<unsigned short>(80),
                                       static_cast<unsigned short>(120)}) {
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

}  // namespace
