#include <cstdint>
#include <sstream>
#include <string>

#include "calculation/calculation.h"
#include "dialogue/answer_reader.h"
#include "dialogue/catalog.h"
#include "dialogue/console.h"
#include "report/report.h"
#include "search/zz_words.h"

namespace {

// The paging answer's magnitude as a count, saturated far beyond any count
// of solutions, so that the counters are compared in 64 bits whatever the
// width of NTL's long.
constexpr std::int64_t kNeverReached = std::int64_t{1} << 62;

// pageSize's sign and magnitude, kept beside it: RecordSolution reads them
// for every solution, and pageSize changes only at the paging prompt (and is 1
// when a calculation starts).
long pageSign = 1;
std::int64_t pageLimit = 1;

// The extremes of the n being recorded, in words while they fit (the state's
// fields are then stale until FinishRecording), and whether the every-K copy
// is due.
struct Extremes {
  u128 largest = 0, smallest = 0;
  bool largestInWords = true, smallestInWords = true;
  bool recorded = false;
  bool copyPending = false;
};

Extremes extremes;
NTL::ZZ scratch;

// x[1..prefixLength] as printed, each followed by "\t \t": made once a prefix.
struct PrefixText {
  std::string text;
  std::uint64_t stamp = ~std::uint64_t{0};
};

PrefixText prefixText;

const NTL::ZZ& AsZZ(const ValueRef& value) {
  if (!value.isWord) return *value.big;
  SetZZ(scratch, value.word);
  return scratch;
}

void KeepExtremes(const SolutionView& view, bool first) {
  CalculationState& s = state;
  Extremes& e = extremes;
  e.recorded = true;
  const ValueRef last = view.LargestLast();
  if (e.largestInWords && last.isWord) {
    if (e.largest <= last.word) e.largest = last.word;
  } else {
    if (e.largestInWords) SetZZ(s.largestLast, e.largest);
    e.largestInWords = false;
    const NTL::ZZ& value = AsZZ(last);
    if (s.largestLast <= value) s.largestLast = value;
  }
  const ValueRef firstValue = view.First();
  if (e.smallestInWords && firstValue.isWord) {
    if (first || e.smallest >= firstValue.word) e.smallest = firstValue.word;
  } else {
    if (e.smallestInWords) SetZZ(s.smallestFirst, e.smallest);
    e.smallestInWords = false;
    const NTL::ZZ& value = AsZZ(firstValue);
    if (first || s.smallestFirst >= value) s.smallestFirst = value;
  }
}

// The decimal digits of `value` followed by "\t \t", from `out` on; returns the
// end.
char* AppendWord(u128 value, char* out) {
  char digits[kU128Digits];
  char* end = digits + sizeof digits;
  for (const char* digit = FormatDecimal(value, end); digit != end; ++digit) *out++ = *digit;
  *out++ = '\t';
  *out++ = ' ';
  *out++ = '\t';
  return out;
}

// x[1..n], each followed by "\t \t": the prefix's text made once, then the
// tail's words as one piece; big values, which are rare, one by one.
void PrintValues(const SolutionView& view) {
  if (prefixText.stamp != view.prefixStamp()) {
    std::ostringstream stream;
    for (int i = 1; i <= view.prefixLength(); ++i) stream << view.PrefixValue(i) << "\t \t";
    prefixText.text = stream.str();
    prefixText.stamp = view.prefixStamp();
  }
  WriteText(prefixText.text);
  char line[3 * (kU128Digits + 3)];
  char* cursor = line;
  for (int i = view.prefixLength() + 1; i <= view.n(); ++i) {
    const ValueRef value = view.Value(i);
    if (value.isWord && cursor + kU128Digits + 3 <= line + sizeof line) {
      cursor = AppendWord(value.word, cursor);
      continue;
    }
    WriteBytes(line, static_cast<std::size_t>(cursor - line));
    cursor = line;
    WriteNumber(AsZZ(value));
    WriteBytes("\t \t", 3);
  }
  WriteBytes(line, static_cast<std::size_t>(cursor - line));
}

void PrintHeader() {
  const CalculationState& s = state;
  WriteText(Message(MsgAtLeast));
  WriteNumber(static_cast<long long>(s.unknownCount));
  WriteText(Message(MsgUnitFractions));
  WriteText(Message(s.equationType == 2 ? MsgDifferent : MsgMayBeEqual));
  if (s.excludeOne == 1) WriteText(Message(MsgOneForbidden));
  EndLine();
  WriteText(Message(MsgTableHeader));
}

}  // namespace

std::int64_t PagingCount(const NTL::ZZ& value) {
  if (NTL::NumBits(value) > 62) return kNeverReached;
  const std::int64_t count = ToI64(value);
  return count < 0 ? -count : count;
}

void PrintSolutionLine(long long number, const char* separator, const NTL::Vec<NTL::ZZ>& values) {
  WriteBytes("\t \t \t ", 6);
  WriteNumber(number);
  WriteText(separator);
  for (int i = 1; i <= state.unknownCount; ++i) {
    WriteNumber(values[i]);
    WriteBytes("\t \t", 3);
  }
}

namespace {

// pageSign and pageLimit from pageSize when a calculation's first solution comes.
void TakePagingAnswer() {
  const CalculationState& s = state;
  if (s.solutionCount != 0) return;
  pageSign = NTL::sign(s.pageSize);
  pageLimit = PagingCount(s.pageSize);
}

// The line of the solution numbered `number`; in the every-K mode a blank line follows.
void PrintNumberedLine(std::int64_t number, const SolutionView& view, bool everyK) {
  WriteBytes("\t \t \t ", 6);
  WriteNumber(static_cast<long long>(number));
  WriteText("  :      ");
  PrintValues(view);
  EndLine();
  if (everyK) EndLine();
}

// One solution.
void RecordOne(const SolutionView& view) {
  CalculationState& s = state;
  const bool everyK = pageSign < 0 && pageLimit != 1;

  s.solutionCount += 1;
  if (pageSign > 0) s.pageCounter += 1;
  if (everyK) {
    s.strideCounter += 1;
    if (s.strideCounter == pageLimit) s.strideCounter = 0;
  }
  if (s.solutionCount == 1) PrintHeader();

  if (pageSign >= 0 || (everyK && s.strideCounter == 1)) PrintNumberedLine(s.solutionCount, view, everyK);

  KeepExtremes(view, s.solutionCount == 1);

  if (pageSign > 0 && s.pageCounter == pageLimit) {
    SetPrompt(Message(MsgPagePrompt));
    ReadAnswer(AnswerSigned, promptBuffer, "-1");  // Ctrl-C stops the listing as -1 does
    s.pageSize = inputValue;
    pageSign = NTL::sign(s.pageSize);
    pageLimit = PagingCount(s.pageSize);
    EndLine();
    EndLine();
    s.pageCounter = 0;
  }

  if (pageSign < 0 && pageLimit != 1) extremes.copyPending = true;
}

// A run of `count` solutions, in the every-K mode only (pageSize < 0 and not
// -1, where no prompt can come): only the solutions whose lines are printed,
// and the last one, are selected.
void RecordRun(SolutionSource& source, std::int64_t count) {
  CalculationState& s = state;
  const SolutionView& view = source.Current();
  // The printed solutions are those after which strideCounter is 1: the
  // index-th of the group for index = 1 - strideCounter modulo K.
  std::int64_t index = s.strideCounter == 0 ? 1 : pageLimit - s.strideCounter + 1;
  for (; index <= count; index += pageLimit) {
    if (s.solutionCount + index == 1) PrintHeader();
    source.SelectInRun(index);
    PrintNumberedLine(s.solutionCount + index, view, true);
  }
  source.SelectInRun(count);
  const bool first = s.solutionCount == 0;
  s.solutionCount += count;
  s.strideCounter = (s.strideCounter + count) % pageLimit;
  KeepExtremes(view, first);
  extremes.copyPending = true;
}

}  // namespace

void StartRecording() {
  const CalculationState& s = state;
  Extremes& e = extremes;
  e.recorded = false;
  e.copyPending = false;
  e.largestInWords = FitsU128(s.largestLast);
  e.largest = e.largestInWords ? ToU128(s.largestLast) : 0;
  e.smallestInWords = FitsU128(s.smallestFirst);
  e.smallest = e.smallestInWords ? ToU128(s.smallestFirst) : 0;
  prefixText.stamp = ~std::uint64_t{0};
}

void RecordSolution(SolutionSource& source) {
  TakePagingAnswer();
  const std::int64_t count = source.Current().count();
  if (count == 1) {
    RecordOne(source.Current());
  } else {
    RecordRun(source, count);
  }
}

void FinishRecording(const SolutionView& last) {
  CalculationState& s = state;
  const Extremes& e = extremes;
  if (!e.recorded) return;
  if (e.largestInWords) SetZZ(s.largestLast, e.largest);
  if (e.smallestInWords) SetZZ(s.smallestFirst, e.smallest);
  if (e.copyPending) last.CopyTo(s.savedSolution);
}
