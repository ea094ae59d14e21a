/*
 * Runs the whole dialogue: it sets up output and the terminal, asks the language and fills the
 * catalogue with it, optionally prints the explanations, then runs calculations until the
 * ask-again answer is 0. The catalogue must be filled before any Message call, because its slots
 * print nothing until then. Each answer arrives in the shared global choice, copied out right
 * after its ReadAnswer.
 */
#include "dialogue/main_loop.h"

#include <cstdlib>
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

// At a terminal: the time of the calculation on standard error, after all its
// output, and what it had counted when a Ctrl-C stopped it.
void ReportCalculationEnd() {
  if (!StatusLineEnabled()) return;
  FlushOutput();
  EndStatusLine(StopRequested());
}

}  // namespace

void RunProgram() {
  PrepareOutput();
  PrepareTerminal();
  SetConsoleOutputCP(kUtf8CodePage);

  SetPrompt(kLanguageMenu);
  // AnswerLanguage accepts only 1 to 7, so FillCatalog always receives a language it knows.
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
    // The enum slots MsgExplain01 to MsgExplain22 are consecutive, so this prints all 22 texts in
    // order.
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
  // The console's own buffer is not written by std::exit, so it is flushed here first.
  FlushOutput();
  std::exit(1);
}
