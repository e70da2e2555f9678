/*
 * Checks that event tokens tracked through the global attribution client are recorded in order,
 * repeats included, and that installing nullptr replaces the recorder with an empty one.
 */
#include "platform/attribution/AttributionClient.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/attribution/RecordingAttributionClient.h"

namespace {

using namespace attribution;

TEST(AttributionClientTest, TheInstalledClientRecordsTokensInOrderAndNullptrInstallsAFreshOne) {
  auto client = std::make_shared<RecordingAttributionClient>();
  AttributionClient::Install(client);
  AttributionClient::Get().TrackEvent("StoreOpen");
  AttributionClient::Get().TrackEvent("StoreOpen");
  EXPECT_EQ(client->TrackedEvents(), (std::vector<std::string>{"StoreOpen", "StoreOpen"}));

  AttributionClient::Install(nullptr);
  EXPECT_NE(AttributionClient::Installed(), client);
  // The cast proves that the replacement is again a recording client, whose list can be read.
  auto fresh = std::dynamic_pointer_cast<RecordingAttributionClient>(AttributionClient::Installed());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->TrackedEvents().empty());
}

}  // namespace
