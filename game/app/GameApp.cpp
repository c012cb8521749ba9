#include "game/app/GameApp.h"

#include "engine/anim/AnimationModule.h"

#include "game/app/LevelRequest.h"
#include "game/data/PrefInfo.h"

namespace game {

engine::GameDefinition MakeGameDefinition() {
  engine::GameDefinition def;
  def.title = "Filch";
  def.buildScenes = {"scenes/Loading.json", "scenes/Main.json"};
  def.firstScene = [] { return PendingLevelRequest() ? 1 : 0; };
  def.beforeFirstScene = [](engine::Engine& e) { engine::EnsureAnimationModule(e); };

  engine::ExtraOption level;
  level.name = "--level";
  level.arg = "MODE:N";
  level.help = "play level N of MODE (Mode0..Mode3) at once, skipping the loading and home screens";
  level.runsSomething = true;
  level.parse = [](const std::string& value, std::string& error) {
    LevelRequest r;
    if (!ParseLevelRequest(value, r, error)) return false;
    PendingLevelRequest() = r;
    return true;
  };
  level.apply = [] {
    const LevelRequest& r = *PendingLevelRequest();
    // As for a player who reached it.
    if (PrefInfo::GetTotalUnlockedLevel(r.mode) < r.level) PrefInfo::SetTotalUnlockedLevel(r.level, r.mode);
    engine::Application::WaitForOrigin();
  };
  def.options.push_back(std::move(level));
  return def;
}

}  // namespace game
