/*
 * Reads a JSON manifest into a table of named fonts and fallback chains, then opens SDL_ttf fonts
 * on demand, one per name and pixel size, and keeps them for later calls. Loading the manifest
 * opens no font file, so a missing or broken one shows up at the first request for it. Small font
 * files are held in memory and shared by the sizes opened from them. Those open fonts read
 * straight from the held bytes, so fonts must be closed before the bytes are freed.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <SDL2/SDL_rwops.h>
#include <SDL2/SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <filesystem>


namespace engine {
namespace {

const std::string kDefaultFallbackSet = "regular";
// Fonts up to this size are read into memory: FreeType then loads glyphs without a seek and
// a read each. The CJK collections (about 20 MB each) stay on disk and are streamed.
constexpr Sint64 kInMemoryLimit = 4 * 1024 * 1024;
// Fallbacks returns a reference, so its empty answer has to be an object that outlives the call.
const std::vector<std::string> kNoFallbacks;

}  // namespace

void FontLibrary::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }
// Buffers from SDL_LoadFile_RW come from SDL's allocator and must go back through SDL_free, not
// delete.
void FontLibrary::SdlFree::operator()(void* data) const { SDL_free(data); }

FontLibrary::FontLibrary() {
  // TTF_Init counts its callers, so every library may init and quit on its own.
  ttfReady_ = TTF_Init() == 0;
  // Without SDL_ttf the manifest can still be loaded and Has still answers, but Get returns null.
  if (!ttfReady_) Log::Error(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  assets_.clear();  // the fonts close before FreeType goes
  if (ttfReady_) TTF_Quit();
}

// False means the manifest as a whole was unusable, and the tables stay empty. A bad entry is only
// logged and skipped, and the result is still true. Calling this again closes the open fonts, so
// pointers from Get must not be kept across it.
bool FontLibrary::Init(const std::string& assetsRoot) {
  // Before files_, because open fonts may still be reading from those bytes.
  assets_.clear();
  files_.clear();
  fallbackSets_.clear();
  reportedUnknown_.clear();
  const std::string manifestPath = assetsRoot + "/config/fonts.json";
  if (!std::filesystem::exists(manifestPath)) {
    Log::Error("Font manifest missing: " + manifestPath);
    return false;
  }
  nlohmann::json manifest;
  std::string error;
  if (!ReadJsonFile(manifestPath, manifestPath, manifest, error)) {
    Log::Error("Font manifest unreadable: " + error);
    return false;
  }
  const nlohmann::json* fonts = JsonMember(manifest, "fonts");
  if (!fonts || !fonts->is_object()) {
    Log::Error("Font manifest is not a JSON object with \"fonts\": " + manifestPath);
    return false;
  }
  for (const auto& [name, entry] : fonts->items()) {
    const nlohmann::json* file = JsonMember(entry, "file");
    std::string path;
    if (!file || !JsonGet(*file, path)) {
      Log::Error(manifestPath + ": font \"" + name + "\" needs a \"file\"");
      continue;
    }
    Asset asset;
    asset.path = assetsRoot + "/" + path;
    int32_t face = 0;
    // A missing face keeps 0; a face of -1 drops the whole font.
    if (const nlohmann::json* f = JsonMember(entry, "face"); f && (!JsonGet(*f, face) || face < 0)) {
      Log::Error(manifestPath + ": /fonts/" + name + "/face: expected a face index, 0 or more, found " + f->dump());
      continue;
    }
    asset.face = face;
    asset.fallbackSet = kDefaultFallbackSet;
    if (const nlohmann::json* f = JsonMember(entry, "fallback"); f && !JsonGet(*f, asset.fallbackSet)) {
      Log::Error(manifestPath + ": /fonts/" + name + "/fallback: expected the name of a fallback set, found " +
                 f->dump());
      continue;
    }
    assets_.emplace(name, std::move(asset));
  }
  // Runs after the fonts are loaded because Has checks each name against them: a font skipped
  // above counts as unknown here. A rejected name leaves the rest of its chain in order.
  if (manifest.contains("fallback") && manifest["fallback"].is_object()) {
    for (const auto& [setName, chains] : manifest["fallback"].items()) {
      if (!chains.is_object()) continue;
      Chains& set = fallbackSets_[setName];
      for (const auto& [script, names] : chains.items()) {
        if (!names.is_array()) continue;
        std::vector<std::string>& chain = set[script];
        for (const auto& fontName : names) {
          if (fontName.is_string() && Has(fontName.get<std::string>())) {
            chain.push_back(fontName.get<std::string>());
          } else {
            Log::Error(manifestPath + ": fallback " + setName + "/" + script + " names an unknown font " + fontName.dump());
          }
        }
      }
    }
  }
  return true;
}

bool FontLibrary::Has(std::string_view name) const { return assets_.find(name) != assets_.end(); }

// The library owns the returned font; callers must not close it. Asking for size 24 twice gives
// the same pointer, while size 32 opens another font.
TTF_Font* FontLibrary::Get(std::string_view name, int pixelSize) {
  auto found = assets_.find(name);
  if (found == assets_.end()) {
    if (reportedUnknown_.insert(std::string(name)).second)
      Log::Error("Unknown font \"" + std::string(name) + "\" (not in config/fonts.json)");
    return nullptr;
  }
  Asset& asset = found->second;
  auto open = asset.sizes.find(pixelSize);
  // Looked up before the failed flag, so sizes already open keep working after another size has
  // failed.
  if (open != asset.sizes.end()) return open->second.get();
  if (asset.failed || pixelSize < 1 || !ttfReady_) return nullptr;
  SDL_RWops* file = OpenFile(asset.path);
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  TTF_Font* font = file ? TTF_OpenFontIndexRW(file, 1, pixelSize, asset.face) : nullptr;
  if (!font) {
    // A broken file stays broken: no reopening at every label, and one line in the log.
    asset.failed = true;
    Log::Error("Font \"" + std::string(name) + "\" cannot be opened from " + asset.path + ": " + TTF_GetError());
    return nullptr;
  }
  // Light hinting snaps only vertically: crisp baselines at phone sizes, glyph shapes and
  // advances left as designed, and far less bytecode to run than full hinting.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  asset.sizes.emplace(pixelSize, std::unique_ptr<TTF_Font, FontCloser>(font));
  return font;
}

// The caller must close the returned stream. A memory stream does not copy its bytes, so files_
// must keep them while a font uses it.
SDL_RWops* FontLibrary::OpenFile(const std::string& path) {
  auto loaded = files_.find(path);
  if (loaded != files_.end()) return SDL_RWFromConstMem(loaded->second.data.get(), static_cast<int>(loaded->second.size));
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  const Sint64 size = SDL_RWsize(file);
  // An unknown size (negative) or an empty file is passed on as it is. Exactly 4194304 bytes is
  // still loaded; one more is streamed.
  if (size <= 0 || size > kInMemoryLimit) return file;
  LoadedFile entry;
  // The 1 closes the file on success and failure alike, so the null return below leaks nothing.
  entry.data.reset(SDL_LoadFile_RW(file, &entry.size, 1));
  if (!entry.data) return nullptr;
  const LoadedFile& stored = files_.emplace(path, std::move(entry)).first->second;
  return SDL_RWFromConstMem(stored.data.get(), static_cast<int>(stored.size));
}

// Goes from font to its set to the script's chain. An unknown font, set or script gives an empty
// list without logging. The reference is good until the next Init.
const std::vector<std::string>& FontLibrary::Fallbacks(std::string_view name, std::string_view script) const {
  auto asset = assets_.find(name);
  if (asset == assets_.end()) return kNoFallbacks;
  auto set = fallbackSets_.find(asset->second.fallbackSet);
  if (set == fallbackSets_.end()) return kNoFallbacks;
  auto chain = set->second.find(script);
  return chain == set->second.end() ? kNoFallbacks : chain->second;
}

}  // namespace engine
