#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/ServiceSlot.h"

namespace {

struct Service {
  virtual ~Service() = default;
  virtual int Id() const { return 0; }
};

// Reads the slot as it goes, as a client that unhooks itself does.
struct Custom final : Service {
  ~Custom() override { seenWhileGoing = engine::ServiceSlot<Service, Service>::Installed(); }
  int Id() const override { return 7; }
  static inline std::shared_ptr<Service> seenWhileGoing;
};

TEST(ServiceSlotTest, InstallReplacesAndEmptyInstallsAFreshFallback) {
  using Slot = engine::ServiceSlot<Service, Service>;
  const std::shared_ptr<Service> first = Slot::Installed();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Slot::Get().Id(), 0);

  Slot::Install(std::make_shared<Custom>());
  EXPECT_EQ(Slot::Get().Id(), 7);

  // The old one goes outside the lock, after the new one is in.
  Slot::Install(nullptr);
  ASSERT_NE(Custom::seenWhileGoing, nullptr);
  EXPECT_EQ(Custom::seenWhileGoing->Id(), 0);
  EXPECT_NE(Slot::Installed(), first);
  Custom::seenWhileGoing.reset();
}

TEST(ServiceSlotTest, WithoutAFallbackTheSlotStartsAndEndsEmpty) {
  struct Other : Service {};
  using Slot = engine::ServiceSlot<Other>;
  EXPECT_EQ(Slot::Installed(), nullptr);
  Slot::Install(std::make_shared<Other>());
  EXPECT_NE(Slot::Installed(), nullptr);
  Slot::Install(nullptr);
  EXPECT_EQ(Slot::Installed(), nullptr);
}

}  // namespace
