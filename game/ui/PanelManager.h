// Initialises every panel at start-up: the listed ones, then every child panel, in order.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <vector>

namespace game {

class PanelManager : public engine::Component {
  FILCH_COMPONENT(PanelManager, engine::Component)
 public:
  static PanelManager* Instance() { return Singleton<PanelManager>::Get(); }

  std::vector<engine::Handle<Panel>> panels;

  void Start() override { Init(); }
  void Init();
  Panel* GetPanel(int index) const;
};

}  // namespace game
