// The lucky wheel: eight prizes shuffled onto eight segments before every spin, one free spin a
// day and further spins for a rewarded ad; the segment under the pointer when the wheel stops is
// the prize, which a coin, gem or hint winner may double for another ad.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/economy/RewardData.h"
#include "game/ui/Panel.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class SpinLane;

class SpinPanel : public Panel {
  FILCH_COMPONENT(SpinPanel, Panel)
 public:
  // The wheel has exactly this many segments: the segment rule wraps at it.
  static constexpr int kSegments = 8;
  static constexpr int64_t kFreeSpinSeconds = 24 * 3600;

  // The last one initialised wins.
  static SpinPanel* Instance() { return Singleton<SpinPanel>::Get(); }

  std::vector<RewardData> rewardDatas;  // read from prizeFile; reordered by every shuffle
  std::vector<engine::Handle<SpinLane>> lanes;
  engine::Handle<engine::GameObject> freeSpinBtn, adSpinBtn, x2RewardBtn, noThankBtn;
  engine::Handle<engine::GameObject> wheelTransform;
  engine::Handle<engine::GameObject> holder;  // kept for the scene data; not used
  engine::Handle<engine::GameObject> arrow;
  engine::AssetPath rollSFX, winSFX, startSFX, winSFX2, startSFX2, musicSFX;
  engine::Handle<engine::Text> timeText;
  engine::AssetPath coinSprite;  // the icon of an owned skin prize turned into coins
  engine::AssetPath prizeFile{"config/wheel.json"};
  float x = 1.1f;  // runs along the slow-down curve
  bool isSpinning = false;
  // Phase flags: check3 false, spin-up; check3 and not check2, full speed; check3, check2 and not
  // check, the slow-down curve; check, the final stop.
  bool check = false, check2 = true, check3 = false;
  float check2Timer = 1;  // seconds left at full speed
  float rate = 1;         // how fast x grows, per second
  float playSFXTimer = 0.3f;
  int32_t lastBlock = -1;  // segment under the pointer
  engine::Vec3 velocity{};  // degrees per frame; only z is used
  float a = 0;              // kept for the scene data; not used
  float startVel = 0;       // the spin-up's acceleration
  float timer = 0;          // to the next countdown refresh
  bool isWaitingFreeSpin = false;
  bool isStart = false;        // a spin has started since SetUp
  int32_t targetedBlock = -1;  // drawn at each spin; the outcome never reads it
  int32_t highLightIndex = 0;
  float waitTimer = 0;
  int32_t spinCount = 0;
  bool canSpin = true;
  bool adSpin = false;
  RewardData currentResult;
  int32_t currentBlock = -1;

  // The segment under the pointer at a wheel angle (degrees, any value: it is brought into
  // [0, 360) first). Segment 0 spans 337.5 to 22.5 degrees with eight prizes.
  static int SegmentAt(float angleDegrees, int prizeCount);
  // Reads the prizes of a prize file's document; false with the reason when it does not hold
  // exactly eight valid prizes.
  static bool ReadPrizes(const nlohmann::json& doc, const std::string& name, std::vector<RewardData>& out,
                         std::string& error);
  static bool LoadPrizeFile(const std::string& assetsDir, const std::string& rel, std::vector<RewardData>& out,
                            std::string& error);
  // The last free spin. A stamp in the future (the clock went back) is moved to now, so the wait
  // is never longer than a day.
  static engine::DateTime LastSpinTime(engine::DateTime now);
  static bool FreeSpinReady(engine::DateTime now);
  // Stores a spin's prize, and for a free spin its stamp with it, in one store transaction: the
  // stamp is never written without the prize. An unowned skin prize unlocks that skin.
  static void StorePrize(const RewardData& prize, bool freeSpin, engine::DateTime now);
  // The countdown's text for the seconds elapsed since the last free spin; empty once a day is up.
  static std::string CountdownText(int64_t elapsedSeconds);

  void PostInit() override;
  void OnDestroy() override;
  void Update() override;
  // Whether the prizes loaded (read from prizeFile on the first call) and the lanes are there:
  // the wheel opens only then.
  bool ready();
  void SetUp();
  void Spin();
  void AdSpin();
  void X2Reward();
  void ChooseNo();
  void Close() override;
  void ToShop();

  void SetItem();
  void SetTarget();
  // One spinning frame of dt seconds: the wheel turns by velocity.z; answers true on the frame the
  // wheel stops (isSpinning is then false).
  bool TurnStep(float dt);
  void OnSpinSucceed();
  // Pays currentResult once more (the doubling) with its burst.
  void Reward();

 private:
  engine::Routine DelaySpin();
  engine::Routine DoPress();
  void StartSpin();
  void RewardBurst(const RewardData& prize);
  void ShowButtons(bool freeSpin, bool adSpin, bool doubling);
  void SelectOnly(int index);
  void SetTimeText(const std::string& text);
  // Whether an ad answered for the opening `opening` may still act: the panel is still that open.
  bool StillOpen(uint32_t opening) const;
  float wheelAngle_ = 0;
  bool prizesRead_ = false;
  bool open_ = false;
  uint32_t openings_ = 0;
};

}  // namespace game
