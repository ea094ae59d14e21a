// The step-by-step search behind the driver's reading interface.
#include "reference/reference_search.h"

namespace reference {

ReferenceState search;

namespace {

class ReferenceSource final : public SolutionSource {
 public:
  explicit ReferenceSource(const SearchSetup& setup) {
    ReferenceState& s = search;
    s.unknownCount = setup.n;
    s.equationType = setup.type;
    s.parity = setup.parity;
    s.step = setup.step;
    s.p = setup.p;
    s.q = setup.q;
    s.minFirst = setup.minFirst;
    s.maxLast = setup.maxLast;
    const int n = setup.n;
    s.x.SetLength(n + 1);
    s.lowerBounds.SetLength(n + 1);
    for (int i = 0; i <= n; ++i) {
      s.x[i] = 0;
      s.lowerBounds[i] = 0;
    }
    s.sumNum = 0;
    s.sumDen = 1;
    s.level = 0;
    solution_.Start(n, setup.type, setup.step);
    s.recorded = &solution_;
  }

  // Moves until one records a solution, then lets the move end as it would.
  bool Next() override {
    ReferenceState& s = search;
    while (s.level >= 0) {
      s.recordedNow = false;
      if (s.equationType == 2) {
        StepType2();
      } else {
        StepType1();
      }
      if (s.recordedNow) {
        solution_.SetEndsSearch(s.level == -1);
        return true;
      }
    }
    return false;
  }

  const SolutionView& Current() const override { return solution_; }
  void SelectInRun(std::int64_t /*index*/) override {}  // every group is one solution
  void SendRuns(std::uint64_t /*limit*/) override {}
  void Stop() override { search.level = -1; }
  bool FirstUnknown(NTL::ZZ& /*value*/) const override { return false; }
  Hold Holdup() const override { return Hold::kNone; }

 private:
  CurrentSolution solution_;
};

}  // namespace

std::unique_ptr<SolutionSource> MakeSource(const SearchSetup& setup, const EngineOptions& /*options*/) {
  return std::make_unique<ReferenceSource>(setup);
}

}  // namespace reference
