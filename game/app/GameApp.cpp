#include "game/app/GameApp.h"

namespace game {

engine::GameDefinition MakeGameDefinition() {
  engine::GameDefinition def;
  def.title = "Filch";
  def.buildScenes = {"scenes/Loading.json", "scenes/Main.json"};
  return def;
}

}  // namespace game
