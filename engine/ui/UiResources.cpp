/*
 * Caches what the UI draws with in one shared instance. Sprite, Border and Label first go through
 * UseAssets, which empties the caches when the assets folder changes, then answer from a map and
 * load or draw only on a miss. Label also stamps its slot with the current pass, and EndPass drops
 * the slots left unstamped for too long. ScaleSizeTags stands apart from the caches and rewrites
 * size tags inside a text.
 */
#include "engine/ui/UiResources.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

namespace engine {
namespace {

constexpr int kMaxTagSize = 1000;  // the text layer shows larger sizes as text

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A failure at file level gives an empty map, which Border keeps like any other result, so a bad
// file is read and logged once per assets folder.
std::map<std::string, SliceBorder, std::less<>> ReadBorders(const std::string& assetsDir) {
  std::map<std::string, SliceBorder, std::less<>> out;
  const std::string path = assetsDir + "/config/art.json";
  if (!std::filesystem::exists(path)) return out;  // no art settings yet: every sprite is drawn whole
  nlohmann::json doc;
  std::string error;
  if (!ReadJsonFile(path, path, doc, error)) {
    Log::Error(error + "; sprites are drawn without borders");
    return out;
  }
  if (!doc.is_object()) {
    Log::Error(path + " is not a JSON object; sprites are drawn without borders");
    return out;
  }
  const nlohmann::json* sprites = JsonMember(doc, "sprites");
  if (!sprites) return out;
  if (!sprites->is_object()) {
    Log::Error(path + ": \"sprites\" must be an object of sprite paths");
    return out;
  }
  for (const auto& [sprite, entry] : sprites->items()) {
    const nlohmann::json* b = JsonMember(entry, "border");
    if (!b) continue;
    float side[4] = {0, 0, 0, 0};
    bool ok = b->is_array() && b->size() == 4;
    // Stops at the first bad side: [4, 4, -1, 4] fails at the third, and only that sprite loses
    // its border.
    for (size_t i = 0; ok && i < 4; ++i) ok = JsonGet((*b)[i], side[i]) && side[i] >= 0;
    if (!ok) {
      Log::Error(path + ": the border of \"" + sprite + "\" must be [left, top, right, bottom], 0 or more");
      continue;
    }
    out[sprite] = {side[0], side[1], side[2], side[3]};
  }
  return out;
}

// Red sits in the top byte and alpha in the lowest: 0xFF8000FF gives 255, 128, 0, 255.
SDL_Color ToSdl(uint32_t rgba) {
  return {static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
          static_cast<Uint8>(rgba)};
}

}  // namespace

UiResources& UiResources::Instance() {
  static UiResources resources;
  return resources;
}

size_t UiResources::SpriteKeyHash::operator()(const SpriteKey& k) const {
  return std::hash<const void*>{}(k.renderer) ^ (std::hash<std::string>{}(k.path) * 31);
}

size_t UiResources::LabelSlotKeyHash::operator()(const LabelSlotKey& k) const {
  return std::hash<const void*>{}(k.renderer) ^ (ObjectIdHash{}(k.label) * 31);
}

void UiResources::UseAssets(const std::string& assetsDir) {
  if (assetsChosen_ && assetsDir == assetsDir_) return;
  // Another assets folder (tests switch between them): nothing read from the old one holds.
  sprites_.clear();
  borders_.reset();
  labels_.clear();
  // Only the flag is reset; the old library stays until Fonts() replaces it at the next label that
  // has to be drawn.
  fontsTried_ = false;
  assetsDir_ = assetsDir;
  assetsChosen_ = true;
}

const Texture* UiResources::Sprite(Renderer& renderer, const std::string& assetsDir, const std::string& path) {
  UseAssets(assetsDir);
  SpriteKey key{&renderer, path};
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second.get();

  std::shared_ptr<Texture> texture;
  const std::string file = assetsDir + "/" + path;
  // The texture loader's checks (whole PNGs of a drawable size) hold for UI art too.
  std::string error;
  SurfacePtr rgba(TextureCache::LoadRgba(file, error), &SDL_FreeSurface);
  if (!rgba) {
    Log::WarnOnce("ui sprite " + file, "UI sprite cannot be loaded, drawing nothing: " + file + " (" + error + ")");
  } else {
    texture = renderer.CreateTexture(rgba.get());
    if (!texture) Log::WarnOnce("ui sprite " + file, "UI sprite cannot be made a texture, drawing nothing: " + file);
  }
  // A failed load is stored as null too, so a missing file is not tried again every frame. The
  // cache keeps ownership: the pointer holds until Release or a change of folder.
  return sprites_.emplace(std::move(key), std::move(texture)).first->second.get();
}

std::optional<SliceBorder> UiResources::Border(const std::string& assetsDir, const std::string& path) {
  UseAssets(assetsDir);
  if (!borders_) borders_ = ReadBorders(assetsDir);
  auto it = borders_->find(path);
  if (it == borders_->end()) return std::nullopt;
  return it->second;
}

FontLibrary* UiResources::Fonts() {
  if (!fontsTried_) {
    // Set before Init so that a failure is remembered: later labels get null at once, without a
    // second attempt or log line.
    fontsTried_ = true;
    fonts_ = std::make_unique<FontLibrary>();
    if (!fonts_->Init(assetsDir_)) {
      Log::Error("UI labels have no fonts (see the font manifest error above); they draw nothing");
      fonts_.reset();
    }
  }
  return fonts_.get();
}

const LabelTexture& UiResources::Label(Renderer& renderer, const std::string& assetsDir, ObjectId label,
                                       const LabelKey& key) {
  UseAssets(assetsDir);
  const uint64_t pass = passes_[&renderer];
  auto [it, inserted] = labels_.try_emplace(LabelSlotKey{&renderer, label});
  LabelSlot& slot = it->second;
  slot.lastPass = pass + 1;  // the number this pass will have once it ends
  // A new slot holds a default key that could equal the one asked for, so it must be drawn
  // whatever the comparison says.
  if (!inserted && slot.key == key) return slot.texture;

  // The key is stored even if drawing then fails, so an undrawable label stays empty until its key
  // changes. The returned reference holds until the slot is erased.
  slot.key = key;
  slot.texture = {};
  ++labelBuilds_;
  if (FontLibrary* fonts = Fonts()) {
    TextStyle style;
    style.font = key.font;
    style.size = key.pixelSize;
    style.colour = ToSdl(key.rgba);
    style.align = key.align;
    style.lineSpacing = key.lineSpacing;
    style.outline = key.outline;
    style.outlineColour = ToSdl(key.outlineRgba);
    RenderedText rendered = TextRenderer(*fonts).RenderText(style, key.text, key.maxWidth);
    slot.texture.size = rendered.size;
    if (rendered.surface) slot.texture.texture = renderer.CreateTexture(rendered.surface.get());
  }
  return slot.texture;
}

void UiResources::EndPass(const Renderer& renderer) {
  uint64_t& pass = passes_[&renderer];
  ++pass;
  // A label last drawn in pass 1 survives the end of pass 121 (1 + 120 is not below 121) and goes
  // at the end of 122. Adding on the left avoids an unsigned wrap in the first passes.
  std::erase_if(labels_, [&](const auto& entry) {
    return entry.first.renderer == &renderer && entry.second.lastPass + kLabelKeepPasses < pass;
  });
}

// The maps are keyed by address, so a later renderer created at the same address would otherwise
// be handed textures of the old one.
void UiResources::Release(const Renderer* renderer) {
  std::erase_if(sprites_, [&](const auto& entry) { return entry.first.renderer == renderer; });
  std::erase_if(labels_, [&](const auto& entry) { return entry.first.renderer == renderer; });
  passes_.erase(renderer);
}

// With scale 1.5, <size=20> becomes <size=30>. A quoted or upper-case tag comes out unquoted and
// in lower case.
std::string ScaleSizeTags(std::string_view text, float scale) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Six is the length of "<size=", which keeps the prefix comparison inside the text.
    if (text[i] == '<' && text.size() - i >= 6) {
      bool open = true;
      static constexpr std::string_view kOpen = "<size=";
      for (size_t k = 0; k < kOpen.size() && open; ++k)
        open = std::tolower(static_cast<unsigned char>(text[i + k])) == kOpen[k];
      if (open) {
        size_t p = i + kOpen.size();
        const bool quoted = p < text.size() && text[p] == '"';
        if (quoted) ++p;
        int value = 0;
        size_t digits = 0;
        // Stopping once the value passes the limit keeps a long run of digits from overflowing:
        // 99999 stops at 9999 and is then refused.
        while (p < text.size() && text[p] >= '0' && text[p] <= '9' && value <= kMaxTagSize) {
          value = value * 10 + (text[p] - '0');
          ++p;
          ++digits;
        }
        bool ok = digits > 0 && value >= 1 && value <= kMaxTagSize;
        if (ok && quoted) ok = p < text.size() && text[p++] == '"';
        ok = ok && p < text.size() && text[p] == '>';
        if (ok) {
          const long scaled = std::lround(static_cast<double>(value) * scale);
          // A small scale may round to 0, so the result is held at 1 or more.
          out += "<size=" + std::to_string(std::clamp<long>(scaled, 1, kMaxTagSize)) + ">";
          i = p + 1;
          continue;
        }
      }
    }
    // A refused tag is copied one character at a time, so a valid tag starting inside it is still
    // found.
    out += text[i++];
  }
  return out;
}

}  // namespace engine
