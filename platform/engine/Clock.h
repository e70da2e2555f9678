/*
 * Gives time in seconds through one interface, with a clock moved by hand and a real one.
 */
#pragma once
#include <chrono>

namespace engine {

// Where the frame loop reads the time from.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds
};

class FakeClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

// Counts from its own creation on the steady clock, so changes to the system's date don't make it
// jump.
class SystemClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
