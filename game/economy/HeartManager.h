// The lives: the one heart counter and its refill clock. A heart is spent when a level is lost and
// comes back after a period that grows with the player's progress; the period keeps running while
// the game is closed, measured on the wall clock, and is counted again at every load.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/data/ChangeNotice.h"
#include "game/economy/HeartStock.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

using TimeSpan = std::chrono::seconds;

class HeartManager : public engine::Component {
  FILCH_COMPONENT(HeartManager, engine::Component)
 public:
  enum class StateDropdown { On = 0, Off = 1 };

  // The first one wins; a second stays inert.
  static HeartManager* Instance() { return Singleton<HeartManager>::Get(); }

  StateDropdown UseHeartCounter = StateDropdown::On;
  int32_t currentHeart = 0;
  engine::DateTime lastTime;
  TimeSpan span{0};  // until the next heart

  static constexpr int32_t MAX_HEART = HeartStock::kMaxHeart;
  static inline float REFILL_TIME = 20;  // minutes; set from the progress table at each load
  static inline std::string REFILL_TIMES = "50-1,100-3,200-5,300-10,1000-15";

  // Raised when the count changes, and when the countdown changes; subscribers read currentHeart
  // and span. A dropped subscription is never called.
  static ChangeNotice& onUpdate();
  static ChangeNotice& onUpdateTime();

  std::vector<float> refillRates;
  std::vector<int32_t> levels;
  float timer = 1;  // seconds of real time to the next countdown tick

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  int32_t GetHeart() { return currentHeart; }
  TimeSpan GetTimeLeft() const { return span; }
  // What a play button asks: with the counter off, hearts never run out.
  bool CanPlay() { return UseHeartCounter == StateDropdown::Off || currentHeart > 0; }
  void AddHeart(int32_t amount);
  void UseHeart();
  void CheckRefillTime();
  // Rebuilds the count and the countdown from the store and the wall clock.
  void Load();

 private:
  void Raise();
  bool firstEnable_ = true;
};

}  // namespace game

FILCH_ENUM_NAMES(game::HeartManager::StateDropdown, "On", "Off")
