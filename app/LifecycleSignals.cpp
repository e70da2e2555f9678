/*
 * Carries terminal signals from their handlers to the game world. OnSignal sets process-wide
 * flags, and Deliver, polled by the frame loop, turns them into pause and resume notices around
 * the actual stop. A quit signal is only recorded, for the caller to read through quitSignal.
 */
#include "app/LifecycleSignals.h"

#include <csignal>

#include <signal.h>

#include "platform/engine/World.h"

namespace app {
namespace {

// A handler can interrupt any instruction, so it only writes flags of this type.
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_continue = 0;
volatile std::sig_atomic_t g_quit = 0;

constexpr int kSignals[] = {SIGTSTP, SIGCONT, SIGINT, SIGTERM};
struct sigaction g_previous[4];

extern "C" void OnSignal(int signal) {
  switch (signal) {
    case SIGTSTP: g_stop = 1; break;
    case SIGCONT: g_continue = 1; break;
    default: g_quit = signal; break;
  }
}

void Catch(int signal, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Reads of the keyboard go on after a signal; the frame loop polls the flags.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

void StopWithTheDefaultAction() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  // Put back after the continue, or the next SIGTSTP would stop the process with no pause notice.
  Catch(SIGTSTP, nullptr);
}

}  // namespace

LifecycleSignals::LifecycleSignals(std::function<void()> stopProcess)
    : stopProcess_(stopProcess ? std::move(stopProcess) : StopWithTheDefaultAction) {
  g_stop = 0;
  g_continue = 0;
  g_quit = 0;
  for (int i = 0; i < 4; ++i) Catch(kSignals[i], &g_previous[i]);
}

LifecycleSignals::~LifecycleSignals() {
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

void LifecycleSignals::Deliver(engine::World& world) {
  if (g_stop) {
    g_stop = 0;
    // A second stop before any continue still stops the process but sends no second pause notice.
    if (!paused_) {
      paused_ = true;
      world.ApplicationPause(true);
    }
    stopProcess_();
  }
  // Tested after the stop: with the default stop, SIGCONT has set this flag by the time
  // stopProcess_ returns, so the resume notice goes out in the same call.
  if (g_continue) {
    g_continue = 0;
    if (paused_) {
      paused_ = false;
      world.ApplicationPause(false);
    }
  }
}

int LifecycleSignals::quitSignal() const { return g_quit; }

}  // namespace app
