// The menu's frames while every backend request takes long: the game signs in, downloads and
// uploads the balance changes made every few frames through the account store on its own worker
// thread, each request held for `range(0)` ms as a slow server would. The frame's time should
// stay that of a frame with no backend at all (the percentiles are reported as counters), and
// the requests still arrive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/gameservice/GameService.h"
#include "platform/gameservice/LocalGameService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/PlayfabManager.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/GameFixture.h"

namespace {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

void BM_MenuFrameWhileTheBackendIsSlow(benchmark::State& state) {
  const auto delay = std::chrono::milliseconds(state.range(0));
  testing_files::TempFolder folder;
  std::string error;
  std::shared_ptr<backend::BackendCore> core = backend::BackendCore::Open(folder.Path() / "backend.sqlite", error);
  if (!core) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto answered = std::make_shared<std::atomic<int>>(0);
  auto client = std::make_shared<backend::ServiceBackendClient>(
      [core, delay, answered](const std::string& operation, const std::string& ticket, const std::string& body) {
        std::this_thread::sleep_for(delay);
        backend::CoreReply reply = core->Handle(operation, ticket, body);
        ++*answered;
        return reply;
      },
      true);
  {
    testing_support::GameFixture game;
    backend::BackendClient::Install(client);
    struct Uninstall {
      ~Uninstall() {
        backend::BackendClient::Install(nullptr);
        gameservice::GameService::Install(nullptr);
      }
    } uninstall;
    // The menu signs in through the platform's game service, then the backend.
    auto platform = std::make_shared<gameservice::LocalGameService>();
    platform->authenticationSucceeds = true;
    platform->userId = "bench-player";
    platform->userName = "Bench";
    platform->userSecret = "0123456789abcdef0123456789abcdef";
    gameservice::GameService::Install(platform);
    prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    game.LoadMenu();
    // Past the loading screen, and signed in: the login's requests take their time too.
    game.RunFor(12);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (PlayfabManager::Instance && PlayfabManager::Instance->MyPlayfabID.empty() &&
           std::chrono::steady_clock::now() < limit) {
      game.RunFrame();
    }
    if (!PlayfabManager::Instance || PlayfabManager::Instance->MyPlayfabID.empty()) {
      state.SkipWithError("the game did not sign in");
      return;
    }
    const int before = answered->load();
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
      // A change for the next upload every tenth frame, as purchases and prizes make them
      // (only what the store has committed leaves, so a change at every frame would hold them).
      AppValueEconomy* values = AppValueEconomy::Held();
      if (values && ++frame % 10 == 0) values->GameMoneyEconomy(1);
      const auto begin = std::chrono::steady_clock::now();
      game.RunFrame();
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
      frames.push_back(took.count());
    }
    state.counters["p50_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["max_us"] = Percentile(frames, 1.0);
    state.counters["requests_answered"] = answered->load() - before;
  }
  client->WaitIdle(std::chrono::seconds(30));
}
// No delay, then a slow server (a request of 50 ms) and a very slow one (250 ms).
BENCHMARK(BM_MenuFrameWhileTheBackendIsSlow)->Arg(0)->Arg(50)->Arg(250)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
