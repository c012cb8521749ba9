// filch_ad_showcase FORMAT [filch options...]: the game itself, in which one advertisement of
// FORMAT (rewarded, interstitial or banner) is asked for from the ad network as soon as the main
// scene is up: the end-to-end tests show and screenshot the test card through it. Everything else
// is the real game, options included.
#include "engine/app/Application.h"
#include "engine/platform/AdNetwork.h"
#include "game/app/GameApp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Showcase {
  engine::AdFormat format = engine::AdFormat::Rewarded;
  bool initializing = false, loading = false, shown = false;

  void Step(engine::Engine& e) {
    engine::AdNetwork* network = engine::FindAdNetwork();
    if (!network || shown || !e.activeScene() || e.activeScene()->name() != "Main") return;
    const std::string unit = "showcase";
    if (!initializing) {
      initializing = true;
      network->Initialize("showcase");
    } else if (network->initialized() && !loading) {
      loading = true;
      network->Load(format, unit);
    } else if (loading && network->IsReady(format, unit)) {
      shown = true;
      network->Show(format, unit);
    }
  }
};

Showcase g_showcase;

}  // namespace

int main(int argc, char** argv) {
  const std::string format = argc > 1 ? argv[1] : "";
  if (format == "rewarded") g_showcase.format = engine::AdFormat::Rewarded;
  else if (format == "interstitial") g_showcase.format = engine::AdFormat::Interstitial;
  else if (format == "banner") g_showcase.format = engine::AdFormat::Banner;
  else {
    std::fprintf(stderr, "usage: filch_ad_showcase rewarded|interstitial|banner [filch options...]\n");
    return 2;
  }
  engine::GameDefinition game = game::MakeGameDefinition();
  game.beforeFrame = [before = game.beforeFrame](engine::Engine& e) {
    if (before) before(e);
    g_showcase.Step(e);
  };
  std::vector<char*> args = {argv[0]};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  return engine::Application::Main(static_cast<int>(args.size()), args.data(), game);
}
