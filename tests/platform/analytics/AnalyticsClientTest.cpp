/*
 * Checks that calls made through the global analytics client land in the installed recording
 * client, in call order and with their arguments intact. The recorder keeps them in one list of
 * variants, which can be read whole, by kind, or as design event names. Installing nothing swaps
 * in another recorder and leaves the old one as it was.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include "platform/analytics/RecordingAnalyticsClient.h"

namespace {

using namespace analytics;

TEST(AnalyticsClientTest, TheInstalledClientRecordsEveryCallInOrder) {
  auto client = std::make_shared<RecordingAnalyticsClient>();
  AnalyticsClient::Install(client);
  auto& a = AnalyticsClient::Get();
  a.SetCustomUserId("device-1");
  a.Initialize();
  a.DesignEvent("Counter_UI_Start:MainMenu");
  a.DesignEvent("Counter_Level", 3.5f);
  a.ResourceEvent(ResourceFlow::Sink, "PelkMoney", 1000, "Default", "default");
  a.ProgressionEvent(ProgressionStatus::Complete, "CAREER", "S_0", "L_4");

  ASSERT_EQ(client->Calls().size(), 6u);
  EXPECT_EQ(client->Calls()[0], AnalyticsCall(CustomUserIdCall{"device-1"}));
  EXPECT_EQ(client->Calls()[1], AnalyticsCall(InitializeCall{}));
  EXPECT_EQ(client->DesignEventNames(), (std::vector<std::string>{"Counter_UI_Start:MainMenu", "Counter_Level"}));
  // An event sent without a value is kept as having none, which is distinct from a value of 0.
  EXPECT_EQ(client->Of<DesignEventCall>()[0].value, std::nullopt);
  EXPECT_EQ(client->Of<DesignEventCall>()[1].value, 3.5f);
  EXPECT_EQ(client->Of<ResourceEventCall>(),
            (std::vector<ResourceEventCall>{{ResourceFlow::Sink, "PelkMoney", 1000, "Default", "default"}}));
  EXPECT_EQ(client->Of<ProgressionEventCall>(),
            (std::vector<ProgressionEventCall>{{ProgressionStatus::Complete, "CAREER", "S_0", "L_4"}}));

  // Installing nothing puts a fresh recording client in place.
  AnalyticsClient::Install(nullptr);
  EXPECT_NE(AnalyticsClient::Installed(), client);
  AnalyticsClient::Get().DesignEvent("after");
  // Still six: "after" went to the new client, while the test's own pointer keeps the old one
  // alive for this check.
  EXPECT_EQ(client->Calls().size(), 6u);
  auto fresh = std::dynamic_pointer_cast<RecordingAnalyticsClient>(AnalyticsClient::Installed());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->DesignEventNames(), std::vector<std::string>{"after"});
}

}  // namespace
