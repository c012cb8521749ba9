/*
 * Starts the main scene and begins levels. Awake prepares stored values, then launches one of two
 * routines: PlayRequestedLevel when a level request is pending, or DelaySetUp, which leads to the
 * home screen. PlayChallenge refuses levels past the end of a mode and passes the others through
 * PrepareLevel and DoSetUpGame to GameController::SetUp. The unlock table ties progress in Mode0
 * to the other modes: GetMaxLevel counts the thresholds already passed, and IsAtUnlockLevel finds
 * the row that holds a given level.
 */
#include "game/app/Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/app/LevelRequest.h"
#include "game/app/MenuController.h"
#include "engine/app/Application.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/menus/FinishEndlessPanel.h"
#include "game/menus/Home.h"
#include "game/services/MasterControl.h"
#include "engine/storage/PrefStore.h"

#include <algorithm>

namespace game {

using engine::Value;

const std::array<std::string, 4> Controller::MODE_NAMES = {"RUVOZ ORID", "REDER OROZE", "ZUD UDUZEZ",
                                                            "RUD IVUDIZO"};

// Row r belongs to mode r + 1. In rows 0 to 2 the thresholds come in pairs 30 levels apart (15 and
// 20, then 45 and 50), which is why IsAtUnlockLevel can tell the first of a pair by its even
// column. No number occurs in two of these rows, so a level matches one row at most.
const std::array<std::array<int, Controller::kUnlockColumns>, 4> Controller::levelChallengeUnlock = {{
    {15, 20, 45, 50, 75, 80, 105, 110, 135, 140, 165, 170, 195, 200, 225, 230, 255, 260},
    {25, 30, 55, 60, 85, 90, 115, 120, 145, 150, 175, 180, 205, 210, 235, 240, 265, 270},
    {35, 40, 65, 70, 95, 100, 125, 130, 155, 160, 185, 190, 215, 220, 245, 250, 275, 280},
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
}};

void Controller::Reflect(engine::TypeBuilder<Controller>& t) {
  t.Field("pleaseWaitPanel", &Controller::pleaseWaitPanel)
      .Field("stamplayer", &Controller::stamplayer)
      .Method("PlayChallenge", &Controller::PlayChallenge)
      .Method("PrepareLevel", &Controller::PrepareLevel)
      .Method("SetUp", &Controller::SetUp)
      .Method("SetUpHome", &Controller::SetUpHome)
      .Method("GetTotalLevel", &Controller::GetTotalLevel)
      .Method("GetMaxLevel", &Controller::GetMaxLevel)
      .Method("IsPointerOverUIObject", &Controller::IsPointerOverUIObject)
      .Method("isStamping", &Controller::isStamping);
}
FILCH_REGISTER(Controller)

AdsState CurrentAdsState() {
  // Without the hub nothing can have changed the state from what the build says.
  MasterControl* hub = MasterControl::Live();
  return hub ? hub->adsState : kBuildAdsState;
}

// The gain shrinks in steps: level 99 still draws from 0.35 to 0.45, level 100 from 0.15 to 0.25,
// and from level 200 on it is 0.05 to 0.1. Each call advances the global generator.
float Controller::IQIncrement(int level) {
  engine::Random& r = engine::Random::Global();
  if (level < 100) return r.Range(0.35f, 0.45f);
  if (level < 200) return r.Range(0.15f, 0.25f);
  return r.Range(0.05f, 0.1f);
}

// Three unlocked levels give 80 plus three draws of 0.35 to 0.45, so about 81.05 to 81.35. A count
// of zero or less skips the loop and gives exactly 80.
float Controller::SeedIQ(int unlockedLevels) {
  float iq = 80.0f;
  // A damaged count must not spin for billions of levels; no mode has more than kMaxLevel.
  unlockedLevels = std::min(unlockedLevels, kMaxLevel);
  for (int i = 1; i <= unlockedLevels; ++i) iq += IQIncrement(i);
  return iq;
}

void Controller::Awake() {
  // Set before the singleton claim, so a second controller applies it too.
  engine::Engine::Current().targetFrameRate = 60;
  // The first controller stays; this one does nothing more.
  if (!Singleton<Controller>::Claim(this, SecondInstance::KeepFirst)) return;
  // The hub outlives the scene: it borrows the overlay its checks show and the normal levels' count.
  if (MasterControl* hub = MasterControl::Live()) {
    hub->pleaseWaitPanel = pleaseWaitPanel;
    // The callback looks the controller up at each call instead of capturing this, because the hub
    // can call it after this scene's controller is gone. It then answers kMaxLevel.
    hub->mainLevelCount = [] {
      Controller* c = Singleton<Controller>::Live();
      return c ? c->GetTotalLevel(GameMode::Mode0) : kMaxLevel;
    };
  }

  // A requested level works the IQ out once it has loaded, from the count it raises.
  if (!PendingLevelRequest() && !PrefInfo::IQSeeded())
    PrefInfo::StoreStartingIQ(SeedIQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));

  if (CurrentAdsState() == AdsState::UnlockAll) {
    // The three balances are written as one transaction. This happens at each start of the main
    // scene in this state, so amounts spent earlier are set back to these figures.
    engine::PrefStore::Transaction tx(engine::Prefs());
    PrefInfo::SetCoin(50000);
    PrefInfo::SetGem(5000);
    PrefInfo::SetHint(500);
    tx.Commit();
  }

  if (PendingLevelRequest()) {
    StartCoroutine(PlayRequestedLevel());
    return;
  }
  StartCoroutine(DelaySetUp());
}

engine::Routine Controller::PlayRequestedLevel() {
  // The main scene's first frame: every manager has started by now.
  co_await engine::NextFrame{};
  // Copied out before the reset, since the slot is shared. Clearing it makes a later load of the
  // main scene go to the home screen instead of replaying the request.
  LevelRequest r = *PendingLevelRequest();
  PendingLevelRequest().reset();
  // Straight into a level: the home screen (and its start-up cover) stays out of the way.
  if (MenuController* menu = MenuController::Instance())
    if (Home* home = menu->home.Get()) home->Deactive();
  GameController* gc = GameController::Instance();
  if (gc) gc->SetUp(r.level, r.mode, false, false, false);
  // isPlaying is read straight after SetUp as the sign that the level loaded, so SetUp has to
  // settle it before it returns.
  if (!gc || !gc->isPlaying) {
    // A data error: the run ends, and nothing stored has moved for a level nobody could play.
    engine::Log::Error("--level " + ToString(r.mode) + ":" + std::to_string(r.level) +
                       ": that level cannot be loaded, so nothing was played or stored");
    engine::Engine::Current().RequestQuit(1);
    co_return;
  }
  // As for a player who reached it.
  PrefInfo::ReachLevel(r.level, r.mode, &Controller::SeedIQ);
  // Scripts, --run-for and trace stamps count from the frame the level is set up on.
  engine::Application::MarkOrigin();
}

// The one-frame wait lets the other managers start before the home screen is set up, 1.5 seconds
// later.
engine::Routine Controller::DelaySetUp() {
  co_await engine::NextFrame{};
  co_await engine::WaitForSeconds{1.5f};
  SetUp();
  co_await engine::NextFrame{};
}

void Controller::SetUp() { SetUpHome(); }

void Controller::SetUpHome() {
  // Cleared before the menu is set up, so the home screen does not start with a finished level
  // still flagged.
  if (GameController* gc = GameController::Instance()) gc->isLevelDone = false;
  if (MenuController* menu = MenuController::Instance()) menu->SetUp();
  else engine::Log::WarnOnce("absent:MenuController", "MenuController is absent: the home screen cannot show");
}

// Returns 0 when the level manager cannot be reached. PlayChallenge then takes any level from 1 up
// as past the end and starts nothing, and GetMaxLevel also comes to 0.
int Controller::GetTotalLevel(GameMode mode) {
  GameController* gc = GameController::Instance();
  LevelManager* lm = gc ? gc->levelManager.Get() : nullptr;
  if (!lm) {
    engine::Log::WarnOnce("absent:LevelManager", "the level manager is absent: no levels to count");
    return 0;
  }
  return lm->GetTotalLevel(static_cast<int32_t>(mode));
}

// Each threshold strictly below the unlocked Mode0 count opens ten levels. With 50 unlocked, Mode1
// has passed 15, 20 and 45 but not 50, which gives 30, capped at the levels the mode really has.
int Controller::GetMaxLevel(GameMode currentMode) {
  int m = static_cast<int>(currentMode);
  // The main sequence has no unlock row: all of its levels count.
  if (m == 0) return GetTotalLevel(GameMode::Mode0);
  // Must come before the table lookup, which uses m - 1 as its row index.
  if (m < 1 || m > 3) return 0;
  int u = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  int passed = 0;
  for (int e : levelChallengeUnlock[static_cast<size_t>(m - 1)])
    if (e < u) ++passed;
  return std::min(passed * 10, GetTotalLevel(currentMode));
}

// Returns the row (0 to 2) whose threshold equals the level, or -1. Level 45 sits in row 0, column
// 2, so isFirst is true; level 20 is in row 0, column 1, so it is false.
int Controller::IsAtUnlockLevel(int currentLevel, bool& isFirst) {
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < static_cast<size_t>(kUnlockColumns); ++c) {
      if (levelChallengeUnlock[r][c] == currentLevel) {
        isFirst = c % 2 == 0;
        return static_cast<int>(r);
      }
    }
  }
  // Also written on a miss, so the caller's flag never keeps an old value.
  isFirst = false;
  return -1;
}

void Controller::PlayChallenge(int level, GameMode mode, bool delay, bool isRandom) {
  MyDebug::Log("LEVEL: " + std::to_string(level) + " " + ToString(mode));
  // Past the last level nothing is started: an open home screen is closed and the panel tells the
  // player to wait for more. isStarted is set on this path as well as on the normal one.
  if (level > GetTotalLevel(mode)) {
    Home* home = Home::Instance();
    if (home && home->IsOpen()) home->Deactive();
    if (FinishEndlessPanel* panel = FinishEndlessPanel::Instance())
      panel->SetUp(LocalizedText("/Common/AvailableNextUpdateText", "New levels are on their way. Stay tuned!"));
    if (home) home->isStarted = true;
    return;
  }
  if (Home* home = Home::Instance()) home->isStarted = true;
  PrepareLevel(level, mode, delay, isRandom);
  if (MenuController* menu = MenuController::Instance())
    if (Home* home = menu->home.Get()) home->Hide();
}

void Controller::PrepareLevel(int level, GameMode mode, bool delay, bool isRandom) {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::openGame, 0.6f);
  StartCoroutine(DoSetUpGame(level, mode, delay, isRandom));
}

// The game controller is looked up after the optional half-second wait, so the one used is the one
// that exists then.
engine::Routine Controller::DoSetUpGame(int level, GameMode mode, bool delay, bool isRandom) {
  if (delay) co_await engine::WaitForSeconds{0.5f};
  if (GameController* gc = GameController::Instance()) gc->SetUp(level, mode, false, true, isRandom);
  else engine::Log::WarnOnce("absent:GameController", "GameController is absent: no level can start");
}

// The first touch takes precedence over the mouse. Without an installed overUI hook the answer is
// false.
bool Controller::IsPointerOverUIObject() {
  const engine::PointerHooks& hooks = engine::GetPointerHooks();
  if (!hooks.overUI) return false;
  const engine::Input& in = engine::Engine::Current().input();
  engine::Vec2 p = in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
  return hooks.overUI(p);
}

// Tests a circle of radius 1 in world units around the pointer against the stamplayer mask. A
// missing hook, or a pointer that maps to no world point, counts as not stamping.
bool Controller::isStamping() {
  const engine::PointerHooks& hooks = engine::GetPointerHooks();
  if (!hooks.screenToWorld || !hooks.overlapCircle) return false;
  const engine::Input& in = engine::Engine::Current().input();
  engine::Vec2 p = in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
  std::optional<engine::Vec2> world = hooks.screenToWorld(p);
  return world && hooks.overlapCircle(*world, 1.0f, static_cast<uint32_t>(stamplayer));
}

}  // namespace game
