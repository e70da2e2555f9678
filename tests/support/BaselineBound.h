#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// A time a server is held to while hosts attack it, on a machine that may be loaded by others:
// the bound is the idle figure, or a multiple of what the same request took before the attack
// in the same run when the machine is slower than that. A case that comes in late is tried again
// (the machine may have stalled), and counts as late only when each try was; one that did not
// finish at all within Limit() is kept out, not slow, and is not tried again. Load alone never
// fails a test, and a server that keeps newcomers out fails it.
class BaselineBound {
 public:
  using Ms = std::chrono::milliseconds;
  // A try that did not finish within Limit() reports a negative time.
  using Try = std::function<long long()>;

  BaselineBound(Ms idle, int factor, int tries = 3) : idle_(idle), factor_(factor), tries_(tries) {}

  // The slowest of the tries before the attack stands as the baseline.
  void Measure(const Try& once, int times = 3) {
    for (int i = 0; i < times; ++i) {
      const long long took = once();
      if (took >= 0) baseline_ = std::max(baseline_, took);
    }
  }
  long long Baseline() const { return baseline_; }
  long long Bound() const { return std::max<long long>(idle_.count(), factor_ * baseline_); }
  bool Late(long long took) const { return took < 0 || took >= Bound(); }
  // How long a try may take before it is taken as kept out.
  Ms Limit() const { return Ms(std::max<long long>(5000, 5 * Bound())); }

  // The first time within the bound, or the last try's when each was late.
  long long Held(const Try& once) const {
    long long took = -1;
    for (int i = 0; i < tries_; ++i) {
      took = once();
      if (!Late(took) || took < 0) return took;
      std::fprintf(stderr, "late: %lld ms against a bound of %lld ms; tried again\n", took, Bound());
    }
    return took;
  }
  std::string Shown() const {
    return "bound " + std::to_string(Bound()) + " ms (baseline " + std::to_string(baseline_) + " ms)";
  }

 private:
  Ms idle_;
  int factor_;
  int tries_;
  long long baseline_ = 0;
};

}  // namespace testing_support
