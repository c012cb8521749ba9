// The main coin counter over the menus: shown over the home screen and the panels listed in
// `screens` (the daily gifts, the wheel), hidden whenever any other panel is open, since those
// have counters of their own or belong to a level. Reward bursts of the menus fly into it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/ui/Panel.h"

#include <vector>

namespace game {

class CoinBar : public engine::Component {
  FILCH_COMPONENT(CoinBar, engine::Component)
 public:
  engine::Handle<engine::GameObject> bar;   // what shows and hides; the counter is inside it
  engine::Handle<engine::GameObject> home;  // the home screen
  std::vector<engine::Handle<Panel>> screens;

  void Update() override;
  // Whether the bar belongs on screen now.
  bool Wanted() const;
};

}  // namespace game
