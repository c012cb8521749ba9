// Asks the store for its own review sheet (after the rating level). Where the device has no review
// service at all, the game's own rating panel asks instead, so the question is put somewhere.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "game/common/Singleton.h"

namespace engine {
class ReviewModule;
}  // namespace engine

namespace game {

class GameReviewController : public engine::Component {
  FILCH_COMPONENT(GameReviewController, engine::Component)
 public:
  // The first one wins; a second destroys its own object.
  static GameReviewController* Instance() { return Singleton<GameReviewController>::Get(); }

  engine::ReviewModule* reviewManager = nullptr;  // the store's review service; it outlives every scene

  void OnEnable() override;
  void OnDestroy() override;
  // Stops a request still running and asks again.
  void ShowReview();

 private:
  engine::Routine ReviewIE();
  engine::RoutineId review_;
  bool claimed_ = false;
};

}  // namespace game
