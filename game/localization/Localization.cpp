/*
 * Holds the one current localization state and answers text and font lookups from it. Start builds
 * the three managers, picks a configured language and goes through Switch, which sets the
 * language, vocabulary and default font before it runs the registered callbacks. Lookups read
 * those cached values, and a lookup that finds no vocabulary switches once to the first configured
 * language. The callback list lives apart from the state, so registrations survive a Shutdown or a
 * second Start.
 */
#include "game/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKeys.h"

#include <vector>

namespace game {

namespace {

struct Callback {
  Localization::CallbackId id;
  // Shared so that the copy taken by Switch keeps the function alive while it runs, even if the
  // callback removes its own registration.
  std::shared_ptr<std::function<void()>> fn;
};

// Lives on the heap behind Current() because context points at the config beside it: the address
// must not change while the managers exist.
struct State {
  LocalizationConfig config;
  LocalizationContext context;
  std::unique_ptr<ILocalizationFontManager> fonts;
  std::unique_ptr<ILocalizationVocabularyManager> vocabularies;
  std::unique_ptr<ILocalizationSpriteManager> sprites;
  std::string currentLanguage;
  std::string currentDefaultFont;
  // Borrowed from the vocabulary manager, which must outlive it; null means the current language
  // has no vocabulary.
  const VocabularyMap* currentVocabularies = nullptr;
  // The fallback switch of a lookup found no vocabulary either: lookups answer their defaults
  // until the next explicit switch instead of switching again and again.
  bool fallbackFailed = false;
  bool inFallbackSwitch = false;
};

std::unique_ptr<State>& Current() {
  static std::unique_ptr<State> s;
  return s;
}

// Outlive Start/Shutdown: components register before the localization starts.
std::vector<Callback>& Callbacks() {
  static std::vector<Callback> list;
  return list;
}
// Counts up and is not reset by Shutdown, so an id kept from an earlier start cannot match a newer
// callback.
Localization::CallbackId& NextId() {
  static Localization::CallbackId id = 1;
  return id;
}

// Cuts slashes at both ends and keeps the inner ones: for "/Common/LevelText/" b is 1 and e is 16,
// which gives the 16 characters "Common/LevelText". An id of slashes alone becomes empty.
std::string Trim(const std::string& id) {
  size_t b = id.find_first_not_of('/');
  if (b == std::string::npos) return {};
  size_t e = id.find_last_not_of('/');
  return id.substr(b, e - b + 1);
}

// Does not return null: an empty name selects Default silently, and a name that Create cannot make
// is logged and also ends in Default.
template <class I, class Default>
std::unique_ptr<I> MakeManager(const std::string& name, const char* what) {
  std::unique_ptr<I> m;
  if (!name.empty()) {
    m = ManagerTypes<I>::Create(name);
    if (!m) engine::Log::Error(std::string("Can not find custom ") + what + " manager [" + name + "]");
  }
  if (!m) m = std::make_unique<Default>();
  return m;
}

void Switch(State& s, const std::string& language) {
  MyDebug::Log("SWICH " + language);
  // The language, vocabulary and font are all set before the callbacks run, because a callback may
  // look its text up again and must get the new language.
  s.currentLanguage = language;
  s.currentVocabularies = s.vocabularies->GetByLanguage(language);
  if (!s.currentVocabularies) engine::Log::Error("Can not find language [" + language + "]");
  s.currentDefaultFont = s.fonts->GetLanguageDefaultFont(language);
  if (s.currentDefaultFont.empty())
    engine::Log::Warning("Can not find font for language [" + language + "], use the text renderer's fallback");

  const std::vector<Callback> snapshot = Callbacks();
  for (const Callback& c : snapshot) {
    // Checked against the live list before each call, since an earlier callback in this walk may
    // have removed this one.
    bool live = false;
    for (const Callback& now : Callbacks())
      if (now.id == c.id) live = true;
    if (live) (*c.fn)();
  }
}

}  // namespace

void Localization::Start(const std::string& assetsDir, LocalizationConfig config) {
  auto s = std::make_unique<State>();
  s->config = std::move(config);
  State& st = *s;
  // Installed before the first Switch, so callbacks that call GetEntry find this state; the
  // assignment also destroys the previous state with its managers.
  Current() = std::move(s);
  st.context = {assetsDir, &st.config};
  st.fonts = MakeManager<ILocalizationFontManager, DefaultFontManager>(st.config.customFontManager, "font");
  st.fonts->Init(st.context);
  st.vocabularies = MakeManager<ILocalizationVocabularyManager, DefaultVocabularyManager>(
      st.config.customVocabularyManager, "vocabulary");
  // Must come before the stored language is read below: on a player's first start the default
  // manager writes the device's language to the prefs here.
  st.vocabularies->Init(st.context);
  st.sprites = MakeManager<ILocalizationSpriteManager, DefaultSpriteManager>(st.config.customSpriteManager, "sprite");
  st.sprites->Init(st.context);

  // The state stays installed in this case, so Started() is true while lookups answer their
  // default texts.
  if (st.config.languageSettings.empty()) {
    engine::Log::Error("Language settings are empty!");
    return;
  }
  // The stored choice applies from the start. Only a configured code is taken: anything else
  // (a damaged store, a language since removed) is treated as missing.
  std::string stored(PrefKeys::Language.def);
  if (engine::HasPrefs()) {
    stored = Pref::Get(PrefKeys::Language);
    if (!st.config.Has(stored)) {
      engine::Log::Error("Stored language [" + stored + "] is not a language of the game; using [" +
                         st.config.languageSettings.front().language + "]");
      stored = st.config.languageSettings.front().language;
    }
  }
  // Matters when there are no prefs: the key's built-in default has not been checked against the
  // configured languages yet.
  if (!st.config.Has(stored)) stored = st.config.languageSettings.front().language;
  Switch(st, stored);
}

bool Localization::Start(const std::string& assetsDir) {
  LocalizationConfig config;
  std::string error;
  if (!LoadLocalizationConfig(assetsDir, config, error)) {
    engine::Log::Error(error);
    // A state from an earlier successful Start is dropped too, so a failed start does not leave
    // the old language showing.
    Current().reset();
    return false;
  }
  Start(assetsDir, std::move(config));
  return true;
}

void Localization::Shutdown() { Current().reset(); }
bool Localization::Started() { return Current() != nullptr; }

RuntimeVocabularyEntry Localization::GetEntry(engine::Text* label, const std::string& id,
                                              const std::string& defaultText) {
  RuntimeVocabularyEntry miss{"", defaultText, ""};
  State* s = Current().get();
  if (!s) {
    engine::Log::WarnOnce("Localization.NotStarted", "Localization is not started: texts show their defaults");
    return miss;
  }
  // Switch runs callbacks that may come back into GetEntry. Without inFallbackSwitch, a first
  // language that has no vocabulary either would make each nested lookup switch again without end.
  if (!s->currentVocabularies && !s->fallbackFailed && !s->inFallbackSwitch) {
    if (s->config.languageSettings.empty()) {
      engine::Log::WarnOnce("Localization.Empty", "Language settings are empty!");
      return miss;
    }
    s->inFallbackSwitch = true;
    Switch(*s, s->config.languageSettings.front().language);
    s->inFallbackSwitch = false;
    if (!s->currentVocabularies) s->fallbackFailed = true;
  }
  // Done before the key is looked up, so a label whose key is missing still shows its default text
  // in the current language's font.
  if (label && !s->currentDefaultFont.empty()) label->font = s->currentDefaultFont;
  if (!s->currentVocabularies) return miss;
  auto it = s->currentVocabularies->find(Trim(id));
  if (it == s->currentVocabularies->end()) return miss;
  // A copy, so the line breaks go into the answer and the stored vocabulary keeps its "|".
  RuntimeVocabularyEntry e = it->second;
  for (char& c : e.Content)
    if (c == '|') c = '\n';
  return e;
}

std::string Localization::GetFont(const std::string& fontName) {
  State* s = Current().get();
  if (!s) return {};
  if (fontName.empty()) return s->currentDefaultFont;
  std::string font = s->fonts->GetFont(fontName);
  if (font.empty()) {
    engine::Log::Error("Can not find font named [" + fontName + "], use default [" + s->currentDefaultFont + "]");
    return s->currentDefaultFont;
  }
  return font;
}

std::string Localization::CurrentDefaultFont() { return Current() ? Current()->currentDefaultFont : std::string(); }
std::string Localization::CurrentLanguage() { return Current() ? Current()->currentLanguage : std::string(); }
const LocalizationConfig* Localization::Config() { return Current() ? &Current()->config : nullptr; }

void Localization::SwitchLanguage(const std::string& language) {
  State* s = Current().get();
  if (!s) {
    engine::Log::WarnOnce("Localization.NotStarted.Switch", "Localization is not started: no language switch");
    return;
  }
  // An explicit switch earns one new fallback attempt, even if the last one failed.
  s->fallbackFailed = false;
  Switch(*s, language);
}

Localization::CallbackId Localization::AddOnSwitchLanguageDelegate(std::function<void()> callback) {
  CallbackId id = NextId()++;
  Callbacks().push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
  return id;
}

void Localization::RemoveOnSwitchLanguageDelegate(CallbackId id) {
  auto& list = Callbacks();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->id == id) {
      list.erase(it);
      return;
    }
}

// The managers belong to the state: a pointer from here, like the one from Config(), dies at
// Shutdown or the next Start.
ILocalizationSpriteManager* Localization::SpriteManager() { return Current() ? Current()->sprites.get() : nullptr; }
ILocalizationFontManager* Localization::FontManager() { return Current() ? Current()->fonts.get() : nullptr; }
ILocalizationVocabularyManager* Localization::VocabularyManager() {
  return Current() ? Current()->vocabularies.get() : nullptr;
}

}  // namespace game
