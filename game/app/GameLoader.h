// The loading scene: loads the main scene behind a progress bar and a blinking label, for at
// least about 2.4 s so the title is seen.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameLoader : public engine::Component {
  FILCH_COMPONENT(GameLoader, engine::Component)
 public:
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Image> loadingBar;

  void Start() override;
  void LoadScene();

 private:
  engine::Routine Load();
  engine::Routine Interface();
  void SetFill(float v);

  bool loading_ = false;
};

}  // namespace game
