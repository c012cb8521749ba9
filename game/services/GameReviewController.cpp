/*
 * Runs the store's review in two steps inside one coroutine: request the review info, then launch
 * the flow with it, polling each operation once a frame. ShowReview keeps a single run alive by
 * stopping the previous one. Only an error of kReviewNotSupported from the first step opens
 * RatePanel; other errors are just logged.
 */
#include "game/services/GameReviewController.h"

#include "engine/platform/Review.h"
#include "game/common/MyDebug.h"
#include "game/services/RatePanel.h"

#include <memory>

namespace game {

void GameReviewController::Reflect(engine::TypeBuilder<GameReviewController>& t) {
  t.Method("ShowReview", &GameReviewController::ShowReview);
}
FILCH_REGISTER(GameReviewController)

void GameReviewController::OnEnable() {
  // Enabling the object again must not repeat the claim.
  if (claimed_) return;
  claimed_ = true;
  if (!Singleton<GameReviewController>::Claim(this, SecondInstance::DestroyNewcomer)) return;
  reviewManager = engine::FindReview();
}

void GameReviewController::OnDestroy() { Singleton<GameReviewController>::Release(this); }

void GameReviewController::ShowReview() {
  if (review_) StopCoroutine(review_);
  review_ = StartCoroutine(ReviewIE());
}

engine::Routine GameReviewController::ReviewIE() {
  // Covers a review module that was not there yet when the component was enabled.
  if (!reviewManager) reviewManager = engine::FindReview();
  // This default stands when there is no module or it returns no operation, so both cases lead to
  // the panel.
  std::string error = engine::kReviewNotSupported;
  auto info = std::make_shared<engine::ReviewInfo>();
  std::shared_ptr<engine::ReviewOperation> request;
  if (reviewManager) request = reviewManager->RequestReviewFlow(info);
  if (request) {
    // A frame at a time: g++ 12 frees a lambda-holding awaiter twice inside a coroutine.
    while (!request->done()) co_await engine::NextFrame{};
    error = request->error();
  }
  if (!error.empty()) {
    MyDebug::LogError("RATE GG PLAY ERR: " + error);
    // No review service on this device: the game's own panel asks instead.
    if (error == engine::kReviewNotSupported)
      if (RatePanel* panel = RatePanel::Instance()) panel->SetUp();
    co_return;
  }
  std::shared_ptr<engine::ReviewOperation> launch = reviewManager->LaunchReviewFlow(*info);
  while (!launch->done()) co_await engine::NextFrame{};
  if (!launch->error().empty()) {
    MyDebug::LogError("RATE GG PLAY ERR: " + launch->error());
    co_return;
  }
  co_await engine::NextFrame{};
}

}  // namespace game
