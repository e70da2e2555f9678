/*
 * Hands the game its current service through a shared slot, and implements the in-memory
 * LocalGameService. Its Authenticate settles the outcome at once, then either posts the answer to
 * the main thread or parks it until AnswerHeld.
 */
#include "platform/gameservice/GameService.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceSlot.h"
#include "platform/engine/World.h"
#include "platform/gameservice/LocalGameService.h"

namespace gameservice {
namespace {
using Slot = engine::ServiceSlot<GameService, LocalGameService>;
}  // namespace

GameService& GameService::Get() { return Slot::Get(); }
void GameService::Install(std::shared_ptr<GameService> service) { Slot::Install(std::move(service)); }
std::shared_ptr<GameService> GameService::Installed() { return Slot::Installed(); }

void LocalGameService::InitializeInstance(const ClientConfiguration& configuration) {
  configuration_ = configuration;
  ++initializations_;
}

void LocalGameService::Authenticate(std::function<void(bool success)> callback) {
  ++authentications_;
  // The outcome is decided when the request is made, as a platform would.
  const bool success = authenticationSucceeds;
  // Set before any answer goes out, so the getters already show the new state while an answer is
  // held.
  signedIn_ = success;
  if (!callback) return;
  if (holdAnswers) {
    held_.emplace_back(std::move(callback), success);
    return;
  }
  Deliver(std::move(callback), success);
}

void LocalGameService::AnswerHeld() {
  // Emptied before delivery, so a second call does not repeat these answers and a later
  // Authenticate starts a new list.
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
