#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/BackendClient.h"
#include "platform/backend/LocalBackendClient.h"
#include "platform/gameservice/GameService.h"
#include "platform/gameservice/LocalGameService.h"
#include "services/PlayfabManager.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

// The menu scene with a local backend and a local platform game service the test drives.
// The game service answers as told when the start-up's first attempt is made.
struct SignInFixture : ::testing::Test {
  using Call = backend::LocalBackendClient::Call;

  std::shared_ptr<backend::LocalBackendClient> backend = std::make_shared<backend::LocalBackendClient>();
  std::shared_ptr<gameservice::LocalGameService> platform = std::make_shared<gameservice::LocalGameService>();
  GameFixture game;

  SignInFixture() {
    backend::BackendClient::Install(backend);
    gameservice::GameService::Install(platform);
  }
  ~SignInFixture() override {
    backend::BackendClient::Install(nullptr);
    gameservice::GameService::Install(nullptr);
  }

  void SignInAs(std::string id, std::string name) {
    platform->authenticationSucceeds = true;
    platform->userId = std::move(id);
    platform->userName = std::move(name);
  }
  // Loads the menu scene and runs its first frame: the managers are made and started.
  void Start() {
    game.LoadMenu();
    game.RunFrame();
  }

  // The texts sent under that key, in order (one request carries every waiting key).
  std::vector<std::string> Uploaded(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& r : backend->RequestsOf(Call::UpdateUserData)) {
      if (const auto it = r.data.find(key); it != r.data.end()) out.push_back(it->second);
    }
    return out;
  }
  size_t Count(Call call) const { return backend->RequestsOf(call).size(); }
};

}  // namespace testing_support
