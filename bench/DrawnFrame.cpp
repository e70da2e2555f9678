// A drawn driving frame in the parking city: the first career level's driving screen with the
// car standing, engine running, the city's traffic and pedestrians moving round it, the chase
// camera behind it. Each iteration runs one game frame and draws it in a hidden window, and
// the two are timed apart: the game frame, making the draw lists (scene and interface), and the
// drawing itself, which first shows the frame before's picture, once the first frames have
// been drawn unmeasured. A second bench draws the car shop, its cards showing
// the cars' renders, which are made in its first frames and then only shown. Without a display
// the benches are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "app/SceneSource.h"
#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/PictureBook.h"
#include "app/window/SceneDrawList.h"
#include "content/GamePlayTemplates.h"
#include "modes/CityManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct DrivingScene {
  testing_support::GameFixture game;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  app::SceneSource source{game.world()};
  app::SceneDescription description;
  app::SceneDrawList scene;
  app::PictureBook pictures;
  app::InterfaceDrawList interface{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  render::Frame frame;
  std::string error;  // why there is nothing to measure

  // The window and the game at its first menu; false with `error` when either is missing.
  bool Open() {
    window = render::Window::Open("DrawnFrame", kWidth, kHeight, error, true);
    if (!window) return false;
    renderer = render::Renderer::Create(error);
    if (!renderer) return false;
    interface.SetPictures(&pictures);
    frame.width = kWidth;
    frame.height = kHeight;
    return true;
  }

  DrivingScene() = default;
  explicit DrivingScene(bool driving) {
    if (!driving) return;
    // The window first: without one the game is not worth starting.
    if (!Open()) return;
    prefs::PlayerPrefs::SetInt("MobileController", 1);
    prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
    if (!menu_start::StartAccepted(game) || !testing_support::EnterParkingCity(game)) {
      error = "the parking city did not open";
      return;
    }
    engine::GameObject* screen = menu_start::Screen();
    if (!menu_start::PressIn(screen, "SafetyBeltButton") || !menu_start::PressIn(screen, "StartEngineButton")) {
      error = "the car did not start";
      return;
    }
    // Settled in: the traffic placed, the engine idling.
    game.RunFor(2);
  }

  void GameFrame() { game.RunFrame(); }
  void Build() {
    source.Fill(description);
    scene.Build(description, frame.width, frame.height, frame.scenes);
    pictures.NextFrame();
    interface.Build(frame.width, frame.height, frame.overlay);
    pictures.TakeRenders(frame.scenes);
  }
  // As the window does with frames back to back: the last picture is shown once the next one's
  // game frame and draw lists are made, while the rasterizer finished it.
  void Draw() {
    if (unshown) window->Present();
    renderer->Draw(frame);
    unshown = true;
  }
  bool unshown = false;
};

void BM_DrawnDrivingFrame(benchmark::State& state) {
  DrivingScene d(true);
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  // The rasterizer makes its shaders for each state it meets in the first frames it draws, a
  // tenth of a second or more that a steady frame never pays: those frames go unmeasured, as the
  // car shop's do.
  for (int i = 0; i < 30; ++i) {
    d.GameFrame();
    d.Build();
    d.Draw();
  }
  using Clock = std::chrono::steady_clock;
  double game = 0, lists = 0, draw = 0, drawn = 0, calls = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    d.GameFrame();
    const auto t1 = Clock::now();
    d.Build();
    const auto t2 = Clock::now();
    d.Draw();
    const auto t3 = Clock::now();
    game += std::chrono::duration<double, std::milli>(t1 - t0).count();
    lists += std::chrono::duration<double, std::milli>(t2 - t1).count();
    draw += std::chrono::duration<double, std::milli>(t3 - t2).count();
    drawn += static_cast<double>(d.renderer->DrawnMeshes());
    calls += static_cast<double>(d.renderer->MeshDrawCalls());
  }
  const auto n = static_cast<double>(state.iterations());
  // All the process's threads (the rasterizer's too) a frame: the work done, which a machine
  // others load inflates less than the wall-clock times.
  state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
  state.counters["game_frame_ms"] = game / n;
  state.counters["draw_lists_ms"] = lists / n;
  state.counters["draw_ms"] = draw / n;
  std::size_t meshes = 0;
  for (const auto& s : d.frame.scenes) meshes += s.meshes.size();
  state.counters["meshes"] = static_cast<double>(meshes);
  // Of those, drawn a frame: the views leave the rest out, the minimap most frames.
  state.counters["drawn_meshes"] = drawn / n;
  // The draw calls those took: the still scenery goes in merged batches.
  state.counters["mesh_draw_calls"] = calls / n;
  state.counters["overlay_items"] = static_cast<double>(d.frame.overlay.size());
}
BENCHMARK(BM_DrawnDrivingFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The car shop with its list of cars, each card showing its car's render: once the renders
// are made (the first frames), a frame shows them without making any again.
void BM_DrawnCarShopFrame(benchmark::State& state) {
  DrivingScene d;
  if (!d.Open() || !menu_start::StartAccepted(d.game) || !menu_start::PressIn(menu_start::Screen(), "CarShopButton")) {
    state.SkipWithError(d.error.empty() ? "the car shop did not open" : d.error.c_str());
    return;
  }
  d.game.RunFor(3);
  for (int i = 0; i < 30; ++i) {
    d.Build();
    d.Draw();
  }
  const std::size_t made = d.pictures.Renders();
  using Clock = std::chrono::steady_clock;
  double build = 0, draw = 0;
  for (auto _ : state) {
    d.GameFrame();
    const auto t0 = Clock::now();
    d.Build();
    const auto t1 = Clock::now();
    d.Draw();
    const auto t2 = Clock::now();
    build += std::chrono::duration<double, std::milli>(t1 - t0).count();
    draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["draw_lists_ms"] = build / n;
  state.counters["draw_ms"] = draw / n;
  state.counters["car_renders"] = static_cast<double>(made);
  // Made while measured: none, the cards show the renders kept.
  state.counters["renders_made_measured"] = static_cast<double>(d.pictures.Renders() - made);
}
BENCHMARK(BM_DrawnCarShopFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
