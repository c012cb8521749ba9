// The level being played: set-up, results on a win, hand-over to the result screens, retries,
// skips, the next level (in order or shuffled), the rating prompt and the interstitial requests.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/level/LevelManager.h"

#include <vector>

namespace game {

class GameController : public engine::Component {
  FILCH_COMPONENT(GameController, engine::Component)
 public:
  static GameController* Instance() { return Singleton<GameController>::Get(); }

  engine::Handle<LevelManager> levelManager;
  GameMode currentMode = GameMode::Mode0;
  int32_t currentLevel = 0;
  int32_t currentEarnedCoin = 0;
  int32_t playCount = 0;
  bool canTap = true;
  int32_t randomIndex = 1;
  bool isPlaying = false;
  float timeWaitShowWin = 0.5f;
  float timeDelayShowInter = 1.2f;
  bool isLevelDone = false;
  int32_t currentStar = 3;  // every finished level earns three stars
  bool isRetry = false;
  // The side mode (1..3) that the first finish of this main level opened, else 0: the win
  // panel's Next offers it before the next level.
  int32_t openedChallenge = 0;
  std::vector<int32_t> randomArray;
  std::vector<int32_t> randomListLevel;

  void Awake() override;

  void SetUp(int32_t level, GameMode mode, bool isFromMenu, bool delay, bool random);
  // The furthest unlocked main level, within the levels there are: where "main levels" buttons lead.
  void SetUpFurthestMainLevel();
  void PrepareLevel(int32_t level, GameMode mode);
  void Clear();
  void Close();
  void ToLevelMenu();
  void ToIQPackMenu();
  void Retry();
  void RetryFail();
  void QuickContinue();
  void NextLevel();
  int32_t RandomLevelIndex();
  void FinishLevel();
  void GameOver();
  void QuickSkip();
  void ShowAdsInter();
  void ActiveUI();
  void Init();

  int32_t ChallengeOpenedBy(int32_t level, GameMode mode);

  // "007" for 7: the level as analytics event names carry it.
  static std::string LevelText(int level);

 private:
  engine::Routine DoShowWin();
  engine::Routine DoShowLose();
  engine::Routine DoShowRate();
  void TraceOutcome(const char* result) const;
};

}  // namespace game
