#include "platform/review/ReviewClient.h"

#include <mutex>
#include <utility>

#include "platform/engine/World.h"

namespace review {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<ReviewClient> client = std::make_shared<LocalReviewClient>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// Later, on the main thread; with no world there is no frame to answer in.
void Later(std::function<void()> answer) {
  if (engine::World* world = engine::World::CurrentOrNull()) world->mainThread().Post(std::move(answer));
}

}  // namespace

ReviewClient& ReviewClient::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return *slot.client;
}

void ReviewClient::Install(std::shared_ptr<ReviewClient> client) {
  if (!client) client = std::make_shared<LocalReviewClient>();
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.client = std::move(client);
}

std::shared_ptr<ReviewClient> ReviewClient::Installed() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.client;
}

void LocalReviewClient::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> answer) {
  ++requests;
  const ReviewErrorCode error = requestError;
  Later([answer = std::move(answer), error] {
    if (answer) answer(error, ReviewInfo{error == ReviewErrorCode::NoError ? "local-review" : ""});
  });
}

void LocalReviewClient::LaunchReviewFlow(ReviewInfo, std::function<void(ReviewErrorCode)> answer) {
  ++launches;
  const ReviewErrorCode error = launchError;
  Later([answer = std::move(answer), error] {
    if (answer) answer(error);
  });
}

}  // namespace review
