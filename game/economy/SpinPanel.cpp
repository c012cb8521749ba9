/*
 * Runs a prize wheel from its prize file to the stored reward. SetUp opens the panel once ready()
 * has the prizes, then Spin or AdSpin locks canSpin and starts two coroutines, of which DelaySpin
 * reshuffles the prizes and hands the wheel to Update. Update turns it through TurnStep, and the
 * segment it stops on picks the entry of rewardDatas that OnSpinSucceed stores, so lanes and
 * rewardDatas must keep the same order. Ad answers arrive later through callbacks, which act only
 * if the panel is still in the opening that asked for them.
 */
#include "game/economy/SpinPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "game/app/Controller.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/EffectManager.h"
#include "game/economy/RewardEffect.h"
#include "game/economy/SpinLane.h"
#include "game/menus/Home.h"
#include "game/services/MasterControl.h"
#include "game/services/FireBaseManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace game {

// DelaySpin gives x, check2Timer and rate new values at every spin, so values set through these
// fields last only until then.
void SpinPanel::Reflect(engine::TypeBuilder<SpinPanel>& t) {
  t.Field("lanes", &SpinPanel::lanes)
      .Field("freeSpinBtn", &SpinPanel::freeSpinBtn)
      .Field("adSpinBtn", &SpinPanel::adSpinBtn)
      .Field("x2RewardBtn", &SpinPanel::x2RewardBtn)
      .Field("noThankBtn", &SpinPanel::noThankBtn)
      .Field("wheelTransform", &SpinPanel::wheelTransform)
      .Field("holder", &SpinPanel::holder)
      .Field("arrow", &SpinPanel::arrow)
      .Field("rollSFX", &SpinPanel::rollSFX)
      .Field("winSFX", &SpinPanel::winSFX)
      .Field("startSFX", &SpinPanel::startSFX)
      .Field("winSFX2", &SpinPanel::winSFX2)
      .Field("startSFX2", &SpinPanel::startSFX2)
      .Field("musicSFX", &SpinPanel::musicSFX)
      .Field("timeText", &SpinPanel::timeText)
      .Field("coinSprite", &SpinPanel::coinSprite)
      .Field("prizeFile", &SpinPanel::prizeFile)
      .Field("x", &SpinPanel::x)
      .Field("check2Timer", &SpinPanel::check2Timer)
      .Field("rate", &SpinPanel::rate)
      .Field("playSFXTimer", &SpinPanel::playSFXTimer)
      .Field("isSpinning", &SpinPanel::isSpinning)
      .Field("canSpin", &SpinPanel::canSpin)
      .Field("spinCount", &SpinPanel::spinCount)
      .Method("SetUp", &SpinPanel::SetUp)
      .Method("Spin", &SpinPanel::Spin)
      .Method("AdSpin", &SpinPanel::AdSpin)
      .Method("X2Reward", &SpinPanel::X2Reward)
      .Method("ChooseNo", &SpinPanel::ChooseNo)
      .Method("Close", &SpinPanel::Close)
      .Method("ToShop", &SpinPanel::ToShop);
}
FILCH_REGISTER(SpinPanel)

namespace {

// The order must match the Currency enum: ReadPrizes turns a position here into a Currency, and
// OnSpinSucceed indexes the list with one.
constexpr const char* kCurrencyNames[] = {"Gold", "Gem", "Hint", "Skin"};

// The currencies' own icons, for a prize file that names none.
const char* DefaultIcon(Currency c) {
  switch (c) {
    case Currency::Gold: return "art/icon_coin.png";
    case Currency::Gem: return "art/icon_gem.png";
    case Currency::Hint: return "art/icon_hint.png";
    case Currency::Skin: return "art/spin_hero.png";
  }
  return "";
}

// Through the manager when there is one, so every counter hears of it; straight to the store
// otherwise (a run without the main scene).
void Pay(Currency currency, int32_t amount) {
  CoinManager* coins = Singleton<CoinManager>::Live();
  switch (currency) {
    case Currency::Gold:
      if (coins) coins->AddCoin(amount);
      else PrefInfo::SetCoin(CoinManager::SaturatingAdd(PrefInfo::GetCoin(), amount));
      break;
    case Currency::Gem:
      if (coins) coins->AddGem(amount);
      else PrefInfo::SetGem(CoinManager::SaturatingAdd(PrefInfo::GetGem(), amount));
      break;
    case Currency::Hint:
      if (coins) coins->AddHint(amount);
      else PrefInfo::SetHint(CoinManager::SaturatingAdd(PrefInfo::TotalHint(), amount));
      break;
    // For a skin the amount is the skin's id, not a quantity, so nothing is added up and a skin
    // already unlocked is left alone.
    case Currency::Skin:
      if (!PrefInfo::IsUnlocked(amount, 0)) PrefInfo::SetUnlocked(amount, true, 0);
      break;
  }
}

std::string TwoDigits(int64_t v) {
  // The longest 64-bit number takes 20 characters with its sign, so 24 bytes hold any value and
  // the terminator.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

}  // namespace

int SpinPanel::SegmentAt(float angleDegrees, int prizeCount) {
  // Without prizes there is no span to divide by, so the answer is segment 0.
  if (prizeCount <= 0) return 0;
  float angle = std::fmod(angleDegrees, 360.0f);
  // fmod keeps the sign of its input: -10 stays -10 and becomes 350 here.
  if (angle < 0) angle += 360.0f;
  if (angle >= 360.0f) angle = 0;  // a tiny negative angle rounds up to 360
  const int span = 360 / prizeCount;
  // The added 22.5 is half of a 45-degree segment, which centres segment 0 on angle zero. With
  // eight prizes, 30 degrees gives 52.5 / 45, segment 1, while 350 gives 372.5 / 45, block 8,
  // which the next line wraps to 0.
  const int block = static_cast<int>((angle + 22.5f) / static_cast<float>(span));
  return block >= kSegments ? 0 : block;
}

bool SpinPanel::ReadPrizes(const nlohmann::json& doc, const std::string& name, std::vector<RewardData>& out,
                           std::string& error) {
  const nlohmann::json* prizes = doc.is_object() ? engine::JsonMember(doc, "prizes") : nullptr;
  if (!prizes || !prizes->is_array()) {
    error = name + ": needs \"prizes\", a list of the wheel's " + std::to_string(kSegments) + " prizes";
    return false;
  }
  if (prizes->size() != static_cast<size_t>(kSegments)) {
    error = name + ": /prizes holds " + std::to_string(prizes->size()) + " prizes; the wheel has exactly " +
            std::to_string(kSegments) + " segments";
    return false;
  }
  // Prizes gather in a local list and reach out only when all of them are valid, so a failure at
  // any entry leaves the caller's list as it was.
  std::vector<RewardData> read;
  for (size_t i = 0; i < prizes->size(); ++i) {
    const nlohmann::json& p = (*prizes)[i];
    const std::string at = name + ": /prizes/" + std::to_string(i);
    const nlohmann::json* currency = p.is_object() ? engine::JsonMember(p, "currency") : nullptr;
    std::string currencyName;
    if (!currency || !engine::JsonGet(*currency, currencyName)) {
      error = at + ": needs \"currency\" (Gold, Gem, Hint or Skin)";
      return false;
    }
    const auto* found = std::find(std::begin(kCurrencyNames), std::end(kCurrencyNames), currencyName);
    if (found == std::end(kCurrencyNames)) {
      error = at + "/currency: \"" + currencyName + "\" is not Gold, Gem, Hint or Skin";
      return false;
    }
    RewardData prize;
    prize.currency = static_cast<Currency>(found - std::begin(kCurrencyNames));
    const nlohmann::json* amount = engine::JsonMember(p, "amount");
    // A skin prize names a skin other than the one every player owns.
    if (!amount || !engine::JsonGet(*amount, prize.amount) || prize.amount < 1 || prize.amount > 1000000) {
      error = at + "/amount: needs a whole number from 1 to 1000000" +
              (prize.currency == Currency::Skin ? " (the skin's id; skin 0 is every player's own)" : "");
      return false;
    }
    // The currency's own icon stands unless the file names one; an icon that is present but
    // unreadable fails the whole file instead of falling back.
    std::string icon = DefaultIcon(prize.currency);
    if (const nlohmann::json* named = engine::JsonMember(p, "icon"); named && !engine::JsonGet(*named, icon)) {
      error = at + "/icon: needs an art path";
      return false;
    }
    prize.icon = engine::AssetPath{icon};
    read.push_back(prize);
  }
  out = std::move(read);
  return true;
}

bool SpinPanel::LoadPrizeFile(const std::string& assetsDir, const std::string& rel, std::vector<RewardData>& out,
                              std::string& error) {
  nlohmann::json doc;
  // The relative path serves twice: joined to assetsDir to find the file, and alone as the name in
  // error messages.
  if (!engine::ReadJsonFile(assetsDir + "/" + rel, rel, doc, error)) return false;
  return ReadPrizes(doc, rel, out, error);
}

// This read can write: a stamp later than now is replaced in the store, which starts a full day's
// wait from now. Both FreeSpinReady and the countdown in Update go through here, so they agree on
// the same stamp.
engine::DateTime SpinPanel::LastSpinTime(engine::DateTime now) {
  const engine::DateTime last = PrefInfo::GetLastSpinTime();
  if (last <= now) return last;
  PrefInfo::SetLastSpinTime(now);
  return now;
}

bool SpinPanel::FreeSpinReady(engine::DateTime now) { return now - LastSpinTime(now) >= kFreeSpinSeconds; }

void SpinPanel::StorePrize(const RewardData& prize, bool freeSpin, engine::DateTime now) {
  {
    engine::PrefStore::Transaction tx(engine::Prefs());
    if (freeSpin) PrefInfo::SetLastSpinTime(now);
    Pay(prize.currency, prize.amount);
    tx.Commit();
  }
  // Listeners are told after the block has ended the transaction, so one that reads the store
  // finds the stamp and the prize together.
  PrefInfo::Changed().Notify();
}

std::string SpinPanel::CountdownText(int64_t elapsedSeconds) {
  if (elapsedSeconds >= kFreeSpinSeconds) return "";
  // A negative elapsed time counts as zero, so the text never exceeds 24:00:00. With 5000 seconds
  // elapsed, 81400 remain: h is 22, m is 1356 - 1320 = 36 and sec is 40, giving 22:36:40.
  const int64_t s = kFreeSpinSeconds - std::max<int64_t>(0, elapsedSeconds);
  const int64_t h = s / 3600, m = s / 60 - 60 * h, sec = s % 60;
  return LocalizedText("/Common/FreeSpinIn", "Free spin in") + "\n" + TwoDigits(h) + ":" + TwoDigits(m) + ":" +
         TwoDigits(sec);
}

void SpinPanel::PostInit() { Singleton<SpinPanel>::Claim(this, SecondInstance::LastWins); }

void SpinPanel::OnDestroy() { Singleton<SpinPanel>::Release(this); }

bool SpinPanel::ready() {
  // Read when the wheel is first wanted, once: a damaged file is reported once and keeps it shut.
  if (!prizesRead_ && rewardDatas.empty() && !prizeFile.empty() && engine::Engine::HasCurrent()) {
    prizesRead_ = true;
    std::string error;
    if (!LoadPrizeFile(engine::Engine::Current().assetsDir, prizeFile.path, rewardDatas, error))
      engine::Log::Error("the lucky wheel cannot open: " + error);
  }
  // More than eight lanes are accepted, since SetItem hides the surplus; fewer would leave a prize
  // without a label, so the wheel stays shut.
  return rewardDatas.size() == static_cast<size_t>(kSegments) && lanes.size() >= static_cast<size_t>(kSegments);
}

// Shuffles by drawing random entries out of a copy until it is empty, so each prize appears
// exactly once. It runs when the panel opens and again in DelaySpin, before the wheel moves; the
// order must then hold until OnSpinSucceed has read the result.
void SpinPanel::SetItem() {
  std::vector<RewardData> left = rewardDatas, shuffled;
  engine::Random& random = engine::Random::Global();
  while (!left.empty()) {
    const int i = random.Range(0, static_cast<int>(left.size()));
    shuffled.push_back(left[static_cast<size_t>(i)]);
    left.erase(left.begin() + i);
  }
  rewardDatas = std::move(shuffled);
  for (size_t i = rewardDatas.size(); i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].Get()) lane->gameObject()->SetActive(false);
  // An owned skin is worth coins instead, for the rest of the run.
  for (RewardData& prize : rewardDatas)
    if (prize.currency == Currency::Skin && PrefInfo::IsUnlocked(prize.amount, 0)) {
      // This changes rewardDatas itself and must come before the lanes are filled below, or a
      // label would promise a skin while coins are paid. A skin won in one spin is thus 1000 coins
      // from the next shuffle on.
      prize.currency = Currency::Gold;
      prize.amount = 1000;
      prize.icon = coinSprite;
    }
  for (size_t i = 0; i < rewardDatas.size() && i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].Get()) lane->SetUp(rewardDatas[i]);
}

void SpinPanel::SetTarget() {
  targetedBlock = engine::Random::Global().Range(0, static_cast<int>(rewardDatas.size()));
}

// Sets all four buttons on every call, so no earlier state lingers. The doubling offer and its
// refusal share one flag: X2Reward reads the first button to see whether the offer stands, and
// Update holds back the countdown while the second shows.
void SpinPanel::ShowButtons(bool freeSpin, bool adSpinShown, bool doubling) {
  if (engine::GameObject* b = freeSpinBtn.Get()) b->SetActive(freeSpin);
  if (engine::GameObject* b = adSpinBtn.Get()) b->SetActive(adSpinShown);
  if (engine::GameObject* b = x2RewardBtn.Get()) b->SetActive(doubling);
  if (engine::GameObject* b = noThankBtn.Get()) b->SetActive(doubling);
}

// Passing -1 matches no lane and so puts all of them out, as DelaySpin does before a spin.
void SpinPanel::SelectOnly(int index) {
  for (size_t i = 0; i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].Get()) lane->SetSelected(static_cast<int>(i) == index);
}

void SpinPanel::SetTimeText(const std::string& text) {
  if (engine::Text* t = timeText.Get()) {
    t->font = LocalizedDefaultFont();
    t->text = text;
  }
}

void SpinPanel::SetUp() {
  if (!ready()) {
    engine::Log::Warning("the lucky wheel has no prizes to show; it stays closed");
    return;
  }
  isStart = false;
  SetItem();
  ShowButtons(false, false, false);
  SetTimeText("");
  const bool free = FreeSpinReady(engine::WallClock::Now());
  ShowButtons(free, !free, false);
  isWaitingFreeSpin = !free;
  // Zero timers make the next idle Update write the countdown and light a lane at once instead of
  // after a full interval.
  timer = 0;
  waitTimer = 0;
  open_ = true;
  // A new number for each opening makes answers to ads asked for in an earlier one stale; see
  // StillOpen.
  ++openings_;
  Show();
}

bool SpinPanel::StillOpen(uint32_t opening) const {
  // An open panel alone is not enough: an ad asked for in opening 3 must not act after the panel
  // was closed and reopened as opening 4.
  return open_ && opening == openings_ && gameObject()->activeInHierarchy();
}

void SpinPanel::StartSpin() {
  // Locks Spin, AdSpin's start, Close and ToShop until OnSpinSucceed releases them, so one spin
  // cannot overlap another or lose its panel through Close.
  canSpin = false;
  ++spinCount;
  StartCoroutine(DelaySpin());
  StartCoroutine(DoPress());
  SetTimeText("");
}

void SpinPanel::Spin() {
  if (!canSpin) return;
  // The button only shows when the day is up; the clock may have been moved since it was shown.
  if (!FreeSpinReady(engine::WallClock::Now())) {
    engine::Log::Info("no free spin yet; the ad spin is offered");
    ShowButtons(false, true, false);
    isWaitingFreeSpin = true;
    return;
  }
  if (engine::GameObject* b = freeSpinBtn.Get()) b->SetActive(false);
  // Tells OnSpinSucceed that this spin uses up the free one. The stamp is not written here but
  // together with the prize, when the wheel stops.
  adSpin = false;
  StartSpin();
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("SpinPanel_FreeSpin");
}

void SpinPanel::AdSpin() {
  // Shared by both ways in, with and without an ad. It takes the panel as an argument because the
  // ad's callback must look it up again through its handle.
  const auto begin = [](SpinPanel& panel) {
    panel.adSpin = true;
    if (engine::GameObject* b = panel.adSpinBtn.Get()) b->SetActive(false);
    panel.StartSpin();
  };
  if (CurrentAdsState() == AdsState::UnlockAll) {
    if (canSpin) begin(*this);
    return;
  }
  // The panel may be gone by the time the ad ends, so the callback holds a handle and tests it
  // rather than keeping a raw pointer.
  const engine::Handle<SpinPanel> self(this);
  const uint32_t opening = openings_;
  ShowRewardedAd([self, opening, begin](bool earned) {
    SpinPanel* panel = self.Get();
    // Watched after the panel closed, or while a spin runs: the ad pays nothing here.
    if (!earned || !panel || !panel->StillOpen(opening) || !panel->canSpin) return;
    begin(*panel);
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("SpinPanel_AdSpin");
  });
}

void SpinPanel::X2Reward() {
  if (CurrentAdsState() == AdsState::UnlockAll) {
    ChooseNo();
    Reward();
    return;
  }
  const engine::Handle<SpinPanel> self(this);
  const uint32_t opening = openings_;
  ShowRewardedAd([self, opening](bool earned) {
    SpinPanel* panel = self.Get();
    if (!earned || !panel || !panel->StillOpen(opening)) return;
    // One doubling per prize: the offer is gone once taken or declined.
    engine::GameObject* offer = panel->x2RewardBtn.Get();
    if (!offer || !offer->activeSelf()) return;
    // Withdraws the offer before paying, so a further answer for the same prize fails the check
    // above.
    panel->ChooseNo();
    panel->Reward();
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("SpinPanel_DoubleReward");
  });
}

// Hiding the refusal button also lets Update resume the countdown, which OnSpinSucceed had already
// asked for through isWaitingFreeSpin.
void SpinPanel::ChooseNo() { ShowButtons(false, true, false); }

void SpinPanel::Close() {
  if (!canSpin) return;
  // Cleared so that StillOpen refuses any ad answer that arrives after closing.
  open_ = false;
  Panel::Close();
  if (Home* home = Home::Instance()) {
    home->Show();
    home->SetUp();
  }
}

void SpinPanel::ToShop() {
  PlayClick();
  // Close would refuse during a spin as well, but without this check the coin shop would still be
  // set up on top of that refusal.
  if (!canSpin) return;
  Close();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

engine::Routine SpinPanel::DelaySpin() {
  // Stops the countdown for the spin; isSpinning is still false during the wait below, so Update
  // would otherwise write the time again.
  isWaitingFreeSpin = false;
  SetTimeText("");
  SoundManager* sound = Sound();
  if (sound) sound->PlaySFX(startSFX, 1);
  SelectOnly(-1);
  SetItem();
  co_await engine::WaitForSeconds{0.35f};
  isSpinning = true;
  // The sound manager is looked up again after each wait, since it may have gone while the
  // coroutine was suspended.
  if ((sound = Sound())) sound->PlaySFX(startSFX2, 1);
  check = false;
  check2 = true;
  check3 = false;
  engine::Random& random = engine::Random::Global();
  // The random time at full speed and the random slow-down rate are what decide where the wheel
  // stops; no target segment steers it.
  check2Timer = random.Range(1.0f, 3.0f);
  rate = random.Range(0.85f, 1.1f);
  velocity = {};
  startVel = 0;
  x = 1.1f;
  co_await engine::WaitForSeconds{0.2f};
  if ((sound = Sound())) sound->PlaySFX(musicSFX, 1);
}

engine::Routine SpinPanel::DoPress() {
  // Set before the arrow is checked, so the idle chase of lights ends even when there is no arrow
  // to animate.
  isStart = true;
  SetTarget();
  engine::GameObject* pointer = arrow.Get();
  if (!pointer) co_return;
  const engine::Vec3 start = pointer->transform().localScale;
  float d = 0;
  // Walks half a sine wave in steps of a tenth of pi, one per frame: the arrow shrinks by at most
  // 1/15, about 0.067, and grows back within some ten frames.
  for (float p = 0; p < std::numbers::pi_v<float>;) {
    if (engine::GameObject* g = arrow.Get()) g->transform().localScale = {start.x - d, start.y - d, start.z};
    p += std::numbers::pi_v<float> / 10;
    d = std::sin(p) / 15;
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* g = arrow.Get()) g->transform().localScale = {1, 1, 1};
}

// Works through the phases spin-up, full speed, slow-down curve and final stop. Speed is in
// degrees per frame and is not multiplied by dt; dt drives only the timer, the curve and the final
// braking.
bool SpinPanel::TurnStep(float dt) {
  bool stopped = false;
  if (check) {
    velocity.z -= dt;
    if (velocity.z < 0) {
      velocity.z = 0;
      isSpinning = false;
      stopped = true;
    }
  } else if (!check3) {
    // The gain itself grows by 0.03 a frame, starting from zero, so full speed of 13 is reached on
    // the 30th frame: 0.03 * (0 + 1 + ... + 29) = 13.05, capped to 13.
    velocity.z = std::min(13.0f, velocity.z + startVel);
    startVel += 0.03f;
    if (velocity.z >= 13) {
      velocity.z = 13;
      check2 = false;
      check3 = true;
    }
  } else if (!check2) {
    if (check2Timer > 0) check2Timer -= dt;
    if (check2Timer <= 0) {
      check = false;
      check2 = true;
    }
  } else {
    // This equals 3 / (x - 1): 30 at x = 1.1, 3 at x = 2, and under 0.9 once x passes about 4.33,
    // where the final braking takes over. x must start above 1, or the division fails.
    velocity.z = (2 * x + 1) / (x - 1) - 2;
    x += dt * rate;
    if (velocity.z < 0.9f) check = true;
  }
  // Kept in [0, 360) so the angle never loses precision over many spins.
  wheelAngle_ = std::fmod(wheelAngle_ - velocity.z, 360.0f);
  if (wheelAngle_ < 0) wheelAngle_ += 360.0f;
  if (engine::GameObject* wheel = wheelTransform.Get()) wheel->transform().localRotation = wheelAngle_;
  return stopped;
}

void SpinPanel::Update() {
  if (isSpinning) {
    const float dt = engine::Time::deltaTime();
    const bool stopped = TurnStep(dt);
    const int b = SegmentAt(wheelAngle_, static_cast<int>(rewardDatas.size()));
    playSFXTimer -= dt;
    if (b != lastBlock) {
      // The tick sound is held to one per 0.08 seconds, as at speed the segments pass faster; the
      // vibration and the light follow every change.
      if (playSFXTimer <= 0) {
        playSFXTimer = 0.08f;
        if (SoundManager* sound = Sound()) sound->PlaySFX(rollSFX, 0.4f);
      }
      Vibration::Vibrate(10);
      lastBlock = b;
      SelectOnly(b);
    }
    // Comes after lastBlock is updated, so the prize is read from the segment at the final angle.
    if (stopped) OnSpinSucceed();
    return;
  }
  const float dt = engine::Time::unscaledDeltaTime();
  engine::GameObject* noThanks = noThankBtn.Get();
  if (isWaitingFreeSpin && !(noThanks && noThanks->activeSelf())) {
    timer -= dt;
    if (timer <= 0) {
      timer = 1;
      const engine::DateTime now = engine::WallClock::Now();
      SetTimeText(CountdownText(now - LastSpinTime(now)));
    }
  }
  if (!isStart && !lanes.empty()) {
    waitTimer -= dt;
    if (waitTimer <= 0) {
      waitTimer = 0.5f;
      // Brings the index back in range first, in case the number of lanes has shrunk since it was
      // stored.
      highLightIndex %= static_cast<int32_t>(lanes.size());
      SelectOnly(highLightIndex);
      highLightIndex = (highLightIndex + 1) % static_cast<int32_t>(lanes.size());
    }
  }
}

void SpinPanel::OnSpinSucceed() {
  // Released before the range check below, so even a spin without a valid segment leaves the panel
  // usable.
  canSpin = true;
  engine::Log::Debug(engine::LogLevel::Info,
                     "BLOCK: " + std::to_string(lastBlock) + " :" + std::to_string(rewardDatas.size()));
  if (lastBlock < 0 || static_cast<size_t>(lastBlock) >= rewardDatas.size()) return;
  currentBlock = lastBlock;
  // A copy, because the next shuffle reorders rewardDatas while Reward may still have to pay this
  // prize again.
  currentResult = rewardDatas[static_cast<size_t>(currentBlock)];
  if (SoundManager* sound = Sound()) {
    sound->PlaySFX(winSFX2, 1);
    sound->PlaySFX(winSFX, 1);
  }
  // The stamp of a free spin lands with its prize, or neither does.
  StorePrize(currentResult, !adSpin, engine::WallClock::Now());
  isWaitingFreeSpin = true;
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayFireWork2();
  engine::Log::Debug(engine::LogLevel::Info, "REWARD: " + std::to_string(currentResult.amount) + " " +
                                                 kCurrencyNames[static_cast<int>(currentResult.currency)]);
  const bool skin = currentResult.currency == Currency::Skin;
  ShowButtons(false, skin, !skin);
  SetTimeText("");
  RewardBurst(currentResult);
  adSpin = false;
}

void SpinPanel::RewardBurst(const RewardData& prize) {
  if (prize.currency == Currency::Skin) {
    engine::Log::Debug(engine::LogLevel::Info, "Show panel skin");
    return;
  }
  // A large gem prize still makes a burst of a sensible size.
  const int32_t pieces = prize.currency == Currency::Gem ? std::clamp(prize.amount, 1, 30) : 10;
  if (RewardEffect* effect = RewardEffect::Instance()) effect->SetUp(pieces, wheelTransform.Get(), true, 0, 0, 0, false);
}

void SpinPanel::Reward() {
  // Only coins, gems and hints double; a skin is owned once.
  if (currentResult.currency == Currency::Skin) return;
  // Passing false keeps the doubling from moving the free-spin stamp. A prize of 100 is paid a
  // second time here, 200 in all.
  StorePrize(currentResult, false, engine::WallClock::Now());
  RewardBurst(currentResult);
}

}  // namespace game
