/*
 * Rasterises textured triangles on the CPU into an SDL surface or a render-target texture. Drawing
 * calls do no pixel work: they clip, classify and queue primitives, and Flush later paints the
 * queue in order. Flush cuts the picture into strips of rows, which the calling thread and the
 * helpers of RasterPool share out, each strip running through the whole queue in RasteriseBand.
 * Texels are premultiplied ARGB, and colours become integer weights before blending. Primitives do
 * not record their target, so the queue must be flushed before the target changes, and the
 * textures they point to are held in keep_ until then.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {

namespace {

// Premultiplied ARGB texels, so blending and bilinear filtering need no divisions.
class SoftTexture final : public Texture, public std::enable_shared_from_this<SoftTexture> {
 public:
  // Rows from the top with no padding, width * height in total, as 0xAARRGGBB. As a render target
  // the same array is drawn into directly.
  std::vector<uint32_t> texels;
};

// Colour channels as 0..256 weights (256 = full), alpha last.
struct Tint {
  // Full is 256 rather than 255 so that multiplying and shifting right by 8 leaves a channel
  // unchanged: 255 * 256 >> 8 is 255.
  int r = 256, g = 256, b = 256, a = 256;
  bool white() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

int Weight(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

// The tint a vertex colour gives a premultiplied texel: rgb scaled by rgb and alpha.
Tint TintOf(const Color& c) {
  // Alpha is folded into the colour weights because the texels are premultiplied. Red at half
  // alpha gives r 128, g 0, b 0, a 128.
  float a = std::clamp(c.a, 0.0f, 1.0f);
  return {Weight(c.r * a), Weight(c.g * a), Weight(c.b * a), Weight(a)};
}

// Rounded division by 255 without a divide, for products of two bytes (up to 65025). For example
// 200 * 128 = 25600 gives 100.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline uint32_t Modulate(uint32_t texel, const Tint& t) {
  uint32_t a = ((texel >> 24) * static_cast<uint32_t>(t.a)) >> 8;
  uint32_t r = (((texel >> 16) & 255) * static_cast<uint32_t>(t.r)) >> 8;
  uint32_t g = (((texel >> 8) & 255) * static_cast<uint32_t>(t.g)) >> 8;
  uint32_t b = ((texel & 255) * static_cast<uint32_t>(t.b)) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Source over destination, the source premultiplied: without branches, two channels per
// multiply, so the compiler can vectorise runs.
inline uint32_t OverPacked(uint32_t dst, uint32_t src) {
  // Each multiply handles two channels kept 16 bits apart, with Div255's rounding done on both at
  // once. Half-transparent red 0x80800000 over opaque blue 0xff0000ff has inv 127, which leaves
  // blue at 127 and gives 0xff80007f.
  uint32_t inv = 255 - (src >> 24);
  uint32_t rb = (dst & 0xff00ffu) * inv, ag = ((dst >> 8) & 0xff00ffu) * inv;
  rb = ((rb + 0x800080u + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  ag = ((ag + 0x800080u + ((ag >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  return src + (rb | (ag << 8));  // premultiplied: no channel can pass 255
}

// Runs of sprite rows are most of a frame: where the processor has AVX2, a build of it for that
// (wasm has no such choice to make).
#if defined(__x86_64__)
#define FILCH_BLEND_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define FILCH_BLEND_CLONES
#endif
// The __restrict promise means the source texels and the output row must not overlap.
FILCH_BLEND_CLONES void BlendRun(uint32_t* __restrict out, const uint32_t* __restrict src,
                                                          int n) {
  for (int i = 0; i < n; ++i) out[i] = OverPacked(out[i], src[i]);
}

FILCH_BLEND_CLONES void BlendRunTinted(uint32_t* __restrict out,
                                                                const uint32_t* __restrict src, int n, Tint t) {
  for (int i = 0; i < n; ++i) out[i] = OverPacked(out[i], Modulate(src[i], t));
}


// The solid colour of an untextured primitive, premultiplied.
inline uint32_t SolidOf(const Tint& t) {
  // A full weight of 256 does not fit in a byte, so it is capped at 255.
  auto c = [](int w) { return static_cast<uint32_t>(std::min(w, 255)); };
  return (c(t.a) << 24) | (c(t.r) << 16) | (c(t.g) << 8) | c(t.b);
}

inline uint32_t Lerp8(uint32_t a, uint32_t b, uint32_t f) {  // f in 0..256
  // Two channels are mixed per multiply. The weights add up to 256, so a channel's sum fits in 16
  // bits and cannot spill into its neighbour.
  uint32_t rb = (((a & 0xff00ffu) * (256 - f) + (b & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  uint32_t ag = ((((a >> 8) & 0xff00ffu) * (256 - f) + ((b >> 8) & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  return rb | (ag << 8);
}

// Bilinear filtering on 16.16 fixed-point texel coordinates (already less half a texel), stepped along
// a run with integer adds: float conversions per pixel cost more than the filtering.
inline uint32_t SampleBilinearFixed(const SoftTexture& t, int32_t fx, int32_t fy) {
  // The upper 16 bits are the texel and the next 8 the blend weight. Coordinate 2.75 less half a
  // texel is 2.25, so x0 is 2 and wx is 64: three quarters of texel 2 and one quarter of texel 3.
  // Both neighbours are then clamped, which repeats the border texel beyond the edge.
  int x0 = fx >> 16, y0 = fy >> 16;
  uint32_t wx = static_cast<uint32_t>(fx >> 8) & 255u, wy = static_cast<uint32_t>(fy >> 8) & 255u;
  int x1 = x0 + 1, y1 = y0 + 1;
  const int maxX = t.width - 1, maxY = t.height - 1;
  x0 = x0 < 0 ? 0 : (x0 > maxX ? maxX : x0);
  x1 = x1 < 0 ? 0 : (x1 > maxX ? maxX : x1);
  y0 = y0 < 0 ? 0 : (y0 > maxY ? maxY : y0);
  y1 = y1 < 0 ? 0 : (y1 > maxY ? maxY : y1);
  const uint32_t* r0 = &t.texels[static_cast<size_t>(y0) * static_cast<size_t>(t.width)];
  const uint32_t* r1 = &t.texels[static_cast<size_t>(y1) * static_cast<size_t>(t.width)];
  return Lerp8(Lerp8(r0[x0], r0[x1], wx), Lerp8(r1[x0], r1[x1], wx), wy);
}

inline uint32_t SampleNearestFixed(const SoftTexture& t, int32_t fx, int32_t fy) {
  int x = fx >> 16, y = fy >> 16;
  x = x < 0 ? 0 : (x >= t.width ? t.width - 1 : x);
  y = y < 0 ? 0 : (y >= t.height ? t.height - 1 : y);
  return t.texels[static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)];
}

// Texel coordinates as 16.16 fixed point, clamped well inside the int range.
inline int32_t ToFixed(float texels) {
  // 30000 * 65536 is about 1.97 billion, below the int32_t limit of about 2.15 billion.
  return static_cast<int32_t>(std::clamp(texels, -30000.0f, 30000.0f) * 65536.0f);
}

// Threads that help rasterise, made once: starting threads every frame costs more than a
// frame's worth of sprites. A job is a function each helper runs once; Run waits for all.
class RasterPool {
 public:
  static RasterPool& Get() {
    static RasterPool pool;
    return pool;
  }

  // Runs the job on `helpers` pool threads and on the caller, and returns when they have all
  // finished. The job is kept by pointer, so that wait is what allows it to live on the caller's
  // stack. Threads are added when a call asks for more than exist and stay for later jobs.
  void Run(int helpers, const std::function<void()>& job) {
    std::lock_guard one(runMutex_);  // one job at a time, whoever draws
    std::unique_lock lock(mutex_);
    while (static_cast<int>(threads_.size()) < helpers) threads_.emplace_back([this] { Loop(); });
    job_ = &job;
    wanted_ = helpers;
    running_ = 0;
    // A new number marks a new job. Every sleeper is woken, but only as many as wanted_ asks for
    // take part.
    ++generation_;
    wake_.notify_all();
    // Released before the caller does its own share; otherwise no helper could pick up the job.
    lock.unlock();
    job();
    lock.lock();
    // Both counts are needed: wanted_ at zero says every helper has started, running_ at zero that
    // those started are done.
    done_.wait(lock, [this] { return wanted_ == 0 && running_ == 0; });
    job_ = nullptr;
  }

  ~RasterPool() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
      // Remembering the last generation stops a fast thread from taking the same job twice, and
      // wanted_ stops surplus threads from joining in.
      wake_.wait(lock, [&] { return quit_ || (generation_ != seen && wanted_ > 0); });
      if (quit_) return;
      seen = generation_;
      --wanted_;
      ++running_;
      // Read under the lock and run outside it, so the helpers work at the same time.
      const std::function<void()>* job = job_;
      lock.unlock();
      (*job)();
      lock.lock();
      --running_;
      if (wanted_ == 0 && running_ == 0) done_.notify_all();
    }
  }

  std::mutex runMutex_, mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void()>* job_ = nullptr;
  int wanted_ = 0, running_ = 0;
  uint64_t generation_ = 0;
  bool quit_ = false;
};

}  // namespace

// One queued drawing step, with the clip that was in force when it was queued. The texture is a
// plain pointer kept valid by keep_, while triangle vertices are copied, so the caller's arrays
// may go after DrawGeometry returns.
struct SoftwareRenderer::Primitive {
  enum class Kind { Clear, Rect, Triangle } kind = Kind::Triangle;
  const SoftTexture* texture = nullptr;
  PixelRect clip;  // already inside the surface
  int yMin = 0, yMax = 0;  // rows it can touch, inclusive
  // Rect: corners and the texture coordinates at them; Clear: the colour in `solid`.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool nearest = false;
  Tint tint;
  uint32_t solid = 0;
  // Triangle.
  RenderVertex v[3];
};

SoftwareRenderer::SoftwareRenderer(int width, int height) {
  if (width > 0 && height > 0) surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " drawing surface");
    return;
  }
  width_ = width;
  height_ = height;
  clip_ = {0, 0, width, height};
  unsigned hw = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0 when the count is unknown; the clamp then gives one thread.
  // The caller counts as one of them.
  threads_ = static_cast<int>(std::clamp(hw, 1u, 16u));
}

SoftwareRenderer::~SoftwareRenderer() {
  ReleaseTextures();
  if (surface_) SDL_FreeSurface(surface_);
}

Vec2 SoftwareRenderer::OutputSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

SDL_Surface* SoftwareRenderer::surface() {
  // Drawing is deferred, so the queue has to be painted before anyone reads the pixels.
  Flush();
  return surface_;
}

bool SoftwareRenderer::SavePng(const std::string& path, std::string* error) {
  if (!surface_) {
    if (error) *error = "nothing was drawn (no surface)";
    return false;
  }
  Flush();
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

std::shared_ptr<Texture> SoftwareRenderer::CreateTexture(SDL_Surface* rgba) {
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) return nullptr;
  // Converted only when the bytes are not already in R, G, B, A order. The converted copy is freed
  // at the end; the caller's surface is left alone.
  SDL_Surface* src = rgba->format->format == SDL_PIXELFORMAT_RGBA32 ? rgba
                                                                     : SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
  if (!src) return nullptr;
  auto t = std::make_shared<SoftTexture>();
  t->width = src->w;
  t->height = src->h;
  t->owner = this;
  t->texels.resize(static_cast<size_t>(src->w) * static_cast<size_t>(src->h));
  SDL_LockSurface(src);
  for (int y = 0; y < src->h; ++y) {
    // Rows are found through the pitch, since SDL may pad them.
    const uint8_t* row = static_cast<const uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(y) * src->pitch;
    uint32_t* out = &t->texels[static_cast<size_t>(y) * static_cast<size_t>(src->w)];
    for (int x = 0; x < src->w; ++x) {
      uint32_t r = row[x * 4], g = row[x * 4 + 1], b = row[x * 4 + 2], a = row[x * 4 + 3];
      out[x] = (a << 24) | (Div255(r * a) << 16) | (Div255(g * a) << 8) | Div255(b * a);
    }
  }
  SDL_UnlockSurface(src);
  if (src != rgba) SDL_FreeSurface(src);
  return t;
}

void SoftwareRenderer::SetClip(const PixelRect* rect) {
  PixelRect whole{0, 0, width_, height_};
  if (!rect) {
    clip_ = whole;
    return;
  }
  // Intersects the rectangle with the current target: x -10 with width 50 becomes x 0 with width
  // 40. A rectangle wholly outside ends with zero size, and DrawGeometry then returns at once.
  int x0 = std::max(rect->x, 0), y0 = std::max(rect->y, 0);
  int x1 = std::min(rect->x + rect->w, width_), y1 = std::min(rect->y + rect->h, height_);
  clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SoftwareRenderer::BeginFrame(Color clear) {
  if (!surface_) return;
  // Anything still queued is discarded, not drawn. The size is read from the surface again because
  // SetRenderTarget may have left width_ and height_ at a texture's size.
  primitives_.clear();
  keep_.clear();
  target_ = nullptr;
  width_ = surface_->w;
  height_ = surface_->h;
  clip_ = {0, 0, width_, height_};
  Primitive p;
  p.kind = Primitive::Kind::Clear;
  p.clip = clip_;
  p.yMin = 0;
  p.yMax = height_ - 1;
  // The clear replaces, it does not blend: straight colour, alpha included.
  auto c8 = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p.solid = (c8(clear.a) << 24) | (c8(clear.r) << 16) | (c8(clear.g) << 8) | c8(clear.b);
  primitives_.push_back(p);
}

void SoftwareRenderer::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                                    std::span<const int> indices) {
  if (!surface_ || vertices.empty() || clip_.w <= 0 || clip_.h <= 0) return;
  const SoftTexture* tex = nullptr;
  if (texture) {
    if (texture->owner != this) {
      Log::WarnOnce("texture-owner", "a texture of another renderer was drawn; it is skipped");
      return;
    }
    tex = static_cast<const SoftTexture*>(texture);
    // Shares ownership until the next Flush, since the caller may drop the texture before its
    // pixels are read.
    keep_.push_back(tex->shared_from_this());
  }
  const size_t count = indices.empty() ? vertices.size() : indices.size();
  auto at = [&](size_t i) -> const RenderVertex* {
    // A negative index turns into a huge unsigned value, so the single comparison below catches it
    // as well.
    size_t k = indices.empty() ? i : static_cast<size_t>(indices[i]);
    return k < vertices.size() ? &vertices[k] : nullptr;
  };
  auto rows = [&](Primitive& p, float top, float bottom) {
    // Rounded outwards to whole rows and cut to the clip. These bounds just skip work; exact
    // coverage is decided per pixel in RasteriseBand.
    p.yMin = std::max(clip_.y, static_cast<int>(std::floor(top)));
    p.yMax = std::min(clip_.y + clip_.h - 1, static_cast<int>(std::ceil(bottom)));
    return p.yMin <= p.yMax;
  };
  constexpr float kEps = 1e-3f;
  for (size_t i = 0; i + 2 < count;) {
    const RenderVertex *a = at(i), *b = at(i + 1), *c = at(i + 2);
    if (!a || !b || !c) return;  // an index out of range: the rest is not drawn
    // Two triangles (a b c)(a c d) over an axis-aligned rectangle with one colour: a rect.
    if (i + 5 < count && at(i + 3) == a && at(i + 4) == c && at(i + 5)) {
      // The pointers compared above show that the two triangles share vertices by index. Three
      // separate vertices at equal positions do not qualify and are drawn as triangles.
      const RenderVertex* d = at(i + 5);
      bool rect = std::fabs(a->position.y - b->position.y) < kEps && std::fabs(b->position.x - c->position.x) < kEps &&
                  std::fabs(c->position.y - d->position.y) < kEps && std::fabs(d->position.x - a->position.x) < kEps &&
                  std::fabs(a->uv.y - b->uv.y) < 1e-6f && std::fabs(b->uv.x - c->uv.x) < 1e-6f &&
                  std::fabs(c->uv.y - d->uv.y) < 1e-6f && std::fabs(d->uv.x - a->uv.x) < 1e-6f &&
                  a->color == b->color && a->color == c->color && a->color == d->color;
      if (rect) {
        Primitive p;
        p.kind = Primitive::Kind::Rect;
        p.texture = tex;
        p.clip = clip_;
        // Order the corners so x0 < x1 and y0 < y1, carrying their texture coordinates.
        p.x0 = a->position.x, p.u0 = a->uv.x, p.x1 = c->position.x, p.u1 = c->uv.x;
        p.y0 = a->position.y, p.v0 = a->uv.y, p.y1 = c->position.y, p.v1 = c->uv.y;
        if (p.x0 > p.x1) std::swap(p.x0, p.x1), std::swap(p.u0, p.u1);
        if (p.y0 > p.y1) std::swap(p.y0, p.y1), std::swap(p.v0, p.v1);
        p.tint = TintOf(a->color);
        p.solid = SolidOf(p.tint);
        if (tex && p.x1 > p.x0 && p.y1 > p.y0) {
          // Texels per pixel on each axis. A 64-texel texture across 64 pixels gives 1 and can be
          // copied unfiltered; across 32 pixels it gives 2 and is filtered.
          float sx = std::fabs(p.u1 - p.u0) * static_cast<float>(tex->width) / (p.x1 - p.x0);
          float sy = std::fabs(p.v1 - p.v0) * static_cast<float>(tex->height) / (p.y1 - p.y0);
          p.nearest = std::fabs(sx - 1) < 0.01f && std::fabs(sy - 1) < 0.01f;
        }
        // Fully transparent rectangles and those without width or rows are not queued.
        if (p.tint.a > 0 && p.x1 > p.x0 && rows(p, p.y0, p.y1)) primitives_.push_back(p);
        i += 6;
        continue;
      }
    }
    Primitive p;
    p.kind = Primitive::Kind::Triangle;
    p.texture = tex;
    p.clip = clip_;
    p.v[0] = *a, p.v[1] = *b, p.v[2] = *c;
    float top = std::min({a->position.y, b->position.y, c->position.y});
    float bottom = std::max({a->position.y, b->position.y, c->position.y});
    bool finite = std::isfinite(top) && std::isfinite(bottom) && std::isfinite(a->position.x) &&
                  std::isfinite(b->position.x) && std::isfinite(c->position.x);
    if (finite && rows(p, top, bottom)) primitives_.push_back(p);
    i += 3;
  }
}

// Where pixels go at present: the render target if one is set, else the surface, which must exist.
// Texture rows are packed, while surface rows follow SDL's pitch.
SoftwareRenderer::Target SoftwareRenderer::Current() const {
  if (target_) {
    auto* t = static_cast<SoftTexture*>(target_);
    return {reinterpret_cast<uint8_t*>(t->texels.data()), t->width * 4, t->width, t->height};
  }
  return {static_cast<uint8_t*>(surface_->pixels), surface_->pitch, surface_->w, surface_->h};
}

std::shared_ptr<Texture> SoftwareRenderer::CreateRenderTarget(int width, int height) {
  // The product is taken in 64 bits so it cannot overflow. The limit is 2^26 texels, such as 8192
  // by 8192, which at four bytes each is 256 MiB.
  if (!surface_ || width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 26)) return nullptr;
  auto t = std::make_shared<SoftTexture>();
  t->width = width;
  t->height = height;
  t->owner = this;
  // Zero is fully transparent, so a new target starts out see-through.
  t->texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return t;
}

void SoftwareRenderer::SetRenderTarget(Texture* target) {
  if (!surface_) return;
  Flush();  // what was drawn so far lands where it was aimed
  // Held as a plain pointer, so the texture must stay alive while it is the target. A null target
  // or one of another renderer selects the surface.
  target_ = target && target->owner == this ? target : nullptr;
  Target t = Current();
  width_ = t.width;
  height_ = t.height;
  clip_ = {0, 0, width_, height_};
}

void SoftwareRenderer::ClearTarget(Color color) {
  if (!surface_) return;
  Primitive p;
  p.kind = Primitive::Kind::Clear;
  // Covers the whole target whatever clip is set. White at half alpha is stored as 0x80808080. The
  // clear is queued, so it keeps its place among the other primitives.
  p.clip = {0, 0, width_, height_};
  p.yMin = 0;
  p.yMax = height_ - 1;
  // Texels are premultiplied.
  auto c8 = [&](float v) { return static_cast<uint32_t>(std::clamp(v * color.a, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p.solid = (static_cast<uint32_t>(std::clamp(color.a, 0.0f, 1.0f) * 255.0f + 0.5f) << 24) | (c8(color.r) << 16) |
            (c8(color.g) << 8) | c8(color.b);
  primitives_.push_back(p);
}

// Paints the part of every queued primitive that falls in rows bandTop up to, but not including,
// bandBottom. It runs on several threads at once: it reads the queue without changing it and
// writes within its own rows. Going through the queue from the start keeps later primitives on
// top.
void SoftwareRenderer::RasteriseBand(int bandTop, int bandBottom) const {
  const Target target = Current();
  uint8_t* pixels = target.pixels;
  const int pitch = target.pitch;
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch); };

  for (const Primitive& p : primitives_) {
    int ya = std::max({p.yMin, bandTop, p.clip.y}), yb = std::min({p.yMax, bandBottom - 1, p.clip.y + p.clip.h - 1});
    if (ya > yb) continue;
    const int cx0 = p.clip.x, cx1 = p.clip.x + p.clip.w;  // columns [cx0, cx1)

    if (p.kind == Primitive::Kind::Clear) {
      for (int y = ya; y <= yb; ++y) std::fill(row(y) + cx0, row(y) + cx1, p.solid);
      continue;
    }

    if (p.kind == Primitive::Kind::Rect) {
      // Pixels whose centres lie inside.
      int xa = std::max(cx0, static_cast<int>(std::ceil(p.x0 - 0.5f)));
      int xb = std::min(cx1, static_cast<int>(std::ceil(p.x1 - 0.5f)));
      // A pixel belongs to the rectangle when its centre does, with the far edge excluded. From
      // 2.3 to 5.5 covers 2, 3 and 4, and a neighbour starting at 5.5 begins with 5, so touching
      // rectangles neither overlap nor leave a gap.
      int ra = std::max(ya, static_cast<int>(std::ceil(p.y0 - 0.5f)));
      int rb = std::min(yb + 1, static_cast<int>(std::ceil(p.y1 - 0.5f)));
      if (xa >= xb || ra >= rb) continue;
      // The size is above zero here, because at least one row and one column passed the test
      // above.
      const float du = (p.u1 - p.u0) / (p.x1 - p.x0), dv = (p.v1 - p.v0) / (p.y1 - p.y0);
      const SoftTexture* t = p.texture;
      const bool white = p.tint.white();
      for (int y = ra; y < rb; ++y) {
        uint32_t* out = row(y);
        // Sampled at the centre of the row, hence the half pixel.
        float v = p.v0 + (static_cast<float>(y) + 0.5f - p.y0) * dv;
        if (!t) {
          for (int x = xa; x < xb; ++x) out[x] = OverPacked(out[x], p.solid);
          continue;
        }
        if (p.nearest) {
          int ty = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(t->height))), 0, t->height - 1);
          const uint32_t* src = &t->texels[static_cast<size_t>(ty) * static_cast<size_t>(t->width)];
          float u = p.u0 + (static_cast<float>(xa) + 0.5f - p.x0) * du;
          // The run reads neighbouring texels of one row, so it may be no longer than that row,
          // and the clamps of tx below keep its start and end inside. With 64 texels and n = 64,
          // tx can only be 0.
          int n = std::min(xb - xa, t->width);
          int tx = static_cast<int>(std::floor(u * static_cast<float>(t->width)));
          if (du >= 0) {
            tx = std::clamp(tx, 0, t->width - n);
            if (white) {
              BlendRun(out + xa, src + tx, n);
            } else {
              BlendRunTinted(out + xa, src + tx, n, p.tint);
            }
          } else {  // mirrored
            // Here texels are read backwards from tx down to tx - n + 1, so tx has to be at least
            // n - 1.
            tx = std::clamp(tx, n - 1, t->width - 1);
            for (int i = 0; i < n; ++i)
              out[xa + i] = OverPacked(out[xa + i], white ? src[tx - i] : Modulate(src[tx - i], p.tint));
          }
          continue;
        }
        const float tw = static_cast<float>(t->width);
        // Half a texel is taken off because texel centres lie at .5, as SampleBilinearFixed
        // expects.
        int32_t fu = ToFixed((p.u0 + (static_cast<float>(xa) + 0.5f - p.x0) * du) * tw - 0.5f);
        const int32_t fdu = ToFixed(du * tw);
        // The rectangle is axis-aligned, so v stays the same along a row and u alone is stepped.
        const int32_t fv = ToFixed(v * static_cast<float>(t->height) - 0.5f);
        for (int x = xa; x < xb; ++x, fu += fdu) {
          uint32_t s = SampleBilinearFixed(*t, fu, fv);
          out[x] = OverPacked(out[x], white ? s : Modulate(s, p.tint));
        }
      }
      continue;
    }

    // A triangle: pixel centres inside all three edges (edges on the left or top count).
    const RenderVertex* v0 = &p.v[0];
    const RenderVertex* v1 = &p.v[1];
    const RenderVertex* v2 = &p.v[2];
    // Twice the signed area. Slivers are skipped before the division by area, and a negative sign
    // swaps two corners, colours and texture coordinates included, so both windings are drawn and
    // inside means positive for all three edges.
    float area = Vec2::Cross(v1->position - v0->position, v2->position - v0->position);
    if (std::fabs(area) < 1e-8f) continue;
    if (area < 0) std::swap(v1, v2), area = -area;
    const Vec2 P0 = v0->position, P1 = v1->position, P2 = v2->position;
    auto edge = [](Vec2 a, Vec2 b, Vec2 q) { return Vec2::Cross(b - a, q - a); };
    // In y-down pixels with this winding, a top-left edge runs right-to-left or downwards-left.
    auto topLeft = [](Vec2 a, Vec2 b) { return (a.y == b.y && b.x < a.x) || b.y < a.y; };
    // Two triangles that share an edge walk it in opposite directions, so topLeft holds for one of
    // them and the other gets the small negative bias.
    const float bias0 = topLeft(P1, P2) ? 0.0f : -1e-6f, bias1 = topLeft(P2, P0) ? 0.0f : -1e-6f,
                bias2 = topLeft(P0, P1) ? 0.0f : -1e-6f;
    int xa = std::max(cx0, static_cast<int>(std::floor(std::min({P0.x, P1.x, P2.x}))));
    int xb = std::min(cx1 - 1, static_cast<int>(std::ceil(std::max({P0.x, P1.x, P2.x}))));
    if (xa > xb) continue;
    // Rows of this triangle only.
    ya = std::max(ya, static_cast<int>(std::floor(std::min({P0.y, P1.y, P2.y}))));
    yb = std::min(yb, static_cast<int>(std::ceil(std::max({P0.y, P1.y, P2.y}))));
    const float inv = 1.0f / area;
    const SoftTexture* t = p.texture;
    const bool sameColour = v0->color == v1->color && v0->color == v2->color;
    const Tint flat = TintOf(v0->color);
    const uint32_t flatSolid = SolidOf(flat);
    // Each edge function grows by d per pixel to the right; barycentrics are w / area.
    const float d0 = -(P2.y - P1.y), d1 = -(P0.y - P2.y), d2 = -(P1.y - P0.y);
    // Weights a value at the three corners. With the edge values at a pixel it gives the value
    // there; with the steps d0, d1, d2 it gives the change per pixel to the right.
    auto attr = [&](float a0, float a1, float a2, float w0, float w1, float w2) {
      return (a0 * w0 + a1 * w1 + a2 * w2) * inv;
    };
    const float dudx = attr(v0->uv.x, v1->uv.x, v2->uv.x, d0, d1, d2);
    const float dvdx = attr(v0->uv.y, v1->uv.y, v2->uv.y, d0, d1, d2);
    // Drawn about texel for pixel (a turned sprite), filtering buys little and costs most of
    // the time; scaled textures are filtered.
    bool nearest = false;
    if (t) {
      // How far the sample moves in the texture for one pixel to the right. A sprite at its own
      // size turned by 30 degrees moves about 0.87 and 0.5 texels, a length of 1, so it takes the
      // nearest texel.
      float stepX = dudx * static_cast<float>(t->width), stepY = dvdx * static_cast<float>(t->height);
      nearest = std::fabs(std::sqrt(stepX * stepX + stepY * stepY) - 1) < 0.05f;
    }
    for (int y = ya; y <= yb; ++y) {
      uint32_t* out = row(y);
      const Vec2 q{static_cast<float>(xa) + 0.5f, static_cast<float>(y) + 0.5f};
      const float w[3] = {edge(P1, P2, q) + bias0, edge(P2, P0, q) + bias1, edge(P0, P1, q) + bias2};
      const float d[3] = {d0, d1, d2};
      // The run of columns inside all three edges.
      int lo = xa, hi = xb;
      for (int e = 0; e < 3 && lo <= hi; ++e) {
        // Solves w + d * k >= 0 for the column offset k instead of testing each pixel. With w = -3
        // and d = 2 the run starts at offset 2; with w = 5 and d = -2 it ends at offset 2. An edge
        // that does not change along the row accepts or rejects the whole row.
        if (d[e] > 0) lo = std::max(lo, xa + static_cast<int>(std::ceil(-w[e] / d[e])));
        else if (d[e] < 0) hi = std::min(hi, xa + static_cast<int>(std::floor(w[e] / -d[e])));
        else if (w[e] < 0) hi = lo - 1;
      }
      if (lo > hi) continue;
      float k = static_cast<float>(lo - xa);
      // Moves the edge values to the first covered column and takes the bias back out, since it is
      // meant for coverage and not for interpolation.
      float w0 = w[0] - bias0 + d0 * k, w1 = w[1] - bias1 + d1 * k, w2 = w[2] - bias2 + d2 * k;
      float u = attr(v0->uv.x, v1->uv.x, v2->uv.x, w0, w1, w2), v = attr(v0->uv.y, v1->uv.y, v2->uv.y, w0, w1, w2);
      int32_t fu = 0, fv = 0, fdu = 0, fdv = 0;
      if (t) {
        const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
        // Nearest sampling picks the texel that contains the point, so it needs no half-texel
        // shift.
        const float half = nearest ? 0.0f : 0.5f;
        fu = ToFixed(u * tw - half), fv = ToFixed(v * th - half);
        fdu = ToFixed(dudx * tw), fdv = ToFixed(dvdx * th);
      }
      for (int x = lo; x <= hi; ++x, fu += fdu, fv += fdv, w0 += d0, w1 += d1, w2 += d2) {
        Tint tint = flat;
        uint32_t solid = flatSolid;
        // Mixing the corner colours costs a tint per pixel, so it is done just when they differ.
        // The plain colours are mixed first, and TintOf premultiplies the result.
        if (!sameColour) {
          float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
          Color c{v0->color.r * b0 + v1->color.r * b1 + v2->color.r * b2,
                  v0->color.g * b0 + v1->color.g * b1 + v2->color.g * b2,
                  v0->color.b * b0 + v1->color.b * b1 + v2->color.b * b2,
                  v0->color.a * b0 + v1->color.a * b1 + v2->color.a * b2};
          tint = TintOf(c);
          solid = SolidOf(tint);
        }
        if (!t) {
          out[x] = OverPacked(out[x], solid);
          continue;
        }
        uint32_t s = nearest ? SampleNearestFixed(*t, fu, fv) : SampleBilinearFixed(*t, fu, fv);
        out[x] = OverPacked(out[x], tint.white() ? s : Modulate(s, tint));
      }
    }
  }
}

void SoftwareRenderer::Flush() {
  // With nothing queued this returns at once, so surface() and SetRenderTarget can call it freely.
  if (!surface_ || primitives_.empty()) return;
  SDL_LockSurface(surface_);
  // Strips of rows small enough to stay in the cache while every primitive crossing them is
  // drawn: the frame's pixels are written once from cache instead of fetched per sprite row.
  // Each strip belongs to one thread, so no two threads write the same pixel.
  constexpr int kStripRows = 32;
  // Rounded up so the last, shorter strip is counted: 100 rows make 4 strips, the last covering
  // rows 96 to 99.
  const int strips = (height_ + kStripRows - 1) / kStripRows;
  std::atomic<int> next{0};
  std::function<void()> work = [&] {
    // The shared counter hands out strips one at a time, so a thread with cheap strips takes more
    // of them. A helper that comes late finds none left and returns.
    for (int s = next++; s < strips; s = next++) RasteriseBand(s * kStripRows, std::min(height_, (s + 1) * kStripRows));
  };
  // One less than the number of workers, because the caller works too: 8 threads and 4 strips need
  // 3 helpers. With a single strip or thread the pool is not touched.
  int helpers = std::clamp(std::min(threads_, strips) - 1, 0, 15);
  if (helpers == 0) work();
  else RasterPool::Get().Run(helpers, work);
  SDL_UnlockSurface(surface_);
  // The primitives go before keep_, which may hold the last reference to the textures they point
  // to.
  primitives_.clear();
  keep_.clear();
}

}  // namespace engine
