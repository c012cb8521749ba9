// Renders a level, a template or a scene (optionally with one of its panels open) to a PNG, so
// content can be reviewed by looking at it.
//
//   preview --assets build/release/assets --level Mode0:3 --out level3.png
//   preview --assets build/release/assets --scene scenes/Main.json --panel Canvas/Panels/QuitPanel --out quit.png
//   preview --assets build/release/assets --template prefabs/Coin.json --out coin.png
//   preview ... --lang ar     (shows the texts of that language)
//   preview --assets build/release/assets --level Mode0:3 --panel Canvas/Panels/HintPanel --out hint.png
//                             (the level's own hint; --hint-image art/x.png shows that picture instead)
#include "engine/anim/AnimationModule.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawModule.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/UiDraw.h"
#include "game/app/LevelRequest.h"
#include "game/data/PrefInfo.h"
#include "game/economy/HintPanel.h"
#include "game/level/GameController.h"
#include "game/localization/Localization.h"
#include "game/menus/LevelChallengePanel.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/ui/Panel.h"
#include "game/ui/MessagePanel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Exit code 2 stands for a bad command line or an argument that will not parse. Exit code 1 stands
// for content that will not load, play, open or save.
int Usage() {
  std::fprintf(stderr,
               "usage: preview --assets DIR (--level MODE:N | --scene FILE [--panel PATH] | --template FILE)\n"
               "               --out FILE.png [--size WxH] [--seconds S] [--lang CODE] [--hint-image ART]\n"
               "               [--unlocked MODE:N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, scene, panel, templ, out, level, lang, hintImage, unlocked;
  int width = 1080, height = 1920;
  double seconds = 1.0;
  // Each test pairs a flag with its value. A flag that is the last word has no value to take, so
  // next() returns false, the remaining tests fail as well and the run ends in Usage().
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--assets" && next(assets)) continue;
    if (a == "--scene" && next(scene)) continue;
    if (a == "--panel" && next(panel)) continue;
    if (a == "--template" && next(templ)) continue;
    if (a == "--level" && next(level)) continue;
    if (a == "--out" && next(out)) continue;
    if (a == "--lang" && next(lang)) continue;
    if (a == "--hint-image" && next(hintImage)) continue;
    if (a == "--unlocked" && next(unlocked)) continue;
    if (a == "--seconds" && next(v)) {
      seconds = std::atof(v.c_str());
      continue;
    }
    // Both numbers must be read: "1080x1920" gives 2 and is accepted, while "1080" gives 1 and
    // falls through to the usage text.
    if (a == "--size" && next(v) && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2) continue;
    return Usage();
  }
  // More than one source may be named without an error. A level replaces the scene further down,
  // and a scene is taken before a template.
  if (assets.empty() || out.empty() || (scene.empty() && templ.empty() && level.empty())) return Usage();
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);

  // A store in memory starts empty and leaves no preferences behind, so the picture depends on the
  // arguments and the assets alone. It is declared outside the engine's block because it has to
  // outlive everything that reads preferences through SetPrefs.
  auto store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  if (!lang.empty()) {
    // As the game's --lang does: the language is chosen, the first-run choice is made.
    store->SetString("Language", lang);
    store->SetInt("FirstLang", 1);
  }
  // MODE:N: the mode's unlocked count, so the level lists show a player's progress.
  game::LevelRequest progress;
  if (!unlocked.empty()) {
    std::string error;
    if (!game::ParseLevelRequest(unlocked, progress, error)) {
      std::fprintf(stderr, "preview: %s\n", error.c_str());
      return 2;
    }
    game::PrefInfo::SetTotalUnlockedLevel(progress.level, progress.mode);
  }
  engine::Audio::InitNull();
  {
    // The inner block destroys the renderer, the draw module and the engine, in that order, before
    // localization shuts down and the preferences are detached below.
    engine::Engine e;
    e.assetsDir = assets;
    // The same size goes to the input and to the renderer, so the layout's screen matches the
    // picture.
    e.input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    engine::EnsureAnimationModule(e);
    game::Localization::Start(assets);  // the stored language, as at the game's start
    engine::DrawModule draw(e);
    int pass = engine::DrawModule::AddOverlayPass(
        100, [](engine::Renderer& r, const engine::PixelRect& viewport) { engine::DrawCanvases(r, viewport); });
    engine::SoftwareRenderer target(width, height);

    // The level is parsed before any scene loads, so a malformed MODE:N costs nothing. Levels are
    // played inside the main scene, hence the fixed scene path that overrides --scene.
    game::LevelRequest request;
    if (!level.empty()) {
      std::string error;
      if (!game::ParseLevelRequest(level, request, error)) {
        std::fprintf(stderr, "preview: %s\n", error.c_str());
        return 2;
      }
      scene = "scenes/Main.json";
    }
    if (!scene.empty()) {
      // The build list holds just this scene, which is why index 0 loads it.
      e.SetBuildScenes({scene});
      std::string error;
      if (!e.LoadScene(0, &error)) {
        std::fprintf(stderr, "preview: %s\n", error.c_str());
        return 1;
      }
    } else {
      e.SetBuildScenes({});
      engine::GameObject* t = e.LoadTemplate(templ);
      if (!t) return 1;
      e.Instantiate(t);
    }
    // One frame passes between loading and the lookups below, so the controller and the panel are
    // found and set up in a scene that has already ticked once.
    e.Frame(1.0 / 60);
    if (!level.empty()) {
      game::GameController* gc = game::GameController::Instance();
      if (!gc) {
        std::fprintf(stderr, "preview: the main scene has no level play controller\n");
        return 1;
      }
      gc->SetUp(request.level, request.mode, false, false, false);
      // A level that is not playing after SetUp counts as a failure, so no picture of an empty
      // board gets written.
      if (!gc->isPlaying) return 1;
    }
    if (!panel.empty()) {
      engine::GameObject* g = e.FindByPath(panel);
      game::Panel* p = g ? g->GetComponent<game::Panel>() : nullptr;
      if (!p) {
        std::fprintf(stderr, "preview: no panel at %s\n", panel.c_str());
        return 1;
      }
      game::GameController* gc = game::GameController::Instance();
      // Each step passes null along, so a scene without a controller, a level manager or a
      // selected level simply ends with no map.
      game::LevelManager* levels = gc ? gc->levelManager.Get() : nullptr;
      game::LevelMap* map = levels ? levels->selectedLevelMap.Get() : nullptr;
      // Panels that need content get it through their own SetUp, and the plain Show() is the last
      // resort. The order matters for a hint panel: a given picture wins, then the level's own
      // hint, and with neither it is just shown. The variable h stays in scope for the later
      // branches, which is how the map test can use it.
      if (auto* m = dynamic_cast<game::MessagePanel*>(p)) m->SetUp("Your progress is kept on this phone.", "Notice", false);
      else if (auto* h = dynamic_cast<game::HintPanel*>(p); h && !hintImage.empty()) h->SetUp(engine::AssetPath{hintImage}, false);
      else if (h && map) map->ShowHint();
      else if (auto* sel = dynamic_cast<game::SelectLevelPanel*>(p)) sel->SetUp(game::GameMode::Mode0);
      else if (auto* side = dynamic_cast<game::LevelChallengePanel*>(p))
        side->SetUp(progress.mode == game::GameMode::Mode0 ? game::GameMode::Mode1 : progress.mode);
      else p->Show();
    }
    // Steps the scene by fixed sixtieths, so the result does not depend on how fast the machine
    // is: --seconds 0.5 runs 30 frames. The count is cut to a whole number, and zero or less runs
    // none. The picture is then drawn once, from the final state.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) e.Frame(1.0 / 60);
    draw.DrawFrame(target);
    std::string error;
    if (!target.SavePng(out, &error)) {
      std::fprintf(stderr, "preview: %s\n", error.c_str());
      return 1;
    }
    // The pass was added through a static call and not through this draw module, so it is taken
    // off again by its handle.
    engine::DrawModule::RemoveOverlayPass(pass);
  }
  game::Localization::Shutdown();
  engine::SetPrefs(nullptr);
  std::printf("%s\n", out.c_str());
  return 0;
}
