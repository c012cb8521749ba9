// A world sprite the finger wipes away (dust on a painting, frost on a window). While touch 0 is
// held on it, a round brush with a soft rim clears its alpha along the finger's path, straight
// from the last frame's point so a fast swipe leaves no gaps. It keeps its own copy of the
// picture, counts the opaque texels as they go (gameplay decides from the count when enough is
// wiped, so it erases and counts headless too) and uploads the picture again, at most once per
// drawn frame, when it changed.
//
// Levels put it on the "Stamp" layer with a collider, so that the stretching hand does not start
// a stretch over it.
#pragma once

#include "engine/core/Value.h"
#include "engine/render/Drawable.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class ErasableSprite : public Drawable {
  FILCH_COMPONENT(ErasableSprite, Drawable)
 public:
  ErasableSprite();
  ~ErasableSprite() override;
  ErasableSprite(const ErasableSprite&) = delete;
  ErasableSprite& operator=(const ErasableSprite&) = delete;

  // A texel counts as opaque while its alpha is above this (of 255): one the brush has half
  // cleared counts as wiped, one it only grazed with its rim does not.
  static constexpr int kOpaqueAbove = 127;

  AssetPath sprite;
  Color color = Color::White();
  float pixelsPerUnit = 100;
  // World units: a fingertip on a phone. The brush keeps its size however the sprite is scaled.
  float brushRadius = 0.3f;
  // The outer share of the radius over which the brush fades from clearing to leaving alone.
  float brushSoftness = 0.4f;

  void SetSprite(AssetPath s);
  void SetColor(Color c) { color = c; }
  void SetBrushRadius(float r) { brushRadius = r; }
  // Opaque texels now, and as the picture was loaded; 0 while it is missing.
  int32_t CurrentOpaqueCount();
  int32_t InitialOpaqueCount();
  // Wipes along the straight path between two world points (one dab when they are the same).
  void EraseLine(Vec2 fromWorld, Vec2 toWorld);
  // Puts the whole picture back as loaded.
  void Restore();

  // The picture as it stands: texels across and down (0 while missing), alpha with rows top down.
  int width();
  int height();
  uint8_t AlphaAt(int x, int y);
  // Where the brush last wiped, in world units.
  Vec2 lastBrushPoint() const { return lastBrush_; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
  };
  // Loads the picture when it is not loaded yet (or the asset changed); false while missing.
  bool EnsureImage();
  static void ForgetRenderer(const Renderer* renderer);

  std::unique_ptr<SDL_Surface, SurfaceFree> image_;
  bool tried_ = false;  // loaded, or failed once: not tried again until the asset changes
  std::string loaded_;  // the asset of that attempt
  int32_t initialCount_ = 0;
  int32_t count_ = 0;
  uint64_t version_ = 0;  // changes with every wipe that cleared something

  // The picture as a texture of each renderer that drew it, with the version it shows.
  struct Upload {
    const Renderer* renderer = nullptr;
    std::shared_ptr<Texture> texture;
    uint64_t version = 0;
  };
  std::vector<Upload> uploads_;

  bool stroke_ = false;     // the finger wiped last frame and is still down
  bool ignoreTouch_ = false;  // the touch began on the UI: it is no wipe
  Vec2 lastFinger_;
  Vec2 lastBrush_;
};

}  // namespace engine
