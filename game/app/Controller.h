// The top-level component of the main scene: start-up of the app, the delayed hand-over to the
// home screen, the entry point that starts a level from any menu, the challenge-mode unlock
// table and the pointer queries of the gameplay.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/services/AdsState.h"

#include <array>
#include <string>

namespace game {

class Controller : public engine::Component {
  FILCH_COMPONENT(Controller, engine::Component)
 public:
  static Controller* Instance() { return Singleton<Controller>::Get(); }

  static const std::array<std::string, 4> MODE_NAMES;
  // Rows 0..2: the unlocked main levels at which challenge modes 1..3 open ten more levels.
  static constexpr int kUnlockColumns = 18;
  static const std::array<std::array<int, kUnlockColumns>, 4> levelChallengeUnlock;

  engine::Handle<engine::GameObject> pleaseWaitPanel;
  int32_t stamplayer = 0;  // layer mask of the stamp props

  void Awake() override;

  void PlayChallenge(int level, GameMode mode, bool delay, bool isRandom);
  void PrepareLevel(int level, GameMode mode, bool delay, bool isRandom);
  void SetUp();
  void SetUpHome();
  int GetTotalLevel(GameMode mode);
  int GetMaxLevel(GameMode currentMode);
  static int IsAtUnlockLevel(int currentLevel, bool& isFirst);
  bool IsPointerOverUIObject();
  bool isStamping();

  // The first-run IQ: 80 plus one per-level increment for each level already unlocked.
  static float SeedIQ(int unlockedLevels);
  // The increment one newly finished level adds to the IQ at that level number.
  static float IQIncrement(int level);

 private:
  engine::Routine DelaySetUp();
  engine::Routine PlayRequestedLevel();
  engine::Routine DoSetUpGame(int level, GameMode mode, bool delay, bool isRandom);
  int IsAtUnlockLevelFor(int currentLevel) {
    bool isFirst = false;
    return IsAtUnlockLevel(currentLevel, isFirst);
  }
};

// The service hub's ads state, or the build setting while the hub does not exist.
AdsState CurrentAdsState();

}  // namespace game
