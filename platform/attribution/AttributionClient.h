#pragma once
#include <memory>
#include <string_view>

namespace attribution {

// The install-attribution service as the game sees it: events tracked by their token.
class AttributionClient {
 public:
  virtual ~AttributionClient() = default;

  virtual void TrackEvent(std::string_view eventToken) = 0;

  // The installed client; a recording one until another is installed.
  static AttributionClient& Get();
  // Installs a client; nullptr installs a fresh recording one.
  static void Install(std::shared_ptr<AttributionClient> client);
  static std::shared_ptr<AttributionClient> Installed();
};

}  // namespace attribution
