#include "game/ui/PanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDump.h"

#include <algorithm>

namespace game {

namespace {
// Sibling indices from the root down: sorting by them is drawing order, the bottom panel first.
std::vector<size_t> DrawKey(const engine::GameObject* g) {
  std::vector<size_t> key;
  for (; g; g = g->transform().parent()) key.insert(key.begin(), g->transform().GetSiblingIndex());
  return key;
}

// The open panels' class names, bottom to top, for the UI dump of scripted runs.
std::vector<std::string> OpenPanelNames() {
  std::vector<const Panel*> open;
  if (PanelManager* m = PanelManager::Instance())
    for (const auto& h : m->panels)
      if (const Panel* p = h.Get(); p && p->gameObject()->activeInHierarchy() &&
                                    std::find(open.begin(), open.end(), p) == open.end())
        open.push_back(p);
  std::stable_sort(open.begin(), open.end(),
                   [](const Panel* a, const Panel* b) { return DrawKey(a->gameObject()) < DrawKey(b->gameObject()); });
  std::vector<std::string> names;
  for (const Panel* p : open) names.push_back(p->PanelName());
  return names;
}
}  // namespace

void PanelManager::Reflect(engine::TypeBuilder<PanelManager>& t) {
  t.Field("panels", &PanelManager::panels).Method("Init", &PanelManager::Init);
}
FILCH_REGISTER(PanelManager)

void PanelManager::Init() {
  Singleton<PanelManager>::Claim(this, SecondInstance::LastWins);
  engine::SetOpenPanelsSource(&OpenPanelNames);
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
  // Can still be null for a valid index when the handle is empty.
  return panels[static_cast<size_t>(index)].Get();
}

}  // namespace game
