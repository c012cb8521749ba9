/*
 * Keeps a copy of a picture in memory, lowers its alpha along a brush path and draws the result as
 * one quad. Update turns the first touch into world-space segments for EraseLine, which edits
 * texels in place, keeps the opaque count in step and raises version_. Draw compares that number
 * with the one stored for its renderer and uploads again when they differ. Uses of the picture go
 * through EnsureImage first, so it loads on demand, and a missing picture gives zero counts and
 * draws nothing.
 */
#include "engine/render/ErasableSprite.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Live sprites, so that a renderer going away takes its textures of them along.
std::vector<ErasableSprite*>& Live() {
  static std::vector<ErasableSprite*> live;
  return live;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Defined here so the header can hold the surface in a unique_ptr with only a forward declaration
// of SDL_Surface.
void ErasableSprite::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

void ErasableSprite::Reflect(TypeBuilder<ErasableSprite>& t) {
  t.Field("sprite", &ErasableSprite::sprite)
      .Field("color", &ErasableSprite::color)
      .Field("pixelsPerUnit", &ErasableSprite::pixelsPerUnit, TypeBuilder<ErasableSprite>::Bound::Positive)
      .Field("brushRadius", &ErasableSprite::brushRadius)
      .Field("brushSoftness", &ErasableSprite::brushSoftness)
      .Method("SetSprite", &ErasableSprite::SetSprite)
      .Method("SetColor", &ErasableSprite::SetColor)
      .Method("SetBrushRadius", &ErasableSprite::SetBrushRadius)
      .Method("CurrentOpaqueCount", &ErasableSprite::CurrentOpaqueCount)
      .Method("InitialOpaqueCount", &ErasableSprite::InitialOpaqueCount)
      .Method("EraseLine", &ErasableSprite::EraseLine)
      .Method("Restore", &ErasableSprite::Restore);
}
FILCH_REGISTER(ErasableSprite)

ErasableSprite::ErasableSprite() {
  // A function-local static runs its initialiser once, so the first sprite registers the listener
  // for all of them.
  static const bool hooked = [] {
    Renderer::AddDestroyListener(&ErasableSprite::ForgetRenderer);
    return true;
  }();
  (void)hooked;
  Live().push_back(this);
}

// ForgetRenderer walks raw pointers, so a sprite has to leave the list before its memory goes.
ErasableSprite::~ErasableSprite() { std::erase(Live(), this); }

void ErasableSprite::ForgetRenderer(const Renderer* renderer) {
  // A later renderer may be made at the same address: nothing of this one may look like its.
  for (ErasableSprite* s : Live())
    std::erase_if(s->uploads_, [renderer](const Upload& u) { return u.renderer == renderer; });
}

// Setting the same path again keeps the wiped areas, because EnsureImage sees no change; Restore
// is what brings the picture back.
void ErasableSprite::SetSprite(AssetPath s) {
  sprite = std::move(s);
  EnsureImage();
}

bool ErasableSprite::EnsureImage() {
  // Remembers failures as well as successes, so a missing file is not read again on each call.
  // Comparing the path also catches a sprite field that was assigned directly.
  if (tried_ && loaded_ == sprite.path) return image_ != nullptr;
  tried_ = true;
  loaded_ = sprite.path;
  image_.reset();
  initialCount_ = count_ = 0;
  // Raised even when loading fails, so textures made from the former picture count as outdated.
  ++version_;
  if (sprite.empty()) return false;
  std::string file = Engine::HasCurrent() ? Engine::Current().AssetPathOf(sprite.path) : sprite.path;
  std::string error;
  SDL_Surface* s = TextureCache::LoadRgba(file, error);
  if (!s) {
    Log::WarnOnce("erasable:" + file, "erasable sprite " + sprite.path + " cannot be read (" + file + "): " + error +
                                          "; there is nothing to wipe");
    return false;
  }
  image_.reset(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, which may be larger than width times 4. Alpha is the fourth byte
    // of a texel; 128 counts as opaque, 127 does not.
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) count_ += row[x * 4 + 3] > kOpaqueAbove;
  }
  initialCount_ = count_;
  return true;
}

void ErasableSprite::Restore() {
  // Forgetting the attempt makes EnsureImage read the file again, which also resets both counts
  // and raises the version.
  tried_ = false;
  EnsureImage();
}

int32_t ErasableSprite::CurrentOpaqueCount() { return EnsureImage() ? count_ : 0; }
int32_t ErasableSprite::InitialOpaqueCount() { return EnsureImage() ? initialCount_ : 0; }
int ErasableSprite::width() { return EnsureImage() ? image_->w : 0; }
int ErasableSprite::height() { return EnsureImage() ? image_->h : 0; }

uint8_t ErasableSprite::AlphaAt(int x, int y) {
  if (!EnsureImage() || x < 0 || y < 0 || x >= image_->w || y >= image_->h) return 0;
  return static_cast<const uint8_t*>(image_->pixels)[static_cast<ptrdiff_t>(y) * image_->pitch + x * 4 + 3];
}

void ErasableSprite::Awake() { EnsureImage(); }

void ErasableSprite::OnDisable() {
  // Without this, a sprite enabled again under a held finger would wipe a straight line from the
  // old point to the new one.
  stroke_ = false;
  ignoreTouch_ = false;
}

void ErasableSprite::Update() {
  Input& in = Engine::Current().input();
  if (in.touchCount() == 0) {
    stroke_ = ignoreTouch_ = false;
    return;
  }
  const Touch& touch = in.GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    stroke_ = false;
    // A press on a button lying over the sprite is no wipe, however it moves afterwards.
    const PointerHooks& hooks = GetPointerHooks();
    ignoreTouch_ = hooks.overUI && hooks.overUI(touch.position);
  }
  Camera* cam = Camera::main();
  if (ignoreTouch_ || touch.phase == TouchPhase::Canceled || !cam) {
    // Ending the stroke here means that wiping resumes with a single dab instead of bridging the
    // gap.
    stroke_ = false;
    return;
  }
  Vec2 finger = cam->ScreenToWorldPoint(Vec3{touch.position}).xy();
  // The first frame of a stroke passes the same point twice, which makes one round dab. The frame
  // in which the touch ends still wipes, and only then is the stroke closed.
  EraseLine(stroke_ ? lastFinger_ : finger, finger);
  lastFinger_ = finger;
  stroke_ = touch.phase != TouchPhase::Ended;
}

void ErasableSprite::EraseLine(Vec2 a, Vec2 b) {
  lastBrush_ = b;
  const float r = brushRadius;
  // Written as !(r > 0) so that a NaN radius is refused too. One sum tests all four coordinates,
  // since an infinity or NaN in any of them makes it non-finite; the casts to int below need
  // finite values.
  if (!EnsureImage() || !(r > 0) || !std::isfinite(a.x + a.y + b.x + b.y)) return;
  SDL_Surface* s = image_.get();
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  // Texel centres sit at (x + 0.5, y + 0.5) with rows top down; the sprite is centred on its object.
  const Affine2 texelToLocal{1 / ppu, 0, 0, -1 / ppu, -static_cast<float>(s->w) / (2 * ppu),
                             static_cast<float>(s->h) / (2 * ppu)};
  // For a picture of 200 by 100 texels at 100 per unit, texel-space (0, 0) lands at local (-1,
  // 0.5) and (200, 100) at (1, -0.5), before the object's own transform.
  const Affine2 toWorld = transform().LocalToWorld() * texelToLocal;
  if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return;  // scaled to nothing
  const Affine2 toTexel = toWorld.Inverse();

  // The texels under the stroke's bounding box (a loose one when the sprite is turned).
  const Vec2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
  const Vec2 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
  // All four corners are mapped because, on a turned sprite, any of them can be the extreme one.
  const Vec2 box[4] = {toTexel.Apply(lo), toTexel.Apply(hi), toTexel.Apply({lo.x, hi.y}), toTexel.Apply({hi.x, lo.y})};
  Vec2 tmin = box[0], tmax = box[0];
  for (const Vec2& p : box) {
    tmin = {std::min(tmin.x, p.x), std::min(tmin.y, p.y)};
    tmax = {std::max(tmax.x, p.x), std::max(tmax.y, p.y)};
  }
  // Clamped to the picture, so the loops stay inside the pixel buffer; a brush that misses it
  // leaves an empty range.
  const int x0 = std::max(0, static_cast<int>(std::floor(tmin.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(tmin.y)));
  const int x1 = std::min(s->w - 1, static_cast<int>(std::ceil(tmax.x)));
  const int y1 = std::min(s->h - 1, static_cast<int>(std::ceil(tmax.y)));
  if (x0 > x1 || y0 > y1) return;

  // Each texel keeps at most the share of alpha the brush leaves at its distance from the
  // stroke: wiping the same place again, or holding still, takes no more than one pass did, so
  // the rim stays soft and the result depends on the path alone, not on the frame rate.
  const float inner = r * (1 - std::clamp(brushSoftness, 0.0f, 1.0f));
  // Radius 0.3 with softness 0.4 clears fully within 0.18 and fades over the other 0.12. Softness
  // 0 gives no rim and a hard edge.
  const float rim = r - inner;
  const Vec2 ab = b - a;
  const float len2 = Dot(ab, ab);
  // The world offset of one texel to the right, added per column instead of a full transform.
  // Distances are measured in world units, which keeps the brush round on an unevenly scaled
  // sprite.
  const Vec2 step{toWorld.a, toWorld.b};
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    // Computed anew for each row, so rounding from the repeated additions does not build up down
    // the picture.
    Vec2 p = toWorld.Apply({static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f});
    for (int x = x0; x <= x1; ++x, p = p + step) {
      const Vec2 ap = p - a;
      // Position of the nearest point on the segment, from 0 at a to 1 at b; the clamp gives the
      // stroke round ends. A dab has length 0 and must not reach the division.
      const float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
      const Vec2 off = ap - ab * t;
      const float d2 = Dot(off, off);
      if (d2 >= r * r) continue;
      float keep = 0;
      if (rim > 0) {
        float u = std::clamp((std::sqrt(d2) - inner) / rim, 0.0f, 1.0f);
        // Smooth curve from 0 at the inner edge to 1 at the full radius. With the default brush,
        // distance 0.21 gives u = 0.25 and keep of about 0.156, so alpha is capped at 40.
        keep = u * u * (3 - 2 * u);
      }
      const auto cap = static_cast<uint8_t>(std::lround(keep * 255));
      uint8_t& alpha = row[x * 4 + 3];
      if (cap >= alpha) continue;
      // Counts a texel only as it crosses the threshold: going from 255 to 40 takes one off, going
      // on from 40 to 10 takes nothing.
      if (alpha > kOpaqueAbove && cap <= kOpaqueAbove) --count_;
      alpha = cap;
      changed = true;
    }
  }
  // Raised once per call however many texels changed; several strokes between two draws still lead
  // to one upload per renderer.
  if (changed) ++version_;
}

void ErasableSprite::Draw(DrawContext& ctx) {
  if (color.a <= 0 || !EnsureImage()) return;
  SDL_Surface* s = image_.get();
  auto it = std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.renderer == &ctx.renderer; });
  // Starting one version behind forces the first upload; at version 0 the unsigned value wraps
  // round and still differs.
  if (it == uploads_.end()) it = uploads_.insert(uploads_.end(), Upload{&ctx.renderer, nullptr, version_ - 1});
  if (it->version != version_) {
    // A failed upload is not retried until the picture changes again.
    it->texture = ctx.renderer.CreateTexture(s);
    it->version = version_;
  }
  const Texture* tex = it->texture.get();
  if (!tex) return;

  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  const Vec2 half{static_cast<float>(s->w) / (2 * ppu), static_cast<float>(s->h) / (2 * ppu)};
  const Affine2 m = ctx.worldToPixels * transform().LocalToWorld();
  const Vec2 corners[4] = {m.Apply({-half.x, half.y}), m.Apply({half.x, half.y}), m.Apply({half.x, -half.y}),
                           m.Apply({-half.x, -half.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The bounds are loose for a turned sprite, so a quad just outside the viewport may still be
  // added, but one that shows is not skipped.
  if (ctx.Visible(lo, hi)) ctx.batch.AddQuad(tex, corners, color);
}

}  // namespace engine
