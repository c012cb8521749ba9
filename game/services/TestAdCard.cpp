/*
 * Mirrors the ad network's state onto the card and the banner strip. It polls: each Update asks
 * the network what is on screen, switches the two objects to match and rewrites a text only when
 * its content differs from the last one set. Close just passes the request on, and the card goes
 * away when an Update finds no ad on screen.
 */
#include "game/services/TestAdCard.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace game {

void TestAdCard::Reflect(engine::TypeBuilder<TestAdCard>& t) {
  t.Field("card", &TestAdCard::card)
      .Field("banner", &TestAdCard::banner)
      .Field("formatText", &TestAdCard::formatText)
      .Field("countdownText", &TestAdCard::countdownText)
      .Method("Close", &TestAdCard::Close);
}
FILCH_REGISTER(TestAdCard)

std::string TestAdCard::FormatKey(engine::AdFormat format) {
  return format == engine::AdFormat::Rewarded ? "/Ads/RewardedFormat" : "/Ads/InterstitialFormat";
}

// An earned reward is answered first, whatever time is left. Otherwise 4.2 seconds give "5", and
// the 1e-6 keeps a rounding error such as 3.0000001 from showing as 4.
std::pair<std::string, std::vector<std::string>> TestAdCard::Countdown(const engine::AdOnScreen& ad) {
  if (ad.rewardEarned) return {"/Ads/RewardEarned", {}};
  // Whole seconds, rounded up: "1 s" until the very end, never "0 s" while it still runs.
  const auto seconds = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft) - 1e-6));
  const std::string key = ad.format == engine::AdFormat::Rewarded ? "/Ads/RewardIn" : "/Ads/ClosesIn";
  return {key, {std::to_string(std::max(seconds, 0))}};
}

void TestAdCard::Update() {
  engine::AdNetwork* network = engine::FindAdNetwork();
  // No network counts as no ad, so the card is switched off in that case too.
  const std::optional<engine::AdOnScreen> shown = network ? network->onScreen() : std::nullopt;
  if (engine::GameObject* strip = banner.Get()) {
    const bool on = network && network->bannerShown();
    if (strip->activeSelf() != on) strip->SetActive(on);
  }
  engine::GameObject* full = card.Get();
  if (!full) return;
  if (full->activeSelf() != shown.has_value()) full->SetActive(shown.has_value());
  if (!shown) {
    // Forgotten while no ad shows, so the next one sets both texts again even if they equal the
    // last ones.
    shownFormat_.clear();
    shownCountdown_ = {};
    return;
  }
  // Only what changed: setting a key reshapes its text.
  if (const std::string key = FormatKey(shown->format); key != shownFormat_) {
    shownFormat_ = key;
    if (LocalizationText* text = formatText.Get()) text->Set(key);
  }
  if (auto countdown = Countdown(*shown); countdown != shownCountdown_) {
    shownCountdown_ = countdown;
    if (LocalizationText* text = countdownText.Get()) text->SetWithParams(countdown.first, countdown.second);
  }
}

void TestAdCard::Close() {
  if (engine::AdNetwork* network = engine::FindAdNetwork()) network->CloseOnScreen();
}

}  // namespace game
