/*
 * Lets the player pick a language from rows laid out in the scene. PostInit applies the stored
 * language, then pairs the holder's children with the language keys by position and writes their
 * names. UpdateSelected takes the chosen key from the preferences, so Select has to store the new
 * key before calling it.
 */
#include "game/settings/LanguagePanel.h"

#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"
#include "game/localization/Localization.h"
#include "game/services/FireBaseManager.h"
#include "game/settings/SettingSwitches.h"

namespace game {

void LanguagePanel::Reflect(engine::TypeBuilder<LanguagePanel>& t) {
  t.Field("texts", &LanguagePanel::texts)
      .Field("images", &LanguagePanel::images)
      .Field("holder", &LanguagePanel::holder)
      .Field("first", &LanguagePanel::first)
      .Field("defC", &LanguagePanel::defC)
      .Method("SetUp", &LanguagePanel::SetUp)
      .Method("Select", &LanguagePanel::Select)
      .Method("Close", &LanguagePanel::Close);
}
FILCH_REGISTER(LanguagePanel)

const std::vector<std::string>& LanguagePanel::Labels() {
  // Parallel to LanguageKeys() by index: row i gets label i, so a change of order in one list
  // needs the same change in the other.
  static const std::vector<std::string> labels = {"English", "French",  "Vietnamese", "Espano",   "German",
                                                  "Hindi",   "Italian", "Japanese",   "Korean",   "Russian",
                                                  "Turkey",  "Arabic",  "Portugal",   "Indonesian"};
  return labels;
}

void LanguagePanel::PostInit() {
  Localization::SwitchLanguage(Pref::Get(PrefKeys::Language));
  texts.clear();
  dict.clear();
  const std::vector<std::string>& keys = LanguageKeys();
  if (engine::GameObject* rows = holder.Get()) {
    const auto& children = rows->transform().children();
    // Stops at the shorter of rows and keys. Labels() is read with the same index, so it must have
    // at least as many entries as there are keys.
    for (size_t i = 0; i < children.size() && i < keys.size(); ++i) {
      engine::Text* label = children[i]->GetComponentInChildren<engine::Text>(true);
      // Added even when the row has no text, so texts[i] stays the label of row i.
      texts.emplace_back(label);
      if (!label) continue;
      label->text = Labels()[i];
      dict[keys[i]] = label;
    }
  }
  Singleton<LanguagePanel>::Claim(this, SecondInstance::LastWins);
}

void LanguagePanel::SetUp(bool isFirst) {
  SetCanTap(false);
  first = isFirst;
  UpdateSelected();
  if (!first)
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("Panel_LanguageOpen");
  Show();
}

void LanguagePanel::UpdateSelected() {
  for (auto& text : texts)
    if (engine::Text* t = text.Get()) t->color = defC;
  // All marks go off before the matching one goes on; a stored key that matches none leaves no row
  // marked.
  for (auto& image : images)
    if (engine::Image* i = image.Get()) i->gameObject()->SetActive(false);
  const std::string language = Pref::Get(PrefKeys::Language);
  const std::vector<std::string>& keys = LanguageKeys();
  for (size_t i = 0; i < keys.size() && i < images.size(); ++i)
    if (keys[i] == language)
      if (engine::Image* mark = images[i].Get()) mark->gameObject()->SetActive(true);
}

void LanguagePanel::Select(std::string key) {
  // Stored before the switch because the pause and settings panels' language callbacks read this
  // preference to choose their flag; the other way round they could show the old one.
  Pref::Set(PrefKeys::Language, key);
  Localization::SwitchLanguage(key);
  UpdateSelected();
  if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogEvent("Panel_LanguageSwitch_" + key);
  PlayClick();
}

void LanguagePanel::Close() {
  Panel::Close();
  PlayClick();
}

void LanguagePanel::Deactive() {
  SetCanTap(true);
  Panel::Deactive();
}

}  // namespace game
