#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// A time a server is held to while hosts attack it, on a machine that may be loaded by others:
// the bound is the idle figure, or a multiple of what the same request took before the attack
// in the same run when the machine is slower than that, or of what a request the attack cannot
// hold up by the rule under test (a round trip of a client already let in) takes meanwhile. A case that comes in late is tried again
// (the machine may have stalled), as is one that did not finish while the server was slow for
// the others too (a connect given up on a machine too slow for it), and counts as late only when
// each try was: load alone never fails a test, and a server that keeps newcomers out fails it.
class BaselineBound {
 public:
  using Ms = std::chrono::milliseconds;
  // A try that did not finish within Limit() reports a negative time.
  using Try = std::function<long long()>;

  BaselineBound(Ms idle, int factor, int tries = 4) : idle_(idle), factor_(factor), tries_(tries) {}

  // The slowest of the tries before the attack stands as the baseline.
  void Measure(const Try& once, int times = 3) {
    for (int i = 0; i < times; ++i) {
      const long long took = once();
      if (took >= 0) baseline_ = std::max(baseline_, took);
    }
  }
  // What the unhindered request takes now, during the attack; one that did not finish tells
  // nothing (the fault may hold it up too) and leaves the figure as it was.
  void During(long long took) {
    if (took >= 0) during_ = took;
  }
  long long Baseline() const { return baseline_; }
  long long Bound() const { return std::max<long long>(idle_.count(), factor_ * std::max(baseline_, during_)); }
  bool Late(long long took) const { return took < 0 || took >= Bound(); }
  // How long a try may take before it is given up.
  Ms Limit() const { return Ms(std::clamp<long long>(5 * Bound(), 5000, 15000)); }

  // The first time within the bound, or the last try's when each was late; `before` runs before
  // each try (to measure what the attack costs the others just then).
  long long Held(const Try& once, const std::function<void()>& before = {}) {
    long long took = -1;
    for (int i = 0; i < tries_; ++i) {
      if (before) before();
      took = once();
      if (!Late(took)) return took;
      // Not let in at all while the server answered the others promptly: kept out, not slow.
      if (took < 0 && factor_ * during_ < idle_.count()) return took;
      std::fprintf(stderr, "late: %lld ms against a bound of %lld ms; tried again\n", took, Bound());
    }
    return took;
  }
  std::string Shown() const {
    return "bound " + std::to_string(Bound()) + " ms (baseline " + std::to_string(baseline_) + " ms, " + std::to_string(during_) +
           " ms during)";
  }

 private:
  Ms idle_;
  int factor_;
  int tries_;
  long long baseline_ = 0;
  long long during_ = 0;
};

}  // namespace testing_support
