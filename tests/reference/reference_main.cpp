// The tests' second program: the program's dialogue and driver on the
// step-by-step search.
#include "calculation/calculation.h"
#include "program/command_line.h"
#include "program/main_loop.h"
#include "reference/reference_search.h"

int main(int argc, char** argv) {
  if (auto status = AnswerCommandLine(argc, argv)) return *status;
  UseSolutionSource(reference::MakeSource);
  RunProgram();
}
