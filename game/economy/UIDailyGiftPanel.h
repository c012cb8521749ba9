// The daily gifts' calendar panel, opened from the home screen: the seven day tiles, the claim and
// doubling buttons, and once today's gift is spent the countdown to midnight, when the next one
// comes.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class UIDailyGiftPanel : public Panel {
  FILCH_COMPONENT(UIDailyGiftPanel, Panel)
 public:
  // The last one initialised wins.
  static UIDailyGiftPanel* Instance() { return Singleton<UIDailyGiftPanel>::Get(); }

  engine::Handle<engine::Text> countdownText;
  engine::Handle<engine::Text> claimText;
  engine::Handle<engine::GameObject> notiText;  // the next gift comes tomorrow
  engine::Handle<engine::Button> claimBtn;
  engine::DateTime nextDay;
  int64_t countdown = 0;  // seconds left until nextDay

  // "HH:MM:SS" of a span's hours within its day, minutes and seconds; nothing once it is negative.
  static std::optional<std::string> CountdownText(int64_t secondsLeft);

  void PostInit() override;
  void OnDestroy() override;
  // The back key leaves for the home screen, as the home button does.
  void OnBack() override;
  void SetUp();
  // Starts the countdown to midnight, ending one already running: one at a time.
  void StartTimer();
  void ToHome();
  void ToShop();

 private:
  engine::Routine UpdateTimer();
  engine::RoutineId timer_;
};

}  // namespace game
