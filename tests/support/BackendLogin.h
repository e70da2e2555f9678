#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/backend/LocalBackendClient.h"
#include "services/PlayfabManager.h"

namespace testing_support {

// The backend manager as after a login whose download held nothing, without the rest of the
// sign-in chain: a session on the local backend, no display name, so no room connection and
// no online badge. Uploads then go out as in the game.
inline void LoggedInWithEmptyDownload(PlayfabManager& manager, const std::string& id) {
  using Call = backend::LocalBackendClient::Call;
  auto local = std::dynamic_pointer_cast<backend::LocalBackendClient>(backend::BackendClient::Installed());
  if (local) {
    local->Fail(Call::UpdateDisplayName);
    local->LoginWithCustomID(id, "a-secret-of-sixteen", true, {}, {});
  }
  manager.OnLoginSuccess(id);
  manager.GetUserDataSuccess(std::map<std::string, std::string>{});
  if (local) local->Succeed(Call::UpdateDisplayName);
}

}  // namespace testing_support
