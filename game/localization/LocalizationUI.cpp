/*
 * Fills a scene's labels and images from the current vocabulary. A key comes in through Set, which
 * looks up its entry, with DefaultText as the fallback, and hands it to UpdateUIComponent, where
 * the text and image components differ. The first enabling makes the first fill and subscribes to
 * language switches; a switch runs Set again with the stored key, and destruction ends the
 * subscription. BackGroundManager stands apart and swaps a background sprite by its list index.
 */
#include "game/localization/LocalizationUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/common/MyDebug.h"

namespace game {

void BaseLocalizationUI::Reflect(engine::TypeBuilder<BaseLocalizationUI>& t) {
  t.Field("setAtRuntime", &BaseLocalizationUI::setAtRuntime)
      .Field("id", &BaseLocalizationUI::id)
      .Method("Set", &BaseLocalizationUI::Set)
      .Method("OnSwitchLanguage", &BaseLocalizationUI::OnSwitchLanguage);
}
FILCH_REGISTER(BaseLocalizationUI)

void BaseLocalizationUI::OnEnable() {
  if (registered_) return;  // only the first enabling fills and registers
  registered_ = true;
  if (!setAtRuntime && !alreadyHasValue_) Set(id);
  // Subscribes even when nothing was filled: with setAtRuntime the key may come later and must
  // follow language switches from then on. The callback captures this, so OnDestroy has to remove
  // it.
  callback_ = Localization::AddOnSwitchLanguageDelegate([this] { OnSwitchLanguage(); });
}

void BaseLocalizationUI::OnDestroy() {
  if (registered_) Localization::RemoveOnSwitchLanguageDelegate(callback_);
  registered_ = false;
}

void BaseLocalizationUI::OnSwitchLanguage() {
  // Without a key so far, a switch leaves the scene's wording alone.
  if (alreadyHasValue_) Set(id);
}

void BaseLocalizationUI::Set(std::string key) {
  // OnEnable and OnSwitchLanguage pass id itself; the by-value parameter is already a copy, so
  // moving it back is harmless.
  id = std::move(key);
  alreadyHasValue_ = true;
  UpdateUIComponent(Localization::GetEntry(nullptr, id, DefaultText()));
}

void LocalizationText::Reflect(engine::TypeBuilder<LocalizationText>& t) {
  t.Field("params", &LocalizationText::params);
}
FILCH_REGISTER(LocalizationText)

void LocalizationText2d::Reflect(engine::TypeBuilder<LocalizationText2d>&) {}
FILCH_REGISTER(LocalizationText2d)

engine::Text* LocalizationText::TextComponent() {
  if (!text_.Get() && gameObject()) {
    text_ = gameObject()->GetComponent<engine::Text>();
    // The scene's wording is saved when the label is found, before UpdateUIComponent overwrites
    // it. Read later, it would be a translation.
    if (engine::Text* t = text_.Get()) sceneText_ = t->text;
  }
  return text_.Get();
}

std::string LocalizationText::DefaultText() {
  // Called for its side effect: Set asks for the default before the first update, so sceneText_
  // must be filled here.
  TextComponent();
  return sceneText_;
}

void LocalizationText::SetWithParams(std::string key, std::vector<std::string> args) {
  // Stored before Set, which formats at once, and kept for the refill after a language switch.
  params = std::move(args);
  Set(std::move(key));
}

void LocalizationText::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
  engine::Text* label = TextComponent();
  if (!label) return;
  std::string font = entry.FontName.empty() ? Localization::CurrentDefaultFont() : Localization::GetFont(entry.FontName);
  // No font known for the language: the label keeps its own, and the renderer's fallback covers it.
  if (!font.empty()) label->font = font;
  label->text = params.empty() ? entry.Content : FormatPlaceholders(entry.Content, params);
}

void LocalizationImage::Reflect(engine::TypeBuilder<LocalizationImage>&) {}
FILCH_REGISTER(LocalizationImage)

engine::Image* LocalizationImage::ImageComponent() {
  if (!image_.Get() && gameObject()) image_ = gameObject()->GetComponent<engine::Image>();
  return image_.Get();
}

void LocalizationImage::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
  engine::Image* image = ImageComponent();
  if (!image) return;
  ILocalizationSpriteManager* sprites = Localization::SpriteManager();
  image->sprite = engine::AssetPath{sprites ? sprites->GetSprite(entry.Content) : std::string()};
}

void BackGroundManager::Reflect(engine::TypeBuilder<BackGroundManager>& t) {
  t.Field("backGroundImg", &BackGroundManager::backGroundImg)
      .Field("bgSprites", &BackGroundManager::bgSprites)
      .Field("modeSprites", &BackGroundManager::modeSprites)
      .Method("Set", &BackGroundManager::Set)
      .Method("Clear", &BackGroundManager::Clear);
}
FILCH_REGISTER(BackGroundManager)

void BackGroundManager::OnEnable() {
  // Claims once, so enabling an older instance again does not take the place back from a later
  // one.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  Singleton<BackGroundManager>::Claim(this, SecondInstance::LastWins);
}

void BackGroundManager::Set(int32_t index) {
  engine::SpriteRenderer* r = backGroundImg.Get();
  // An index out of the list is a data mistake: leave the background as it is.
  if (!r || index < 0 || static_cast<size_t>(index) >= bgSprites.size()) {
    engine::Log::Warning("BackGroundManager: no background " + std::to_string(index));
    return;
  }
  r->sprite = bgSprites[static_cast<size_t>(index)];
}

void BackGroundManager::SetByMode(GameMode mode) {
  // A negative mode turns into a huge size_t, so the one bound check covers both ends.
  const auto i = static_cast<size_t>(mode);
  MyDebug::Log(std::string("set by mode: ") + (i < kGameModeTexts.size() ? kGameModeTexts[i] : "?"));
}

}  // namespace game
