/*
 * Runs the settings screen: the switches, the store and mail links, and the ways to home, shop and
 * languages. SetUp fills the panel from preferences and localisation, shows it, turns off GameUI's
 * canBack and hides the home screen; Deactive sets canBack again, and ToHome brings the home
 * screen back. A low-settings change is stored first, then told to the listeners, then applied to
 * the display. PostInit adds a language delegate that redraws the version, language name and
 * flags, and OnDestroy removes it.
 */
#include "game/settings/SettingPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "game/app/Controller.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/economy/CoinShopPanel.h"
#include "game/level/GameController.h"
#include "game/menus/Home.h"
#include "game/services/MasterControl.h"
#include "game/settings/LanguagePanel.h"
#include "game/settings/SettingSwitches.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game {

void SettingPanel::Reflect(engine::TypeBuilder<SettingPanel>& t) {
  t.Field("version", &SettingPanel::version)
      .Field("langText", &SettingPanel::langText)
      .Field("muteObj", &SettingPanel::muteObj)
      .Field("unmuteObj", &SettingPanel::unmuteObj)
      .Field("muteMusicObj", &SettingPanel::muteMusicObj)
      .Field("unmuteMusicObj", &SettingPanel::unmuteMusicObj)
      .Field("vibrationObj", &SettingPanel::vibrationObj)
      .Field("unVibrationObj", &SettingPanel::unVibrationObj)
      .Field("flagImg", &SettingPanel::flagImg)
      .Field("flagPauseImg", &SettingPanel::flagPauseImg)
      .Field("flagSprites", &SettingPanel::flagSprites)
      .Field("mailTo", &SettingPanel::mailTo)
      .Field("packageName", &SettingPanel::packageName)
      .Field("isSFXEnabled", &SettingPanel::isSFXEnabled)
      .Field("isLowSettings", &SettingPanel::isLowSettings)
      .Field("w", &SettingPanel::w)
      .Field("h", &SettingPanel::h)
      .Field("refresh", &SettingPanel::refresh)
      .Field("levelRow", &SettingPanel::levelRow)
      .Field("levelText", &SettingPanel::levelText)
      .Field("level", &SettingPanel::level)
      .Method("SetUp", &SettingPanel::SetUp)
      .Method("Sound", &SettingPanel::Sound)
      .Method("Music", &SettingPanel::Music)
      .Method("Vibration", &SettingPanel::Vibration)
      .Method("LowSettingsToggle", &SettingPanel::LowSettingsToggle)
      .Method("RateNow", &SettingPanel::RateNow)
      .Method("Feedback", &SettingPanel::Feedback)
      .Method("Fanpage", &SettingPanel::Fanpage)
      .Method("ToHome", &SettingPanel::ToHome)
      .Method("ToShop", &SettingPanel::ToShop)
      .Method("ToLanguage", &SettingPanel::ToLanguage)
      .Method("LevelUp", &SettingPanel::LevelUp)
      .Method("LevelDown", &SettingPanel::LevelDown)
      .Method("ApplyLevel", &SettingPanel::ApplyLevel);
}
FILCH_REGISTER(SettingPanel)

std::vector<std::function<void()>>& SettingPanel::onChangedListener() {
  // A static inside the function exists from the first call on, so code that registers during
  // static initialisation does not depend on the order of files.
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

namespace {
void RaiseSettingChanged() {
  // A copy: a listener may add another.
  const std::vector<std::function<void()>> listeners = SettingPanel::onChangedListener();
  // A listener added during this loop is first called at the next change; empty entries are
  // skipped.
  for (const auto& listener : listeners)
    if (listener) listener();
}

// The unsigned char parameter matters: toupper is undefined for the negative values a plain char
// can hold.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// False without a live hub, which hides the level row and makes ApplyLevel return at once.
bool UnlockAllBuild() {
  MasterControl* hub = MasterControl::Live();
  return hub && hub->adsState == AdsState::UnlockAll;
}
}  // namespace

void SettingPanel::PostInit() {
  // A refused claim ends here, before the preference is reset or a callback is added.
  if (!Singleton<SettingPanel>::Claim(this, SecondInstance::LastWins)) return;
  // The low-settings choice lasts one run.
  Pref::Set(PrefKeys::LowSettings, 0);
  // Filled before the callback is added, since OnLanguageChanged looks the flag up in it.
  flagDict = FlagDict(flagSprites);
  // Once per panel, however often it opens.
  if (!languageHooked_) {
    languageHooked_ = true;
    // Captured as a handle so that a language switch after the panel's end finds null rather than
    // a dangling pointer.
    engine::Handle<SettingPanel> self(this);
    languageCallback_ = Localization::AddOnSwitchLanguageDelegate([self] {
      if (SettingPanel* panel = self.Get()) panel->OnLanguageChanged();
    });
  }
}

void SettingPanel::OnDestroy() {
  if (languageHooked_) Localization::RemoveOnSwitchLanguageDelegate(languageCallback_);
  // Cleared so that a repeated call does not remove the same callback id twice.
  languageHooked_ = false;
  Singleton<SettingPanel>::Release(this);
}

std::string SettingPanel::VersionLine() {
  return FormatPlaceholders(LocalizedText("/Settings/VersionText", "Version {0}"), {FILCH_VERSION});
}

void SettingPanel::SetUp() {
  if (engine::Text* v = version.Get()) {
    v->font = LocalizedDefaultFont();
    v->text = VersionLine();
  }
  InitData();
  Show();
  SetCanTap(false);
  if (GameUI* ui = Singleton<GameUI>::Live()) ui->canBack = false;
  // ToHome shows it again, which is why OnBack goes there rather than to a plain Close.
  if (Home* home = Singleton<Home>::Live()) home->Deactive();
}

void SettingPanel::InitData() {
  ShowSwitches();
  MyDebug::Log(std::string("Version ") + FILCH_VERSION);
  OnLanguageChanged();
  if (engine::GameObject* row = levelRow.Get()) row->SetActive(UnlockAllBuild());
  if (engine::Text* t = levelText.Get()) t->text = level;
}

void SettingPanel::ShowSwitches() {
  // Each switch counts as on only when its stored value is exactly 1.
  isSFXEnabled = Pref::Get(PrefKeys::SoundOn) == 1;
  ShowSwitch(unmuteObj, muteObj, isSFXEnabled);
  ShowSwitch(unmuteMusicObj, muteMusicObj, Pref::Get(PrefKeys::MusicOn) == 1);
  ShowSwitch(vibrationObj, unVibrationObj, Pref::Get(PrefKeys::Vibration) == 1);
}

void SettingPanel::OnLanguageChanged() {
  if (engine::Text* v = version.Get()) {
    // Font and text are renewed together, because both come from the localisation and may change
    // with the language.
    v->font = LocalizedDefaultFont();
    v->text = VersionLine();
  }
  const std::string language = Pref::Get(PrefKeys::Language);
  // Shows the stored language key itself in capitals, not the row name from the language list.
  if (engine::Text* t = langText.Get()) t->text = Upper(language);
  ShowFlag(flagDict, language, flagImg);
  ShowFlag(flagDict, language, flagPauseImg);
}

void SettingPanel::Deactive() {
  Panel::Deactive();
  // Set to 1 whatever the scale was when the panel opened; the earlier value is not kept.
  engine::Time::SetTimeScale(1);
  if (GameUI* ui = Singleton<GameUI>::Live()) ui->canBack = true;
  SetCanTap(true);
}

void SettingPanel::OnBack() {
  // A plain close would leave the home screen hidden behind nothing.
  ToHome();
}

void SettingPanel::ShowAfterAd() { Show(); }

// These three are the registered handlers; the toggles behind them do the work and also return the
// new state to callers in code.
void SettingPanel::Sound() { SFXToggle(); }
void SettingPanel::Music() { MusicToggle(); }
void SettingPanel::Vibration() { VibrationToggle(); }

bool SettingPanel::SFXToggle() {
  // The game:: picks the shared function; inside the class the plain name finds this member, which
  // takes no argument.
  const bool on = game::SFXToggle(true);
  isSFXEnabled = on;
  ShowSwitch(unmuteObj, muteObj, on);
  return on;
}

bool SettingPanel::MusicToggle() {
  const bool on = game::MusicToggle(false);
  ShowSwitch(unmuteMusicObj, muteMusicObj, on);
  return on;
}

bool SettingPanel::VibrationToggle() {
  // Without game:: this call would find the member itself and recurse without end.
  const bool on = game::VibrationToggle();
  ShowSwitch(vibrationObj, unVibrationObj, on);
  return on;
}

// Flips between the full and the halved resolution. Returns true when the full one is back and
// false when low settings are now on.
bool SettingPanel::LowSettingsToggle() {
  PlayClick();
  int32_t fullW = w, fullH = h, rate = refresh;
  if (fullW <= 0 || fullH <= 0) {
    // No configured size: the display's own mode is the full one.
    engine::DisplayModule* display = engine::FindDisplay();
    const engine::DisplayMode mode = display ? display->CurrentMode() : engine::DisplayMode{};
    fullW = mode.width;
    fullH = mode.height;
    // A configured refresh rate is kept even when the size has to come from the display.
    if (rate <= 0) rate = mode.refreshRate;
    // Kept, so turning low settings off returns to this mode rather than to the halved one.
    w = fullW;
    h = fullH;
    refresh = rate;
  }
  // The preference decides the direction; isLowSettings only follows it. PostInit resets the
  // preference to 0, so the first toggle of a run halves the resolution unless other code has set
  // it since.
  if (Pref::Get(PrefKeys::LowSettings) != 0) {
    Pref::Set(PrefKeys::LowSettings, 0);
    isLowSettings = false;
    // The preference and the flag are already written, so a listener that reads either sees the
    // new state. The resolution has not been changed yet at this point.
    RaiseSettingChanged();
    SetResolution(fullW, fullH);
    return true;
  }
  Pref::Set(PrefKeys::LowSettings, 1);
  isLowSettings = true;
  RaiseSettingChanged();
  // Half of the full size, not of the current one, so repeated toggles do not shrink it further:
  // 1920x1080 gives 960x540. An odd size loses its fraction.
  SetResolution(fullW / 2, fullH / 2);
  return false;
}

void SettingPanel::SetResolution(int32_t width, int32_t height) {
  if (engine::DisplayModule* display = engine::FindDisplay()) display->SetResolution(width, height, true, refresh);
}

void SettingPanel::RateNow() {
  PlayClick();
  // Built from this panel's own packageName field, not from the store settings file that the
  // rating panel's link uses.
  if (MasterControl* hub = MasterControl::Instance()) hub->OpenURL("market://details?id=" + packageName);
}

// Accepts a narrow form of mail address: one '@' with text on both sides, at most 254 characters,
// a plain local part and a domain of two or more labels. FeedbackLink depends on this, because it
// puts the address into the link without encoding it.
bool SettingPanel::IsPlainAddress(const std::string& address) {
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.size() > 254) return false;
  if (address.find('@', at + 1) != std::string::npos) return false;
  const std::string local = address.substr(0, at), domain = address.substr(at + 1);
  // Letters, digits and a few marks; nothing a mail link reads as a separator (?, &, %, #, ',').
  auto localChar = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '+'; };
  if (local.size() > 64 || !std::all_of(local.begin(), local.end(), localChar)) return false;
  // Dots may only separate: none at either end of the local part and no two in a row.
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) return false;
  size_t start = 0;
  int labels = 0;
  // The <= lets a trailing dot be noticed. "ab.cd" gives labels at 0 and 3, then start is 6, past
  // the size of 5, and the loop ends with two. "ab.cd." has size 6, so start 6 runs once more and
  // finds an empty label, which is refused.
  while (start <= domain.size()) {
    size_t dot = domain.find('.', start);
    if (dot == std::string::npos) dot = domain.size();
    const std::string label = domain.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; }))
      return false;
    ++labels;
    start = dot + 1;
  }
  // A bare name such as "localhost" has one label and is refused.
  return labels >= 2;
}

std::string SettingPanel::PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned on purpose: as a negative char, a byte above 127 would make c >> 4 index before the
  // start of kHex.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: '/' is 0x2F and becomes %2F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string SettingPanel::FeedbackLink(const std::string& address, const std::string& productName,
                                       const std::string& appVersion) {
  // An empty answer is the sign of an unusable address; Feedback checks for it before opening
  // anything.
  if (!IsPlainAddress(address)) return {};
  // The subject is encoded because a space or '&' in it would break the link. For "Filch" and
  // version 1.2 it is Feedback_Filch_Version1.2, which passes through unchanged.
  return "mailto:" + address + "?subject=" + PercentEncode("Feedback_" + productName + "_Version" + appVersion) +
         "&body=";
}

void SettingPanel::Feedback() {
  PlayClick();
  const std::string link = FeedbackLink(mailTo, "Filch", FILCH_VERSION);
  if (link.empty()) engine::Log::Error("Feedback: the support address is not a plain mail address");
  MasterControl* hub = MasterControl::Instance();
  // The hub is asked only when there is a link, so no link, no hub and a refusal by the platform
  // all end in the same "write to us" message.
  const bool opened = !link.empty() && hub && hub->OpenURL(link);
  MessagePanel* message = MessagePanel::Instance();
  if (!message) return;
  const std::string title = LocalizedText("/Common/MessageText", "Message");
  if (opened) {
    message->SetUp(LocalizedText("/FeedbackPanel/FeedbackSuccess", "Thanks for your feedback!"), title, false);
  } else {
    // No mail program took the link: say where to write instead of thanking for nothing.
    message->SetUp(FormatPlaceholders(LocalizedText("/FeedbackPanel/FeedbackWriteTo",
                                                    "No mail app opened. Write to us at|{0}"),
                                      {mailTo}),
                   title, false);
  }
}

void SettingPanel::Fanpage() { MyDebug::Log("Open fanpage"); }

void SettingPanel::ToHome() {
  Close();
  PlayClick();
  if (GameController* gc = GameController::Instance()) gc->Close();
  // Asked for after the panel and the level have been told to close, and before the home screen is
  // set up.
  ShowInterstitialAd();
  if (Home* home = Home::Instance()) {
    home->SetUp();
    home->Show();
  }
}

// Touches neither the home screen nor the level itself, unlike ToHome.
void SettingPanel::ToShop() {
  Close();
  PlayClick();
  ShowInterstitialAd();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->SetUp();
}

void SettingPanel::ToLanguage() {
  PlayClick();
  // The settings are not closed here. The false marks an opening by the player, which the language
  // panel logs.
  if (LanguagePanel* languages = LanguagePanel::Instance()) languages->SetUp(false);
}

void SettingPanel::LevelUp() {
  int value = 1;
  // from_chars leaves `value` alone when the text does not start with a number, so such a text
  // counts as 1 and becomes 2. Leading digits are enough here: "12a" steps up to 13.
  std::from_chars(level.data(), level.data() + level.size(), value);
  level = std::to_string(std::max(1, value + 1));
  if (engine::Text* t = levelText.Get()) t->text = level;
}

void SettingPanel::LevelDown() {
  int value = 1;
  std::from_chars(level.data(), level.data() + level.size(), value);
  // Stepping down from 1 gives 0, which max lifts back to 1.
  level = std::to_string(std::max(1, value - 1));
  if (engine::Text* t = levelText.Get()) t->text = level;
}

void SettingPanel::ApplyLevel() {
  // Repeated here because the method is registered by name and can be called while the row is
  // hidden.
  if (!UnlockAllBuild()) return;
  int value = 0;
  auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), value);
  // Stricter than the steppers: "12a" leaves `end` short of the text's end, an empty text reports
  // an error, and 0 or less is no level. Each of them leaves the panel open.
  if (ec != std::errc() || end != level.data() + level.size() || value < 1) return;
  Close();
  if (GameController* gc = GameController::Instance()) gc->SetUp(value, gc->currentMode, false, false, false);
}

}  // namespace game
