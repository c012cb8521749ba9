// The list of the 14 languages: one row per language (its flag, its name, and its name in its own
// script), the chosen one marked; choosing a row stores it and switches every label at once.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class LanguagePanel : public Panel {
  FILCH_COMPONENT(LanguagePanel, Panel)
 public:
  static LanguagePanel* Instance() { return Singleton<LanguagePanel>::Get(); }

  std::vector<engine::Handle<engine::Text>> texts;    // one row label per language
  std::vector<engine::Handle<engine::Image>> images;  // one mark per row, on for the chosen one
  std::map<std::string, engine::Handle<engine::Text>> dict;
  engine::Handle<engine::GameObject> holder;  // the rows, in the order of the codes
  bool first = false;                         // opened by the game itself: no analytics event
  engine::Color defC{0.5294118f, 0.5294118f, 0.5294118f, 1};

  // The rows' labels, in the order of the codes.
  static const std::vector<std::string>& Labels();

  void PostInit() override;
  void SetUp(bool first);
  void UpdateSelected();
  void Select(std::string key);
  void Close() override;
  void Deactive() override;
};

}  // namespace game
