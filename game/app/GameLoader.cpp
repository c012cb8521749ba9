/*
 * Loads scene 1 in the background while a bar fills and a label cycles its dots. Start launches
 * both routines; loading_ blocks a second Load until the first has let the scene activate.
 */
#include "game/app/GameLoader.h"

#include "game/common/Texts.h"

#include <array>
#include <string>

namespace game {

void GameLoader::Reflect(engine::TypeBuilder<GameLoader>& t) {
  t.Field("text", &GameLoader::text).Field("loadingBar", &GameLoader::loadingBar).Method("LoadScene", &GameLoader::LoadScene);
}
FILCH_REGISTER(GameLoader)

void GameLoader::Start() {
  LoadScene();
  StartCoroutine(Interface());
}

// One load at a time: a second would supersede the first under its running routine.
void GameLoader::LoadScene() {
  if (!loading_) StartCoroutine(Load());
}

void GameLoader::SetFill(float v) {
  if (engine::Image* bar = loadingBar.Get()) bar->fillAmount = v;
}

engine::Routine GameLoader::Load() {
  loading_ = true;
  co_await engine::WaitForSeconds{0.1f};
  engine::AsyncOperation* op = engine::Engine::Current().LoadSceneAsync(1);
  // Holds the loaded scene back until the bar has finished.
  op->allowSceneActivation = false;
  float counter = 0;
  SetFill(0);
  while (op->progress < 0.9f && !op->failed) {
    SetFill(op->progress);
    counter += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // Tops the loading time up to 2 seconds. A load of 0.5 s leaves t = 1.5, over which the bar runs
  // from 0.45 to 1. At 2 s or more t is zero or negative, so the loop and its division are
  // skipped.
  float t = 2.0f - counter;
  counter = 0;
  while (counter < t) {
    SetFill(counter * 0.55f / t + 0.45f);
    counter += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  SetFill(1);
  co_await engine::WaitForSeconds{0.3f};
  op->allowSceneActivation = true;
  loading_ = false;
}

engine::Routine GameLoader::Interface() {
  // The word in the player's language, then its dots.
  static const std::array<const char*, 6> kDots = {"", ".", "..", "...", "..", "."};
  while (enabled()) {
    const std::string word = LocalizedText("/Common/Loading", "LOADING");
    for (const char* dots : kDots) {
      if (engine::Text* label = text.Get()) label->text = word + dots;
      co_await engine::WaitForSeconds{0.15f};
    }
  }
}

}  // namespace game
