// What the UI draws with: sprite textures loaded from PNG files and label textures drawn by the
// text layer, both kept per renderer (textures belong to the renderer that made them), and the
// nine-slice borders that config/art.json gives sprites.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TextStyle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Sprite pixels kept at their size at the corners of a sliced image: left, top, right, bottom.
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SliceBorder&) const = default;
};

// Everything a label's texture depends on; a change of any part draws it again.
struct LabelKey {
  std::string text;  // with its size tags already in pixels
  std::string font;
  int pixelSize = 0;
  uint32_t rgba = 0;
  int maxWidth = 0;  // pixels; 0: no wrapping
  TextAlign align = TextAlign::Centre;
  float lineSpacing = 1;
  int outline = 0;  // pixels
  uint32_t outlineRgba = 0;
  bool operator==(const LabelKey&) const = default;
};

struct LabelTexture {
  std::shared_ptr<Texture> texture;  // null when there is nothing to draw
  TextSize size;                     // the text block in pixels
};

class UiResources {
 public:
  static UiResources& Instance();

  // The sprite (a path under assetsDir) as a texture of this renderer; null when it cannot be
  // loaded, which is logged once with its path.
  const Texture* Sprite(Renderer& renderer, const std::string& assetsDir, const std::string& path);
  // The sprite's borders from <assetsDir>/config/art.json, if it names any.
  std::optional<SliceBorder> Border(const std::string& assetsDir, const std::string& path);
  // The texture of one label (by its component's id) for this renderer, drawn again only when
  // its key changed since the last time.
  const LabelTexture& Label(Renderer& renderer, const std::string& assetsDir, ObjectId label, const LabelKey& key);
  // Ends a drawing pass of the renderer: labels not drawn for a while lose their textures.
  void EndPass(const Renderer& renderer);
  // Forgets every texture of the renderer.
  void Release(const Renderer* renderer);

  int labelBuilds() const { return labelBuilds_; }
  size_t labelCount() const { return labels_.size(); }

  // Labels not drawn for this many passes of their renderer are dropped.
  static constexpr uint64_t kLabelKeepPasses = 120;

 private:
  struct SpriteKey {
    const Renderer* renderer;
    std::string path;
    bool operator==(const SpriteKey&) const = default;
  };
  struct SpriteKeyHash {
    size_t operator()(const SpriteKey& k) const;
  };
  struct LabelSlotKey {
    const Renderer* renderer;
    ObjectId label;
    bool operator==(const LabelSlotKey&) const = default;
  };
  struct LabelSlotKeyHash {
    size_t operator()(const LabelSlotKey& k) const;
  };
  struct LabelSlot {
    LabelKey key;
    LabelTexture texture;
    uint64_t lastPass = 0;
  };

  void UseAssets(const std::string& assetsDir);
  FontLibrary* Fonts();

  std::string assetsDir_;
  bool assetsChosen_ = false;
  std::unordered_map<SpriteKey, std::shared_ptr<Texture>, SpriteKeyHash> sprites_;
  std::optional<std::map<std::string, SliceBorder, std::less<>>> borders_;  // read on first use
  std::unique_ptr<FontLibrary> fonts_;
  bool fontsTried_ = false;
  std::unordered_map<LabelSlotKey, LabelSlot, LabelSlotKeyHash> labels_;
  std::unordered_map<const Renderer*, uint64_t> passes_;
  int labelBuilds_ = 0;
};

// Scales the sizes of well-formed <size=N> tags (canvas units) to pixels; other text is kept.
std::string ScaleSizeTags(std::string_view text, float scale);

}  // namespace engine
