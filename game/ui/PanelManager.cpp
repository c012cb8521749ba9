#include "game/ui/PanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void PanelManager::Reflect(engine::TypeBuilder<PanelManager>& t) {
  t.Field("panels", &PanelManager::panels).Method("Init", &PanelManager::Init);
}
FILCH_REGISTER(PanelManager)

void PanelManager::Init() {
  Singleton<PanelManager>::Claim(this, SecondInstance::LastWins);
  for (auto& p : panels)
    if (Panel* panel = p.Get()) panel->Init();
  const auto children = transform().children();
  for (engine::GameObject* child : children) {
    Panel* panel = child->GetComponent<Panel>();
    if (!panel) {
      // One broken child must not keep the other panels from starting.
      engine::Log::Error("PanelManager: child \"" + child->name + "\" has no panel");
      continue;
    }
    panels.emplace_back(panel);
    panel->Init();
  }
}

Panel* PanelManager::GetPanel(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= panels.size()) {
    engine::Log::Error("PanelManager: no panel at index " + std::to_string(index));
    return nullptr;
  }
  return panels[static_cast<size_t>(index)].Get();
}

}  // namespace game
