// A burst of small reward icons: they pop out around a source on the interface, then each flies
// on its own curve into a target such as a coin counter, following it if it moves. Cosmetic only:
// the callers change the balances when they start it. Pieces are pooled and the pool only grows.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "game/common/Singleton.h"

#include <optional>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class RewardEffect : public engine::Component {
  FILCH_COMPONENT(RewardEffect, engine::Component)
 public:
  static constexpr int32_t kMaxPieces = 20;  // a large prize flies this many, not one per unit

  // The first one stays; a second one is inert.
  static RewardEffect* Instance() { return Singleton<RewardEffect>::Get(); }

  engine::Handle<engine::GameObject> holderCoin;    // parent of the pieces; it fills the canvas
  engine::Handle<engine::GameObject> coinTemplate;  // cloned when the pool is too small
  std::vector<engine::Handle<engine::GameObject>> targets;
  std::vector<engine::AssetPath> sprites;
  float spread = 160;  // canvas units the pieces scatter to around the source
  float dip = 90;      // how far below the target a curve may swing
  bool isActive = false;

  // The quadratic Bézier from a through the control point b to o.
  static engine::Vec3 CalculatePoint(float t, engine::Vec3 a, engine::Vec3 b, engine::Vec3 o);

  void OnEnable() override;
  void OnDestroy() override;

  // amount pieces from `from` to targets[target] showing sprites[sprite], after `delay` real
  // seconds. Dropped while a burst is being generated, or when the target or sprite is not
  // configured (logged). quick and isOldFly have no effect on the flight.
  void SetUp(int32_t amount, engine::GameObject* from, bool quick, int32_t target, float delay, int32_t sprite,
             bool isOldFly);
  void Clean();
  engine::GameObject* Get(int32_t i);
  size_t poolSize() const { return listCoinTransform.size(); }

 private:
  engine::Routine DoGenerate2(int32_t amount, engine::Handle<engine::GameObject> from,
                              engine::Handle<engine::GameObject> destination, float delay, int32_t sprite);
  void DoPopup2(int32_t i, engine::Vec3 from);
  engine::Routine DoPopup3(int32_t i, engine::Handle<engine::GameObject> destination, engine::Vec3 lastSeen);
  // Where an interface object's centre lies among the pieces (the holder's own units).
  std::optional<engine::Vec3> PointOf(const engine::GameObject* object) const;

  std::vector<engine::Handle<engine::GameObject>> listCoinTransform;
  std::vector<engine::Handle<engine::Image>> listImg;
};

}  // namespace game
