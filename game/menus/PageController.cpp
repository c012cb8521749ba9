/*
 * Fills one page of main-level buttons and handles taps on them. PageController turns a 1-based
 * page into consecutive level numbers, and each LevelBtn works out its own look from saved
 * progress, hiding itself past the last level. A tap relies on the level and lock state stored by
 * the last SetUp, so a page must be set up again after progress changes. Show only plays the
 * opening animation and expects the buttons to be filled already.
 */
#include "game/menus/PageController.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/menus/LevelPages.h"
#include "game/menus/SelectLevelPanel.h"
#include "game/services/AdsState.h"
#include "game/ui/MessagePanel.h"

#include <algorithm>
#include <string>

namespace game {

void LevelBtn::Reflect(engine::TypeBuilder<LevelBtn>& t) {
  t.Field("levelDoneTmp", &LevelBtn::levelDoneTmp)
      .Field("levelCurrentTmp", &LevelBtn::levelCurrentTmp)
      .Field("currentObj", &LevelBtn::currentObj)
      .Field("doneObj", &LevelBtn::doneObj)
      .Field("lockObj", &LevelBtn::lockObj)
      .Field("btn", &LevelBtn::btn)
      .Field("level", &LevelBtn::level)
      .Field("mode", &LevelBtn::mode)
      .Method("SetUp", &LevelBtn::SetUp)
      .Method("OnClick", &LevelBtn::OnClick);
}
FILCH_REGISTER(LevelBtn)

namespace {
int LevelCount(GameMode mode) {
  Controller* c = Controller::Instance();
  return c ? c->GetTotalLevel(mode) : 0;
}
}  // namespace

void LevelBtn::SetUp(int32_t lvl, GameMode m) {
  const int total = LevelCount(m);
  const int unlocked = std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), LevelCount(GameMode::Mode0));
  const pages::Look look = pages::MainLook(lvl, total, unlocked);
  // Returns before the fields are written, so a hidden button keeps the level and lock state of
  // its previous page until it is set up again.
  if (look == pages::Look::Hidden) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  level = lvl;
  mode = m;
  if (engine::Text* t = levelDoneTmp.Get()) t->text = std::to_string(lvl);
  if (engine::Text* t = levelCurrentTmp.Get()) t->text = std::to_string(lvl);
  isLock = look == pages::Look::Locked;
  // True for the last level of each full page: 12, 24, 36.
  isBoss = lvl % pages::kMainPerPage == 0;
  // Ends up as the one state object switched on, or null if that object is not assigned.
  engine::GameObject* shown = nullptr;
  for (const auto& [obj, on] : {std::pair{&lockObj, look == pages::Look::Locked},
                                std::pair{&currentObj, look == pages::Look::Current},
                                std::pair{&doneObj, look == pages::Look::Done}}) {
    engine::GameObject* g = obj->Get();
    if (!g) continue;
    g->SetActive(on);
    if (on) shown = g;
  }
  // The button's press tint must act on the picture now visible, so the target follows the active
  // state object. With none shown, the old target stays.
  if (engine::Button* b = btn.Get(); b && shown) b->targetGraphic = shown->GetComponent<engine::Image>();
}

void LevelBtn::OnClick() {
  // A drag across the page can end on a button; without this check, swiping between pages would
  // also start a level.
  if (SelectLevelPanel* p = Singleton<SelectLevelPanel>::Live())
    if (SwiftController* swipe = p->sController.Get(); swipe && swipe->IsSwipe()) return;
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::homeClick);
  // The unlock-all state skips both the lock and the heart check.
  if (CurrentAdsState() != AdsState::UnlockAll) {
    if (isLock) {
      if (MessagePanel* m = MessagePanel::Instance())
        m->SetUp(LocalizedText("/FinishMode/KeepPlayingText", "Keep playing the main levels to unlock more!"),
                 LocalizedText("/Common/MessageText", "Message"), false);
      return;
    }
    HeartManager* hearts = HeartManager::Instance();
    if (!hearts || !hearts->CanPlay()) {
      if (HeartPanel* h = HeartPanel::Instance()) h->SetUp();
      return;
    }
  }
  // Reached only once every refusal has returned, so the list stays open behind a message or the
  // heart panel.
  if (SelectLevelPanel* p = SelectLevelPanel::Instance()) p->Close();
  if (Controller* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, false, false);
}

void PageController::Reflect(engine::TypeBuilder<PageController>& t) {
  t.Field("listBtns", &PageController::listBtns)
      .Field("chap", &PageController::chap)
      .Method("SetUp", &PageController::SetUp)
      .Method("Show", &PageController::Show);
}
FILCH_REGISTER(PageController)

void PageController::PlaceButtons() {
  // The laid-out positions are recorded once, before any mirroring. Reading them again later would
  // take already flipped values and turn the page back the wrong way.
  if (columnX_.empty())
    for (const auto& h : listBtns) {
      auto* r = h.Get() ? h.Get()->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
      // A missing button or transform still adds an entry, which keeps the indices in step with
      // listBtns.
      columnX_.push_back(r ? r->anchoredPosition.x : 0);
    }
  for (size_t i = 0; i < listBtns.size() && i < columnX_.size(); ++i)
    if (LevelBtn* b = listBtns[i].Get())
      if (auto* r = b->gameObject()->GetComponent<engine::RectTransform>())
        r->anchoredPosition.x = mirrored ? -columnX_[i] : columnX_[i];
}

void PageController::SetUp(int32_t chapter) {
  chap = chapter;
  // Repeated on every page, so a change of text direction takes effect at the next SetUp.
  PlaceButtons();
  // With no live panel the page falls back to the main mode.
  SelectLevelPanel* panel = Singleton<SelectLevelPanel>::Live();
  const GameMode m = panel ? panel->mode : GameMode::Mode0;
  // Page 2 starts at 12 * 2 - 12 + 1 = 13, so its buttons take 13, 14 and so on in list order.
  const int first = pages::FirstLevelOfChap(chapter, pages::kMainPerPage);
  for (size_t i = 0; i < listBtns.size(); ++i)
    if (LevelBtn* b = listBtns[i].Get()) b->SetUp(first + static_cast<int>(i), m);
}

void PageController::Show() {
  for (const auto& h : listBtns) {
    LevelBtn* b = h.Get();
    if (!b) continue;
    engine::GameObject* g = b->gameObject();
    // Stops a tween left from an earlier opening, which would otherwise go on writing the scale
    // alongside the new one.
    engine::Tween::KillAll(g);
    // Starts from nothing so that each opening grows the buttons from zero, even if the last one
    // was cut short.
    g->transform().localScale = {0, 0, 0};
    // Real time: the panel opens over a game that may have been paused.
    engine::Tween::Scale(g, {1, 1, 1}, 0.2f).SetRealTime();
  }
}

}  // namespace game
