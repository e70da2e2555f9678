#pragma once
#include <functional>
#include <memory>
#include <string>

namespace review {

// The store's answer codes; anything but NoError means the step failed.
enum class ReviewErrorCode { NoError, NoConnection, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

// What the store hands back for one review flow; passed on unchanged to the launch.
struct ReviewInfo {
  std::string token;
};

// The store's in-app review service: ask for review information, then launch the flow with
// it. Whether the store shows its rating prompt is its own decision. Both answers arrive on
// the engine's main-thread queue, never inside the call.
class ReviewClient {
 public:
  virtual ~ReviewClient() = default;

  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> answer) = 0;
  virtual void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> answer) = 0;

  // The installed client; a local one until another is installed.
  static ReviewClient& Get();
  // Installs a client; nullptr installs a fresh local one.
  static void Install(std::shared_ptr<ReviewClient> client);
};

// The desktop's review service and the tests' fake: it shows nothing, answers each step with
// the error set for it and counts the calls.
class LocalReviewClient : public ReviewClient {
 public:
  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> answer) override;
  void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> answer) override;

  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  int requests = 0;
  int launches = 0;
};

}  // namespace review
