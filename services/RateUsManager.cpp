/*
 * Counts loads of the menu scene through a scene-loaded listener and, when the count reaches the
 * limit, starts a coroutine that requests a review flow and then launches it. The stored key is
 * written only after both steps have answered without error, so a failed attempt leaves the prompt
 * open for a later run.
 */
#include "services/RateUsManager.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/review/ReviewClient.h"

engine::Ref<RateUsManager> RateUsManager::Instance;

namespace {

constexpr int kMenuSceneIndex = 0;

// One answer of the review service, awaited by the routine.
struct ReviewStep {
  bool answered = false;
  review::ReviewErrorCode error = review::ReviewErrorCode::NoError;
  review::ReviewInfo info;
};

}  // namespace

void RateUsManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void RateUsManager::OnEnable() {
  // A copy that removes itself neither listens nor counts.
  if (Instance.get() != this || sceneLoadedListener_ != 0) return;
  engine::Ref<RateUsManager> self(this);
  // The listener looks the manager up through its Ref at each load, so a load that finds it gone
  // does nothing.
  sceneLoadedListener_ = world().scenes().AddSceneLoaded([self](int buildIndex) {
    if (RateUsManager* manager = self.get()) manager->OnSceneFinishedLoading(buildIndex);
  });
}

void RateUsManager::OnDisable() {
  if (sceneLoadedListener_ == 0) return;
  world().scenes().RemoveSceneLoaded(sceneLoadedListener_);
  // 0 stands for no listener, so clearing the id lets the next enable register again.
  sceneLoadedListener_ = 0;
}

void RateUsManager::OnSceneFinishedLoading(int buildIndex) {
  if (buildIndex != kMenuSceneIndex) return;
  ++RateUsCountdown;
  // Equality rather than >= keeps this to one attempt per run: with a limit of 2 the second load
  // asks, and the third, at count 3, does not.
  if (RateUsCountdown == RateUsShowLimit) RateUsShow();
}

void RateUsManager::RateUsShow() {
  if (prefs::PlayerPrefs::HasKey(RateUsText)) return;
  StartCoroutine(requireRate());
}

engine::Routine RateUsManager::requireRate() {
  engine::Log::Info("RATE US");
  review::ReviewClient& client = review::ReviewClient::Get();
  // Shared with the callback, so a late answer still has a valid place to land if this coroutine
  // is gone.
  auto request = std::make_shared<ReviewStep>();
  client.RequestReviewFlow([request](review::ReviewErrorCode error, review::ReviewInfo info) {
    request->answered = true;
    request->error = error;
    request->info = std::move(info);
  });
  // Named: a temporary holding a capture must not span the suspension (g++ 12).
  engine::WaitUntil requestAnswered([request] { return request->answered; });
  co_await requestAnswered;
  if (request->error != review::ReviewErrorCode::NoError) co_return;

  auto launch = std::make_shared<ReviewStep>();
  review::ReviewClient::Get().LaunchReviewFlow(request->info, [launch](review::ReviewErrorCode error) {
    launch->answered = true;
    launch->error = error;
  });
  engine::WaitUntil launchAnswered([launch] { return launch->answered; });
  co_await launchAnswered;
  if (launch->error != review::ReviewErrorCode::NoError) co_return;
  prefs::PlayerPrefs::SetString(RateUsText, "1");
}
