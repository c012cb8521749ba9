// What the ad network's test advertisements look like on screen: a full-screen card marked as a
// test, with the format, the countdown to the reward or the end and a close button, over
// everything and taking every tap while it shows; and a strip at the bottom for the test banner.
// It draws what the network says is on screen and owns none of it.
#pragma once

#include "engine/core/Registry.h"
#include "engine/platform/AdNetwork.h"
#include "game/localization/LocalizationUI.h"

#include <string>
#include <vector>

namespace game {

class TestAdCard : public engine::Component {
  FILCH_COMPONENT(TestAdCard, engine::Component)
 public:
  engine::Handle<engine::GameObject> card;
  engine::Handle<engine::GameObject> banner;
  engine::Handle<LocalizationText> formatText;
  engine::Handle<LocalizationText> countdownText;

  void Update() override;
  // The card's close button.
  void Close();

  // The key and the number the countdown shows for an ad in this state ("Reward in {0} s").
  static std::pair<std::string, std::vector<std::string>> Countdown(const engine::AdOnScreen& ad);
  static std::string FormatKey(engine::AdFormat format);

 private:
  std::string shownFormat_;
  std::pair<std::string, std::vector<std::string>> shownCountdown_;
};

}  // namespace game
