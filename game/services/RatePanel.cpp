/*
 * Drives the star prompt from opening with nothing chosen to a confirmed or dismissed answer.
 * SetUp resets the hand and the choice before showing the panel; each SetStar call redraws the row
 * and leaves the count in currentStar, which RateNow then acts on. SetUp calls SetCanTap(false)
 * and Deactive reverses it, so the two belong together.
 */
#include "game/services/RatePanel.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/services/StoreLink.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

namespace game {

namespace {
// The hand's local position that puts it where `to` is. The two are siblings in the layout; their
// rectangles' offsets differ by what the hand must travel.
engine::Vec3 HandTarget(engine::GameObject* hand, engine::GameObject* to) {
  engine::Vec3 target = to->transform().localPosition;
  auto* from = hand->GetComponent<engine::RectTransform>();
  auto* end = to->GetComponent<engine::RectTransform>();
  // Without a rectangle on both objects the plain local position of `to` is the answer.
  if (from && end) {
    target.x += end->anchoredPosition.x - from->anchoredPosition.x;
    target.y += end->anchoredPosition.y - from->anchoredPosition.y;
  }
  return target;
}
}  // namespace

void RatePanel::Reflect(engine::TypeBuilder<RatePanel>& t) {
  t.Field("starImgs", &RatePanel::starImgs)
      .Field("starActiveSprite", &RatePanel::starActiveSprite)
      .Field("starDeactiveSprite", &RatePanel::starDeactiveSprite)
      .Field("starDeactivesSprite2", &RatePanel::starDeactivesSprite2)
      .Field("rateBtnImg", &RatePanel::rateBtnImg)
      .Field("rateBtn", &RatePanel::rateBtn)
      .Field("canRateImg", &RatePanel::canRateImg)
      .Field("notRateImg", &RatePanel::notRateImg)
      .Field("hand", &RatePanel::hand)
      .Field("endHand", &RatePanel::endHand)
      .Field("currentStar", &RatePanel::currentStar)
      .Method("SetUp", &RatePanel::SetUp)
      .Method("SetStar", &RatePanel::SetStar)
      .Method("RateNow", &RatePanel::RateNow)
      .Method("Later", &RatePanel::Later);
}
FILCH_REGISTER(RatePanel)

void RatePanel::PostInit() {
  Singleton<RatePanel>::Claim(this, SecondInstance::LastWins);
  // The layout position is copied here because the tween in SetStar overwrites it; SetUp goes back
  // to this copy.
  if (engine::GameObject* h = hand.Get()) handStart_ = h->transform().localPosition;
}

void RatePanel::SetUp() {
  // The hand starts over again from where the layout put it.
  if (engine::GameObject* h = hand.Get()) {
    // Killed first: a tween left from the last opening would go on moving the hand after the
    // reset.
    engine::Tween::KillAll(h);
    h->transform().localPosition = handStart_;
  }
  // Clearing takes the same path as a tap, so the button and all stars are redrawn, and the click
  // sound plays too.
  SetStar(-1);
  Show();
  SetCanTap(false);
}

void RatePanel::SetStar(int32_t index) {
  if (index < -1 || index > 4) return;
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
  if (engine::Button* b = rateBtn.Get()) b->SetInteractable(index != -1);
  // The index counts from 0 and the stars from 1: index 2 gives 3, and -1 gives 0, which RateNow
  // takes as no choice.
  currentStar = index + 1;
  for (size_t i = 0; i < starImgs.size(); ++i) {
    engine::Image* star = starImgs[i].Get();
    if (!star) continue;
    const int32_t at = static_cast<int32_t>(i);
    star->SetSprite(at <= index ? starActiveSprite : (i == 4 ? starDeactivesSprite2 : starDeactiveSprite));
  }
  if (engine::Image* img = rateBtnImg.Get()) img->SetSprite(currentStar > 0 ? canRateImg : notRateImg);
  engine::GameObject* h = hand.Get();
  engine::GameObject* to = endHand.Get();
  // Real time: the panel may be open over a paused game.
  if (index == 4 && h && to) engine::Tween::MoveLocal(h, HandTarget(h, to), 0.25f).SetRealTime();
}

void RatePanel::RateNow() {
  if (currentStar <= 0) return;  // the button is off until a star is chosen
  // One to four stars skip the store and go straight on to closing, logging and storing.
  if (currentStar == 5) {
    const std::string link = StorePageUrl();
    // An empty link means the store settings gave no page; the rating is still recorded below.
    if (!link.empty()) {
      MyDebug::Log("RATE: open " + link);
      if (MasterControl* hub = MasterControl::Instance()) hub->OpenURL(link);
    }
  }
  Close();
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("RATE_CLICK");
  Pref::Set(PrefKeys::Rate, 1);
}

// Leaves the Rate preference untouched, unlike RateNow.
void RatePanel::Later() { Close(); }

void RatePanel::Close() {
  Hide();
  PlayClick();
}

void RatePanel::Deactive() {
  Panel::Deactive();
  SetCanTap(true);
}

}  // namespace game
