// The heart counter widget: the number of hearts, the countdown to the next one (or the word for a
// full stock), and a marker inviting more while the stock is not full.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Text.h"
#include "game/data/ChangeNotice.h"
#include "game/economy/HeartManager.h"

#include <string>

namespace game {

class HeartIcon : public engine::Component {
  FILCH_COMPONENT(HeartIcon, engine::Component)
 public:
  engine::Handle<engine::Text> amountText;
  engine::Handle<engine::Text> timeText;        // may be absent
  engine::Handle<engine::GameObject> timePanel;  // may be absent
  engine::Handle<engine::GameObject> moreIcon;   // may be absent
  engine::SceneEvent onClick;
  bool isActive = false;

  void OnEnable() override;
  void OnDisable() override;

  void OnUpdate(int32_t totalHeart);
  void OnUpdateTime(TimeSpan span);
  void OnClick();
  void SetUp() {}

  // "04:07" for 4 minutes 7 seconds: the minutes within the hour, then the seconds.
  static std::string CountdownText(TimeSpan span);
  // What the countdown shows while the stock is full.
  static std::string FullText();

 private:
  bool subscribed_ = false;
  ChangeNotice::Subscription onCount_;
  ChangeNotice::Subscription onTime_;
};

}  // namespace game
