/*
 * Holds the installed review client in a service slot and implements the local one, whose answers
 * are posted to the world's main thread.
 */
#include "platform/review/ReviewClient.h"

#include <utility>

#include "platform/engine/ServiceSlot.h"
#include "platform/engine/World.h"

namespace review {
namespace {
using Slot = engine::ServiceSlot<ReviewClient, LocalReviewClient>;

// Later, on the main thread; with no world there is no frame to answer in.
void Later(std::function<void()> answer) {
  if (engine::World* world = engine::World::CurrentOrNull()) world->mainThread().Post(std::move(answer));
}

}  // namespace

ReviewClient& ReviewClient::Get() { return Slot::Get(); }
void ReviewClient::Install(std::shared_ptr<ReviewClient> client) { Slot::Install(std::move(client)); }

void LocalReviewClient::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> answer) {
  ++requests;
  // Copied now, so changing the field before the queue runs does not alter this answer. The lambda
  // does not capture the client, which may be gone by then.
  const ReviewErrorCode error = requestError;
  Later([answer = std::move(answer), error] {
    // The token is empty on an error, and an empty callback is skipped.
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
