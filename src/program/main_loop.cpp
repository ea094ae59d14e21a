#include "program/main_loop.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "calculation/calculation.h"
#include "dialogue/answer_reader.h"
#include "dialogue/catalog.h"
#include "dialogue/console.h"
#include "dialogue/status_line.h"
#include "dialogue/terminal.h"

int language = 0;
int showExplanations = 0;
int newCalculation = 0;

const char* const kLanguageMenu =
    " \n \n \t Languages   :   French [1]  /  English [2]  /   Spanish [3] \n \n \t                 German [4]  /  "
    "Portuguese [5]  /   Chinese (Windows 11 only) [6] \n \n \t                 Italian [7] \n \n \n \t                 "
    "Your choice ? :    ";

namespace {

const std::string kHyphens(144, '-');

// A failure that nothing below could handle (an NTL error, memory exhausted,
// in the program's thread or in a search thread): what was printed goes out,
// the reason goes to standard error, and the program ends with status 1.
[[noreturn]] void EndOnFailure(const char* reason) {
  FlushOutput();
  RestoreTerminal();
  std::fprintf(stderr, "egyptian: error: %s\n", reason);
  std::exit(1);
}

// At a terminal: the time of the calculation on standard error, after all its
// output, and what it had counted when a Ctrl-C stopped it.
void ReportCalculationEnd() {
  if (!StatusLineEnabled()) return;
  FlushOutput();
  EndStatusLine(StopRequested());
}

void RunDialogue() {
  PrepareTerminal();
  SetConsoleOutputCP(kUtf8CodePage);

  SetPrompt(kLanguageMenu);
  ReadAnswer(AnswerLanguage, promptBuffer);
  language = choice;
  FillCatalog(language);

  WriteText(Message(MsgZoomHint));
  WriteText(Message(MsgTitle));

  showExplanations = 0;
  SetPrompt(Message(MsgAskExplanations));
  ReadAnswer(AnswerZeroOne, promptBuffer);
  showExplanations = choice;
  if (showExplanations == 1) {
    for (int id = MsgExplain01; id <= MsgExplain22; ++id) WriteText(Message(static_cast<MessageId>(id)));
    EndLine();
    WriteText(" \n " + kHyphens + " \n ");
  }

  newCalculation = 1;
  while (newCalculation == 1) {
    RunCalculation();
    ReportCalculationEnd();
    WriteText(kHyphens);
    EndLine();
    EndLine();
    SetPrompt(Message(MsgAskAgain));
    ReadAnswer(AnswerZeroOne, promptBuffer);
    newCalculation = choice;
  }
}

}  // namespace

void RunProgram() {
  PrepareOutput();
  try {
    RunDialogue();
  } catch (const std::exception& failure) {
    EndOnFailure(failure.what());
  } catch (...) {
    EndOnFailure("unknown failure");
  }
  FlushOutput();
  ExitProgram(1);
}
