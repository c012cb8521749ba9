// The game's font assets by name, as listed in config/fonts.json, opened with SDL2_ttf at a
// pixel size on first use and kept open per (name, size). Also holds the fallback chains
// that say which font shows a character the label's own font lacks.
//
// Manifest: "fonts": {name: {"file": path under the assets root, "face": index in a
// collection (0), "fallback": the chain set it uses ("regular")}}, and "fallback": {set:
// {script: [font names]}} where script is an ISO 15924 name ("Arab", "Jpan" for Han among
// kana, "Kore" for Han among hangul) or "*" for anything.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace engine {

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Reads <assetsRoot>/config/fonts.json; font files are relative to assetsRoot. Returns false,
  // with the reason in the log, when the manifest is missing or malformed; entries that are
  // wrong on their own are logged and skipped.
  bool Init(const std::string& assetsRoot);

  bool Has(std::string_view name) const;

  // The font at a pixel size, or nullptr when the name is unknown or its file does not open;
  // each such font is logged once, with its path.
  TTF_Font* Get(std::string_view name, int pixelSize);

  // Fonts to try, in order, for a character of a script (an ISO 15924 name such as "Arab", or
  // "*" for any script) that the font `name` does not have. Empty when none are listed.
  const std::vector<std::string>& Fallbacks(std::string_view name, std::string_view script) const;

 private:
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  struct SdlFree {
    void operator()(void* data) const;
  };
  // A font file read into memory once and shared by every size opened from it.
  struct LoadedFile {
    std::unique_ptr<void, SdlFree> data;
    size_t size = 0;
  };
  struct Asset {
    std::string path;
    long face = 0;
    std::string fallbackSet;
    bool failed = false;
    std::map<int, std::unique_ptr<TTF_Font, FontCloser>> sizes;
  };
  using Chains = std::map<std::string, std::vector<std::string>, std::less<>>;

  SDL_RWops* OpenFile(const std::string& path);

  std::map<std::string, LoadedFile> files_;  // declared before assets_: outlives their fonts
  std::map<std::string, Asset, std::less<>> assets_;
  std::map<std::string, Chains, std::less<>> fallbackSets_;
  std::set<std::string, std::less<>> reportedUnknown_;
  bool ttfReady_ = false;
};

}  // namespace engine
