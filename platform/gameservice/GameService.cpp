#include "platform/gameservice/GameService.h"

#include <mutex>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/gameservice/LocalGameService.h"

namespace gameservice {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<GameService> service = std::make_shared<LocalGameService>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

GameService& GameService::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return *slot.service;
}

void GameService::Install(std::shared_ptr<GameService> service) {
  if (!service) service = std::make_shared<LocalGameService>();
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.service = std::move(service);
}

std::shared_ptr<GameService> GameService::Installed() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.service;
}

void LocalGameService::InitializeInstance(const ClientConfiguration& configuration) {
  configuration_ = configuration;
  ++initializations_;
}

void LocalGameService::Authenticate(std::function<void(bool success)> callback) {
  ++authentications_;
  // The outcome is decided when the request is made, as a platform would.
  const bool success = authenticationSucceeds;
  signedIn_ = success;
  if (!callback) return;
  if (holdAnswers) {
    held_.emplace_back(std::move(callback), success);
    return;
  }
  Deliver(std::move(callback), success);
}

void LocalGameService::AnswerHeld() {
  auto held = std::exchange(held_, {});
  for (auto& [callback, success] : held) Deliver(std::move(callback), success);
}

void LocalGameService::Deliver(std::function<void(bool)> callback, bool success) {
  if (engine::World* world = engine::World::CurrentOrNull()) {
    world->mainThread().Post([callback = std::move(callback), success] { callback(success); });
  } else {
    engine::Log::Warning("LocalGameService -> no world to deliver the sign-in to; dropped");
  }
}

}  // namespace gameservice
