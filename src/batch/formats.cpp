// The writers of the three formats; JSON is written by nlohmann-json.
#include "batch/formats.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>

namespace {

std::string Decimal(const NTL::ZZ& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Parity code 1 names odd and 2 even; any other value, including BatchSummary's default 0, prints
// as any.
const char* ParityName(int parity) { return parity == 1 ? "odd" : parity == 2 ? "even" : "any"; }

// A figure of the estimate: whole numbers up to 2^53 exactly, larger ones in
// the exponent form, so that a count of 10^30 nodes stays readable.
std::string Figure(double value) {
  char text[32];
  // 9007199254740992 is 2^53: below it, 123456789 prints as "123456789"; at or above it,
  // 1.23456e20 prints as "1.235e+20". Negative values also take the %.0f branch.
  if (value < 9007199254740992.0) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.4g", value);
  }
  return text;
}

std::string Seconds(double value) {
  char text[32];
  // Three significant digits: 0.012345 prints as "0.0123", 1234.5 as "1.23e+03".
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// The "# " lines of the text and csv formats.
class CommentedWriter : public ResultWriter {
 public:
  explicit CommentedWriter(char separator) : separator_(separator) {}

  void Solution(const std::vector<std::string>& values) override {
    // Only the csv form writes a header, before its first row, sized by the first solution: three
    // values give "x1,x2,x3".
    if (separator_ == ',' && !headerWritten_) WriteHeader(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out_.Append(&separator_, 1);
      out_.Write(values[i]);
    }
    out_.Append("\n", 1);
  }

  // A resumed listing follows rows already in the file, so marking the header as written stops it
  // being repeated.
  void AfterSolutions() override { headerWritten_ = true; }

  void Summary(const BatchSummary& s) override {
    // The text and csv summary omits p, q, type, parity, the first and last solutions and the
    // seconds, which the JSON summary carries.
    if (s.found) {
      Line("n", std::to_string(s.n));
      Line("count", std::to_string(s.count));
      Line("max_xn", Decimal(s.largestLast));
      Line("min_x1", Decimal(s.smallestFirst));
    } else {
      Line("n", "none");
      Line("count", "0");
      if (!s.reason.empty()) Line("reason", s.reason);
    }
    Line("complete", s.complete ? "true" : "false");
  }

  void Estimate(const TreeEstimate& e) override {
    Line("estimate_n", std::to_string(e.n));
    Range("nodes", e.nodes, Figure);
    Range("solutions", e.solutions, Figure);
    Range("core_seconds", e.coreSeconds, Seconds);
    Line("probes", std::to_string(e.probes));
    Line("exact", e.exact ? "true" : "false");
  }

 private:
  void WriteHeader(std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) out_.Write((i > 1 ? ",x" : "x") + std::to_string(i));
    out_.Append("\n", 1);
    headerWritten_ = true;
  }
  void Line(const char* name, const std::string& value) { out_.Write(std::string("# ") + name + " " + value + "\n"); }
  // One figure becomes three lines, NAME, NAME_low and NAME_high, each formatted by `format`, for
  // example "# nodes 1200" and "# nodes_low 900".
  void Range(const char* name, const Estimated& figure, std::string (*format)(double)) {
    Line(name, format(figure.value));
    Line((std::string(name) + "_low").c_str(), format(figure.low));
    Line((std::string(name) + "_high").c_str(), format(figure.high));
  }

  char separator_;
  bool headerWritten_ = false;
};

class JsonWriter : public ResultWriter {
 public:
  void Solution(const std::vector<std::string>& values) override { Object({{"x", values}}); }

  void Summary(const BatchSummary& s) override {
    // ordered_json keeps keys in insertion order, so every summary starts with p, q, type and
    // parity in that order.
    nlohmann::ordered_json summary = {
        {"p", Decimal(s.p)}, {"q", Decimal(s.q)}, {"type", s.type}, {"parity", ParityName(s.parity)}};
    if (s.found) {
      summary["n"] = s.n;
      summary["count"] = s.count;
      summary["max_xn"] = Decimal(s.largestLast);
      summary["min_x1"] = Decimal(s.smallestFirst);
      summary["first"] = s.first;
      summary["last"] = s.last;
    } else {
      // With no solution, n is JSON null and reason is written even when empty, whereas the
      // commented form leaves out an empty reason.
      summary["n"] = nullptr;
      summary["count"] = 0;
      summary["reason"] = s.reason;
    }
    summary["complete"] = s.complete;
    summary["seconds"] = s.seconds;
    Object({{"summary", summary}});
  }

  void Estimate(const TreeEstimate& e) override {
    // Unlike the commented form, the doubles go in raw, without Figure's or Seconds' rounding.
    Object({{"estimate",
             {{"n", e.n},
              {"nodes", e.nodes.value},
              {"nodes_low", e.nodes.low},
              {"nodes_high", e.nodes.high},
              {"solutions", e.solutions.value},
              {"solutions_low", e.solutions.low},
              {"solutions_high", e.solutions.high},
              {"core_seconds", e.coreSeconds.value},
              {"core_seconds_low", e.coreSeconds.low},
              {"core_seconds_high", e.coreSeconds.high},
              {"probes", e.probes},
              {"exact", e.exact}}}});
  }

 private:
  // dump() without an indent gives one line, so each object is one JSON Lines record.
  void Object(const nlohmann::ordered_json& object) { out_.Write(object.dump() + "\n"); }
};

}  // namespace

std::unique_ptr<ResultWriter> MakeResultWriter(OutputFormat format) {
  // Every other format gets the commented writer: csv with a comma between values, text with a
  // space.
  if (format == OutputFormat::kJson) return std::make_unique<JsonWriter>();
  return std::make_unique<CommentedWriter>(format == OutputFormat::kCsv ? ',' : ' ');
}
