/*
 * Runs a level from set-up to its outcome. The plain map only switches its object on and off and
 * marks itself finished, while the full map keeps a hidden master playfield and plays on a fresh
 * copy, so a retry means discarding the copy and making another. LevelManager calls Init, SetUp
 * and Show in that order. Wins and losses go through one isFinished latch, which lets the first
 * outcome through to GameController until the next set-up clears it. Hints are routed by type to
 * the hint panel, the scene's dotted paths or a shared event.
 */
#include "game/level/LevelMap.h"

#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/HintPanel.h"
#include "game/level/GameController.h"
#include "game/level/Hints.h"
#include "game/level/ResultPanel.h"
#include "game/level/WinLoseController.h"

namespace game {

using engine::GameObject;

void LevelMap::Reflect(engine::TypeBuilder<LevelMap>& t) {
  t.Field("level", &LevelMap::level)
      .Field("content", &LevelMap::content)
      .Field("tempMap", &LevelMap::tempMap)
      .Field("cloneMap", &LevelMap::cloneMap)
      .Field("dynamicObj", &LevelMap::dynamicObj)
      .Field("dynamicContent", &LevelMap::dynamicContent)
      .Field("staticContent", &LevelMap::staticContent)
      .Field("cloneDynamicObj", &LevelMap::cloneDynamicObj)
      .Field("isAttached", &LevelMap::isAttached)
      .Field("next", &LevelMap::next)
      .Field("ambienceSource", &LevelMap::ambienceSource)
      .Field("hintStr", &LevelMap::hintStr)
      .Field("finishStr", &LevelMap::finishStr)
      .Field("isWater", &LevelMap::isWater)
      .Field("straightDragLesson", &LevelMap::straightDragLesson)
      .Field("canPlaySFX", &LevelMap::canPlaySFX)
      .Field("isInit", &LevelMap::isInit)
      .Field("isFinished", &LevelMap::isFinished)
      .Method("ShowHint", &LevelMap::ShowHint)
      .Method("Init", &LevelMap::Init)
      .Method("Check", &LevelMap::Check)
      .Method("Finish", &LevelMap::Finish)
      .Method("SkipFinish", &LevelMap::SkipFinish)
      .Method("Lose", &LevelMap::Lose)
      .Method("SetUp", &LevelMap::SetUp)
      .Method("Show", &LevelMap::Show)
      .Method("ResetPlaySFX", &LevelMap::ResetPlaySFX)
      .Method("MakeClone", &LevelMap::MakeClone)
      .Method("Deactive", &LevelMap::Deactive)
      .Method("Active", &LevelMap::Active)
      .Method("TurnOffTut", &LevelMap::TurnOffTut);
}
FILCH_REGISTER(LevelMap)

void LevelMap::Init() { isInit = true; }

void LevelMap::SetUp(int32_t lvl) {
  MyDebug::Log("SETUP " + gameObject()->name);
  level = lvl;
  Active();
}

void LevelMap::Show() { Active(); }
void LevelMap::Active() { gameObject()->SetActive(true); }

void LevelMap::Deactive() {
  MyDebug::Log("DeactiveLEvel");
  gameObject()->SetActive(false);
}

void LevelMap::StopAmbience() {
  if (engine::AudioSource* source = ambienceSource.Get()) source->Stop();
}

// The plain map's three endings share the same latch, so whichever comes first blocks the others.
// None of them reports to GameController; the full map overrides them to do that.
void LevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StopAmbience();
}

void LevelMap::SkipFinish() {
  if (isFinished) return;
  isFinished = true;
  StopAmbience();
}

void LevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  StopAmbience();
}

// Relies on the root's child order: child 0 is the master playfield. A root without children
// leaves tempMap empty, which Attach reports as an error.
void LevelMap::TakeMaster(bool hideDynamic) {
  engine::Transform& root = transform();
  if (root.childCount() == 0) return;
  GameObject* master = root.GetChild(0);
  tempMap = master;
  if (hideDynamic) master->SetActive(false);
  if (GameObject* dyn = master->transform().Find("Dynamic")) {
    dynamicObj = dyn;
    if (hideDynamic) dyn->SetActive(false);
  }
}

// Copies the master, never the running playfield, so changes made during play do not reach the
// next copy. The parameter is ignored; the source is tempMap, taken here without hiding it if Init
// has not already done so.
void LevelMap::Attach(GameObject*) {
  if (!tempMap) TakeMaster(false);
  GameObject* master = tempMap.Get();
  if (!master) {
    engine::Log::Error("level \"" + gameObject()->name + "\" has no playfield to copy");
    return;
  }
  engine::Engine& e = engine::Engine::Current();
  GameObject* copy = e.Instantiate(master, gameObject());
  // t_ goes up with each copy, so successive set-ups of one map produce map0, map1, map2.
  copy->name = "map" + std::to_string(t_);
  content = copy;
  engine::Transform& ct = copy->transform();
  // Position decides the roles: child 0 is the moving part and child 1 the fixed part. A missing
  // child clears its handle, so it cannot keep pointing into the previous copy.
  dynamicContent = ct.childCount() > 0 ? ct.GetChild(0) : nullptr;
  staticContent = ct.childCount() > 1 ? ct.GetChild(1) : nullptr;
  if (GameObject* d = dynamicContent.Get()) d->SetActive(true);
  ++t_;
  copy->SetActive(true);
  if (GameObject* d = dynamicContent.Get()) d->SetActive(true);
  isAttached = true;
}

// Takes a snapshot of the playfield as it is now, and a separate one of its moving part. Both are
// kept inactive under the map. Older snapshots are destroyed first, so at most one of each is
// held, and with no content the handles simply stay empty.
void LevelMap::MakeClone() {
  engine::Engine& e = engine::Engine::Current();
  if (GameObject* old = cloneMap.Get()) e.Destroy(old);
  if (GameObject* old = cloneDynamicObj.Get()) e.Destroy(old);
  cloneMap = nullptr;
  cloneDynamicObj = nullptr;
  if (GameObject* c = content.Get()) {
    GameObject* copy = e.Instantiate(c, gameObject());
    copy->SetActive(false);
    cloneMap = copy;
  }
  if (GameObject* d = dynamicContent.Get()) {
    GameObject* copy = e.Instantiate(d, gameObject());
    copy->SetActive(false);
    cloneDynamicObj = copy;
  }
}

void LevelMap::TurnOffTut() {
  engine::Transform& root = transform();
  if (root.childCount() > 1 && root.GetChild(1)->activeInHierarchy()) root.GetChild(1)->SetActive(false);
}

// ---- BrainQuizLevelMap ---------------------------------------------------------------------------

void BrainQuizLevelMap::Reflect(engine::TypeBuilder<BrainQuizLevelMap>& t) {
  t.Field("hintType", &BrainQuizLevelMap::hintType)
      .Field("hintSprite", &BrainQuizLevelMap::hintSprite)
      .Method("Clean", &BrainQuizLevelMap::Clean)
      .Method("OnClean", &BrainQuizLevelMap::OnClean)
      .Method("HideTut", &BrainQuizLevelMap::HideTut);
}
FILCH_REGISTER(BrainQuizLevelMap)

engine::SceneEvent& BrainQuizLevelMap::OnShowHint() {
  static engine::SceneEvent event;
  return event;
}

// Does its work once per map, although both LevelManager and SetUp call it. It reads the level and
// mode from GameController, so those must be current before the first call.
void BrainQuizLevelMap::Init() {
  if (isInit) return;
  isInit = true;
  if (!tempMap) TakeMaster(true);
  engine::Transform& root = transform();
  // The first Attach comes after this, so child 1 is still the tutorial here and not a playfield
  // copy.
  if (!tut_ && root.childCount() > 1) {
    tut_ = root.GetChild(1);
    GameController* gc = GameController::Instance();
    int current = gc ? gc->currentLevel : level;
    GameMode mode = gc ? gc->currentMode : GameMode::Mode0;
    // The tutorial shows only on the newest unlocked level.
    if (current < PrefInfo::GetTotalUnlockedLevel(mode)) tut_->SetActive(false);
  }
  // Attach treats child 0 as the moving part, so a master without one gets an empty "Dynamic" in
  // front. A master whose sole child is scenery then has Dynamic at 0 and the scenery at 1, where
  // Attach expects the fixed part.
  if (GameObject* master = tempMap.Get(); master && !master->transform().Find("Dynamic")) {
    GameObject* dyn = engine::Engine::Current().CreateGameObject("Dynamic", master);
    dyn->transform().SetSiblingIndex(0);  // the moving part is child 0 of every playfield
    dynamicObj = dyn;
  }
}

// Removes the running copy but leaves the master and the tutorial, which the next Attach and later
// retries still need.
void BrainQuizLevelMap::Clean() {
  engine::Engine& e = engine::Engine::Current();
  if (GameObject* c = content.Get()) e.Destroy(c);
  if (GameObject* d = dynamicContent.Get()) e.Destroy(d);
  if (GameObject* c = cloneMap.Get()) e.Destroy(c);
  cloneMap = nullptr;
  isAttached = false;
  cleaning_ = true;
}

// The old copy goes before the new one is made, and the latch opens last, once there is a
// playfield to play on. Init does nothing here if LevelManager has already called it.
void BrainQuizLevelMap::SetUp(int32_t) {
  Clean();
  Init();
  Attach(tempMap.Get());
  isFinished = false;
}

void BrainQuizLevelMap::Show() { Active(); }

void BrainQuizLevelMap::Check() {
  if (!isFinished) Finish();
}

// The latch is set before anything is reported, so a repeated call cannot finish the level twice.
// The win text is set before FinishLevel and only in Mode0.
void BrainQuizLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  GameController* gc = GameController::Instance();
  if (gc && gc->currentMode == GameMode::Mode0)
    if (ResultPanel* r = ResultPanel::Instance()) r->ChangeWinText(finishStr);
  if (gc) gc->FinishLevel();
}

// Leaves isFinished alone on purpose of order: setting it here would make the Finish call below
// return at once. The sequencer is looked up in the current copy, not in the master.
void BrainQuizLevelMap::SkipFinish() {
  WinLoseController* wl = nullptr;
  if (GameObject* c = content.Get()) wl = c->GetComponentInChildren<WinLoseController>(true);
  if (wl) {
    wl->onSkip();
  } else {
    // A level without its win sequence still finishes when skipped.
    Finish();
  }
}

// The latch closes before the 0.2 second wait, so a win signalled during that pause is ignored and
// GameOver still follows.
void BrainQuizLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoLose());
}

engine::Routine BrainQuizLevelMap::DoLose() {
  co_await engine::WaitForSeconds{0.2f};
  if (GameController* gc = GameController::Instance()) gc->GameOver();
}

void BrainQuizLevelMap::HideTut() {
  if (GameObject* t = tut_.Get()) t->SetActive(false);
}

// CanShowHint switches over the same types, so a new hint type or a changed condition has to be
// handled in both.
void BrainQuizLevelMap::ShowHint() {
  GameController* gc = GameController::Instance();
  switch (hintType) {
    case HintType::Text:
      if (gc && gc->currentMode == GameMode::Mode0) {
        // For level 7 the key is "/Hint/Level7".
        std::string key = "/Hint/Level" + std::to_string(gc->currentLevel);
        if (HintPanel* panel = HintPanel::Instance()) panel->SetUp(LocalizedText(key, key), false);
      }
      break;
    case HintType::Image:
      if (HintPanel* panel = HintPanel::Instance()) panel->SetUp(hintSprite, false);
      break;
    case HintType::NoHint:
      break;
    case HintType::ScenePath:
      if (Hints* h = engine::Engine::Current().FindObjectOfType<Hints>()) h->ShowHints();
      break;
    case HintType::Other:
      // With no listener this does nothing, and CanShowHint answers false for the same reason.
      if (!OnShowHint().Empty()) OnShowHint().Invoke();
      break;
  }
}

bool BrainQuizLevelMap::CanShowHint() const {
  switch (hintType) {
    case HintType::Text: {
      // The hint texts are written for the main levels only.
      GameController* gc = GameController::Instance();
      return gc && gc->currentMode == GameMode::Mode0;
    }
    case HintType::Image:
      return true;
    case HintType::NoHint:
      return false;
    case HintType::ScenePath:
      return engine::Engine::Current().FindObjectOfType<Hints>() != nullptr;
    case HintType::Other:
      return !OnShowHint().Empty();
  }
  // Reached only if hintType holds a number outside the enum; such a level counts as having no
  // hint.
  return false;
}

// ---- ThiefPuzzle ---------------------------------------------------------------------------------

void ThiefPuzzle::Reflect(engine::TypeBuilder<ThiefPuzzle>&) {}
FILCH_REGISTER(ThiefPuzzle)

void ThiefPuzzle::Finish() { BrainQuizLevelMap::Finish(); }

// Repeats the latch instead of calling the base Lose, which would start its own shorter wait and
// lead to a second GameOver.
void ThiefPuzzle::Lose() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoLoseWithClip());
}

// The clip starts first and the game over follows one second later, against 0.2 seconds in the
// full map.
engine::Routine ThiefPuzzle::DoLoseWithClip() {
  if (SoundManager* s = Sound()) s->PlaySFX(s->GetLoseClip(), 0.8f, 0);
  co_await engine::WaitForSeconds{1.0f};
  if (GameController* gc = GameController::Instance()) gc->GameOver();
}

}  // namespace game
