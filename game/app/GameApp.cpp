#include "game/app/GameApp.h"

#include "engine/anim/AnimationModule.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ServiceConfig.h"
#include "engine/storage/DataDir.h"
#include "engine/platform/Display.h"
#include "engine/platform/Network.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/Vibrator.h"

#include "game/app/LevelRequest.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/data/PrefKeys.h"
#include "game/localization/Localization.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/DeviceServices.h"
#include "game/ui/MessagePanel.h"

#include "engine/storage/PrefStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <random>

namespace game {

namespace {
std::string& PendingLanguage() {
  static std::string code;
  return code;
}
std::optional<std::string>& PendingRemoteConfigUrl() {
  static std::optional<std::string> url;
  return url;
}

engine::AdFill& AdsMode() {
  static engine::AdFill mode = engine::AdFill::Fill;
  return mode;
}

// The options are read before the engine knows its assets folder, so --lang is checked against
// the configuration packaged beside the executable.
bool ConfiguredLanguage(const std::string& code, std::string& error) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  LocalizationConfig config;
  if (ec || !LoadLocalizationConfig((exe.parent_path() / "assets").string(), config, error)) {
    error = "--lang cannot be checked: " + (ec ? ec.message() : error);
    return false;
  }
  if (config.Has(code)) return true;
  error = "--lang " + code + " is not a language of the game (one of:";
  for (const auto& l : config.languageSettings) error += " " + l.language;
  error += ")";
  return false;
}

// Once per run, as soon as the store knows it cannot keep what the player does (a read-only or
// full disk): the game plays on, and the player is not left to find out when the progress is gone.
void TellIfProgressCannotBeSaved() {
  static bool told = false;
  if (told || !engine::HasPrefs()) return;
  if (engine::Prefs().SaveProblem().empty()) return;
  // Quietly until the main scene has made its message box.
  MessagePanel* panel = Singleton<MessagePanel>::Live();
  if (!panel) return;
  told = true;
  panel->SetUp(LocalizedText("/Common/ProgressNotSavedText",
                             "Your progress cannot be saved right now. You can keep playing."),
               LocalizedText("/Common/OopsTitle", "Oops!"), false);
}

// The service hub is made once, before any scene, so the main scene's controller finds its ads
// state at creation, also when --level skips the loading scene; it then survives every load.
void CreateServiceHub(engine::Engine& e) {
  if (MasterControl::Live()) return;
  if (engine::GameObject* prefab = e.LoadTemplate("prefabs/services/MasterControl.json")) e.Instantiate(prefab);
}
}  // namespace

engine::GameDefinition MakeGameDefinition() {
  engine::GameDefinition def;
  AdsMode() = engine::AdFill::Fill;
  def.title = "Filch";
  def.buildScenes = {"scenes/Loading.json", "scenes/Main.json"};
  def.firstScene = [] { return PendingLevelRequest() ? 1 : 0; };
  def.beforeFirstScene = [](engine::Engine& e) {
    engine::EnsureAnimationModule(e);
    e.AdoptModule(engine::MakeDeviceNetwork(engine::Application::options().headless));
    e.AdoptModule(engine::MakeDeviceUrlOpener(engine::Application::options().headless));
    e.AdoptModule(engine::MakeDeviceVibrator());
    InstallDeviceServices(e);
    e.AdoptModule(engine::MakeDeviceDisplay(engine::Application::options().headless));
    Localization::Start(e.assetsDir);
    // Its own generator from --seed, so the revenues it draws leave the game's shuffles as they were.
    const auto seed = engine::Application::options().seed;
    e.AdoptModule(std::make_unique<engine::SimulatedAdNetwork>(AdsMode(), seed ? *seed : std::random_device{}()));
    e.AdoptModule(std::make_unique<engine::AnalyticsModule>(
        engine::ResolveDataDir(engine::Application::options().dataDir)));
    e.AdoptModule(std::make_unique<engine::RemoteConfigModule>());
    if (PendingRemoteConfigUrl()) {
      engine::ServiceConfig services = engine::Services();
      services.remoteConfigUrl = *PendingRemoteConfigUrl();
      engine::SetServices(std::move(services));
    }
    CreateServiceHub(e);
  };
  def.beforeFrame = [](engine::Engine&) { TellIfProgressCannotBeSaved(); };

  engine::ExtraOption level;
  level.name = "--level";
  level.arg = "MODE:N";
  level.help = "play level N of MODE (Mode0..Mode3) at once, skipping the loading and home screens";
  level.runsSomething = true;
  level.parse = [](const std::string& value, std::string& error) {
    LevelRequest r;
    if (!ParseLevelRequest(value, r, error)) return false;
    PendingLevelRequest() = r;
    return true;
  };
  level.apply = [] {
    // The unlocked count rises only once the level has loaded (Controller::PlayRequestedLevel).
    engine::Application::WaitForOrigin();
  };
  def.options.push_back(std::move(level));

  engine::ExtraOption lang;
  lang.name = "--lang";
  lang.arg = "CODE";
  lang.help = "start in language CODE (en, fr, vi, ...), as if the player had chosen it";
  lang.parse = [](const std::string& value, std::string& error) {
    if (!ConfiguredLanguage(value, error)) return false;
    PendingLanguage() = value;
    return true;
  };
  lang.apply = [] {
    Pref::Set(PrefKeys::Language, PendingLanguage());
    Pref::Set(PrefKeys::FirstLang, 1);
  };
  def.options.push_back(std::move(lang));

  engine::ExtraOption remote;
  remote.name = "--remote-config";
  remote.arg = "URL";
  remote.help = "fetch remote configuration from URL instead of the configured address (empty: none)";
  remote.parse = [](const std::string& value, std::string&) {
    PendingRemoteConfigUrl() = value;
    return true;
  };
  def.options.push_back(std::move(remote));
  engine::ExtraOption ads;
  ads.name = "--ads";
  ads.arg = "fill|nofill|offline";
  ads.help = "how the ad network answers: every load fills (default), none does, or the device is offline";
  ads.parse = [](const std::string& value, std::string& error) {
    if (engine::ParseAdFill(value, AdsMode())) return true;
    error = "--ads is fill, nofill or offline, not \"" + value + "\"";
    return false;
  };
  def.options.push_back(std::move(ads));
  engine::ExtraOption fromNotification;
  fromNotification.name = "--launched-from-notification";
  fromNotification.arg = "ID";
  fromNotification.help = "start as if the player opened the game from reminder ID";
  fromNotification.parse = [](const std::string& value, std::string&) {
    SetLaunchNotification(value);
    return true;
  };
  def.options.push_back(std::move(fromNotification));

  engine::ExtraOption review;
  review.name = "--review";
  review.arg = "sheet|none";
  review.help = "the store review: \"none\" as on a desktop (the game's own rating panel asks), or a stand-in review sheet";
  review.parse = [](const std::string& value, std::string& error) {
    if (value != "sheet" && value != "none") {
      error = "--review takes sheet or none";
      return false;
    }
    SetReviewSheet(value == "sheet");
    return true;
  };
  def.options.push_back(std::move(review));
  return def;
}

}  // namespace game
