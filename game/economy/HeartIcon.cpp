/*
 * Shows the heart count and a countdown, both taken from HeartManager. Enabling the widget
 * subscribes it once and paints the current values straight away; after that the two notices
 * repaint it. The count is updated even while the widget is disabled, but the time only while
 * isActive is set.
 */
#include "game/economy/HeartIcon.h"

#include "engine/core/GameObject.h"
#include "game/common/Texts.h"

#include <cstdio>

namespace game {

void HeartIcon::Reflect(engine::TypeBuilder<HeartIcon>& t) {
  t.Field("amountText", &HeartIcon::amountText)
      .Field("timeText", &HeartIcon::timeText)
      .Field("timePanel", &HeartIcon::timePanel)
      .Field("moreIcon", &HeartIcon::moreIcon)
      .Field("onClick", &HeartIcon::onClick)
      .Method("OnUpdate", &HeartIcon::OnUpdate)
      .Method("OnClick", &HeartIcon::OnClick)
      .Method("SetUp", &HeartIcon::SetUp);
}
FILCH_REGISTER(HeartIcon)

std::string HeartIcon::CountdownText(TimeSpan span) {
  // A countdown already past zero waits for its tick; it never shows a minus sign.
  const int64_t total = std::max<int64_t>(0, span.count());
  char buf[16];
  // 125 seconds gives 02:05. Minutes are taken modulo 60, so the text is always five characters
  // and fits buf.
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
  return buf;
}

std::string HeartIcon::FullText() { return "<size=34>" + LocalizedText("/Heart/Lives", "Lives") + "</size>"; }

void HeartIcon::OnEnable() {
  if (!subscribed_) {
    // For the widget's lifetime: the subscriptions go with the component.
    subscribed_ = true;
    // The callbacks hold a handle and look the manager up at each notice, so they do nothing when
    // either is gone.
    const engine::Handle<HeartIcon> self(this);
    onCount_ = HeartManager::onUpdate().Subscribe([self] {
      HeartIcon* icon = self.Get();
      HeartManager* hearts = HeartManager::Instance();
      if (icon && hearts) icon->OnUpdate(hearts->currentHeart);
    });
    onTime_ = HeartManager::onUpdateTime().Subscribe([self] {
      HeartIcon* icon = self.Get();
      HeartManager* hearts = HeartManager::Instance();
      if (icon && hearts) icon->OnUpdateTime(hearts->span);
    });
  }
  // Set before the first paint below, since OnUpdateTime() does nothing while it is false.
  isActive = true;
  HeartManager* hearts = HeartManager::Instance();
  if (!hearts) return;
  OnUpdate(hearts->currentHeart);
  if (engine::Text* text = timeText.Get()) {
    // Stands until OnUpdateTime() puts the countdown in its place, which it does when hearts are
    // below the maximum.
    text->text = FullText();
    OnUpdateTime(hearts->span);
  }
}

void HeartIcon::OnDisable() { isActive = false; }

void HeartIcon::OnUpdate(int32_t totalHeart) {
  if (engine::Text* text = amountText.Get()) text->text = std::to_string(totalHeart);
  if (engine::GameObject* more = moreIcon.Get()) more->SetActive(totalHeart < HeartManager::MAX_HEART);
}

void HeartIcon::OnUpdateTime(TimeSpan span) {
  engine::Text* text = timeText.Get();
  if (!isActive || !text) return;
  HeartManager* hearts = HeartManager::Instance();
  if (!hearts) return;
  engine::GameObject* backdrop = timePanel.Get();
  // At the maximum there is nothing to count down, so the label replaces the time and its backdrop
  // is hidden.
  if (hearts->currentHeart >= HeartManager::MAX_HEART) {
    text->text = FullText();
    if (backdrop) backdrop->SetActive(false);
    return;
  }
  if (backdrop && !backdrop->activeSelf()) backdrop->SetActive(true);
  text->text = CountdownText(span);
}

void HeartIcon::OnClick() {
  if (!onClick.Empty()) onClick.Invoke();
}

}  // namespace game
