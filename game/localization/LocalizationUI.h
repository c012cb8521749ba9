// Scene components that show localized content by key: they fill themselves when first enabled
// and again after every language switch, until destroyed.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/localization/Localization.h"

#include <string>
#include <vector>

namespace game {

enum class VocabularyEntryType : int32_t { Text = 0, Image = 1 };

class BaseLocalizationUI : public engine::Component {
  FILCH_COMPONENT(BaseLocalizationUI, engine::Component)
 public:
  // The key comes from code later (Set); the component leaves its label alone until then.
  bool setAtRuntime = false;
  std::string id;  // "/Pause/Resume"

  virtual VocabularyEntryType RelatedEntryType() const = 0;
  void Set(std::string key);
  void OnSwitchLanguage();
  bool HasValue() const { return alreadyHasValue_; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  virtual void UpdateUIComponent(const RuntimeVocabularyEntry& entry) = 0;
  // What a key missing from the vocabulary shows.
  virtual std::string DefaultText() { return {}; }

 private:
  bool alreadyHasValue_ = false;
  bool registered_ = false;
  Localization::CallbackId callback_ = 0;
};

// Sets the font, then the text, of the UI Text on the same object. With params, "{0}", "{1}"...
// in the text are replaced by them (the vocabulary text is never a format string of its own).
// A key the vocabulary lacks shows the label's text from the scene (the English wording), not
// a blank.
class LocalizationText : public BaseLocalizationUI {
  FILCH_COMPONENT(LocalizationText, BaseLocalizationUI)
 public:
  std::vector<std::string> params;

  VocabularyEntryType RelatedEntryType() const override { return VocabularyEntryType::Text; }
  void SetWithParams(std::string key, std::vector<std::string> args);
  engine::Text* TextComponent();

 protected:
  void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;
  std::string DefaultText() override;

 private:
  engine::Handle<engine::Text> text_;
  std::string sceneText_;
};

// A text placed in the level's world rather than in a shell panel; the engine draws both kinds
// through a Text label, so it behaves as LocalizationText.
class LocalizationText2d : public LocalizationText {
  FILCH_COMPONENT(LocalizationText2d, LocalizationText)
};

// Shows the sprite whose asset path the entry holds on the UI Image of the same object.
class LocalizationImage : public BaseLocalizationUI {
  FILCH_COMPONENT(LocalizationImage, BaseLocalizationUI)
 public:
  VocabularyEntryType RelatedEntryType() const override { return VocabularyEntryType::Image; }
  engine::Image* ImageComponent();

 protected:
  void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;

 private:
  engine::Handle<engine::Image> image_;
};

// Swaps the background sprite, for scene events.
class BackGroundManager : public engine::Component {
  FILCH_COMPONENT(BackGroundManager, engine::Component)
 public:
  static BackGroundManager* Instance() { return Singleton<BackGroundManager>::Get(); }

  engine::Handle<engine::SpriteRenderer> backGroundImg;
  std::vector<engine::AssetPath> bgSprites;
  std::vector<engine::AssetPath> modeSprites;  // per game mode, kept for the scenes' data

  void Set(int32_t index);
  void SetByMode(GameMode mode);  // logs only: the background does not follow the mode
  void Clear() {}

 protected:
  void OnEnable() override;

 private:
  bool enabledOnce_ = false;
};

}  // namespace game

