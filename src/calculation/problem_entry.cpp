// Problem entry: P, Q, the optional constraints and the range of n.
#include <climits>

#include "calculation/calculation.h"
#include "calculation/problem_analysis.h"
#include "dialogue/answer_reader.h"
#include "dialogue/catalog.h"
#include "dialogue/console.h"

// The one calculation state that the entry below fills and reads, field by field.
CalculationState state;

namespace {

using NTL::ZZ;

// The message is copied into promptBuffer, and the reader puts the accepted answer into the shared
// globals `choice` or `inputValue`.
void Ask(int kind, MessageId prompt) {
  SetPrompt(Message(prompt));
  ReadAnswer(kind, promptBuffer);
}

void AskNatural(MessageId prompt, ZZ& target) {
  Ask(AnswerNatural, prompt);
  target = inputValue;
}

// A lower and an upper bound, 0 meaning none; both are asked again, after
// `refusal`, until the lower one is below the upper one.
void AskBoundPair(MessageId lowPrompt, ZZ& low, MessageId highPrompt, ZZ& high, MessageId refusal) {
  CalculationState& s = state;
  s.boundsRetry = 1;
  while (s.boundsRetry == 1) {
    AskNatural(lowPrompt, low);
    AskNatural(highPrompt, high);
    s.boundsRetry = 0;
    // A pair is refused only when both bounds are given; e.g. 5 and 5 is asked again, while 5 and
    // 0 stands, 0 meaning no upper bound.
    if (!NTL::IsZero(low) && !NTL::IsZero(high) && low >= high) {
      WriteText(Message(refusal));
      s.boundsRetry = 1;
    }
  }
}

// Defaults match those of ProblemConstraints: type 2, any parity, step 1, N of 1.
void ResetState() {
  CalculationState& s = state;
  s.solutionCount = 0;
  s.strideCounter = 0;
  s.pageCounter = 0;
  s.unknownCount = 0;
  s.parity = 0;
  s.excludeOne = 0;
  s.level = 0;
  s.constraintsOn = 0;
  s.step = 1;
  s.boundsRetry = 1;
  s.equationType = 2;
  s.nLow = 0;
  s.maxLast = 0;
  s.nLowFromFirst = 0;
  s.maxLastEntered = 0;
  s.nHigh = 0;
  s.nLowEntered = 0;
  s.nHighEntered = 0;
  s.nHighFromLast = 0;
  s.minFirstEntered = 0;
  s.minFirst = 1;
}

}  // namespace

ProblemConstraints InForce() {
  const CalculationState& s = state;
  ProblemConstraints problem;
  problem.p = s.p;
  problem.q = s.q;
  problem.type = s.equationType;
  problem.parity = s.parity;
  problem.step = s.step;
  problem.minFirst = s.minFirst;
  problem.maxLast = s.maxLast;
  problem.maxLastEntered = s.maxLastEntered;
  return problem;
}

namespace {

// The constraint dialogue; false when it ended the calculation.
bool EnterConstraints() {
  CalculationState& s = state;
  Ask(AnswerOneTwo, MsgAskType);
  s.equationType = choice;
  Ask(AnswerZeroToTwo, MsgAskParity);
  s.parity = choice;
  // Odd unknowns have an odd product, hence an odd denominator.
  ProblemConstraints problem = InForce();
  if (OddUnknownsImpossible(problem)) {
    WriteText(Message(MsgNoSolution));
    return false;
  }
  // Values of one parity lie two apart.
  if (s.parity == 1 || s.parity == 2) s.step = 2;

  AskBoundPair(MsgAskMinFirst, s.minFirst, MsgAskMaxLast, s.maxLast, MsgBoundOrderX);
  s.minFirstEntered = s.minFirst;
  // Bounds move inwards to the parity, e.g. odd with N 4 and M 10 gives N 5 and M 9.
  SetBoundsInForce(s.minFirstEntered, s.maxLast, problem);
  s.minFirst = problem.minFirst;
  s.maxLastEntered = problem.maxLastEntered;
  s.maxLast = problem.maxLast;

  AskBoundPair(MsgAskMinCount, s.nLowEntered, MsgAskMaxCount, s.nHigh, MsgBoundOrderN);
  s.nHighEntered = s.nHigh;
  LengthRange range;
  const bool compatible = DeriveLengthRange(problem, s.nLowEntered, s.nHighEntered, range);
  s.nHighFromLast = range.nHighFromLast;
  s.nLowFromFirst = range.nLowFromFirst;
  s.nLow = range.nLow;
  s.nHigh = range.nHigh;
  if (!compatible) {
    WriteText(Message(MsgIncompatible));
    return false;
  }
  // p and minFirst are at least 1, so nLow is at least 1 and, by DeriveLengthRange, at most
  // kMaxUnknowns. Both are stored one below the first n to try, e.g. nLow 3 leaves 2.
  s.unknownCount = NTL::conv<int>(s.nLow);
  if (s.unknownCount != 0) {
    s.unknownCount -= 1;
    s.nLow -= 1;
  }
  return true;
}

}  // namespace

bool EnterProblem() {
  CalculationState& s = state;
  ResetState();

  // Zero is refused for P and Q, since Q divides and P/Q must be positive. It is allowed again for
  // the bounds, where 0 means none.
  rejectZero = 1;
  AskNatural(MsgAskP, s.pEntered);
  AskNatural(MsgAskQ, s.qEntered);
  rejectZero = 0;

  // Lowest terms, e.g. 6/4 becomes 3/2.
  s.gcdValue = NTL::GCD(s.pEntered, s.qEntered);
  s.p = s.pEntered / s.gcdValue;
  s.q = s.qEntered / s.gcdValue;

  Ask(AnswerZeroOne, MsgAskConstraints);
  s.constraintsOn = choice;
  if (s.constraintsOn == 1 && !EnterConstraints()) return false;

  // With P/Q below 1, the term 1/1 alone would exceed it, so the question arises only from 1
  // upwards. Then N becomes 2.
  if (s.constraintsOn == 0 && s.p >= s.q) {
    Ask(AnswerZeroOne, MsgAskExcludeOne);
    s.excludeOne = choice;
    if (s.excludeOne == 1) s.minFirst = 2;
  }
  s.pageSize = 1;
  return true;
}

int RunCalculation() {
  if (EnterProblem()) RunDriver();
  return 0;
}
