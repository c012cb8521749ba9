/*
 * Draws batches of triangles through an SDL_Renderer and makes the textures and render targets
 * that belong to it. Textures hold a raw SDL handle plus a flag shared with the renderer, so they
 * can be destroyed before or after it. DrawGeometry converts float colours to bytes in a scratch
 * buffer and lets SDL read positions and texture coordinates straight from the vertices. After
 * Shutdown renderer_ is null, and the drawing and creation methods then do nothing or return null.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Owns one SDL texture handle. DrawGeometry and SetRenderTarget cast to this type after checking
// the owner, which holds because this renderer makes no other kind of texture.
class SdlTexture final : public Texture {
 public:
  SdlTexture(SDL_Texture* t, std::shared_ptr<bool> alive) : handle(t), alive_(std::move(alive)) {}
  ~SdlTexture() override {
    // After the renderer went, SDL freed this texture with it.
    if (handle && *alive_) SDL_DestroyTexture(handle);
  }
  SDL_Texture* handle;

 private:
  // Shared ownership keeps the flag readable after the renderer object itself is gone.
  std::shared_ptr<bool> alive_;
};

// Clamps and rounds to the nearest byte: 0.5 becomes 128, and values above 1 become 255.
Uint8 To8(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owns) : renderer_(renderer), owns_(owns) {}

SdlRenderer::~SdlRenderer() { Shutdown(); }

void SdlRenderer::Shutdown() {
  // The order matters: cached textures go while the flag is still true, so they free their
  // handles. Then the flag drops, and only after that may SDL destroy the renderer along with any
  // textures still held elsewhere. Clearing renderer_ keeps a second call, such as the one from
  // the destructor, from destroying it twice.
  ReleaseTextures();
  *alive_ = false;
  if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

Vec2 SdlRenderer::OutputSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::BeginFrame(Color clear) {
  if (!renderer_) return;
  // A clip left over from the previous frame would otherwise limit this one.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), To8(clear.a));
  SDL_RenderClear(renderer_);
  // Untextured triangles blend by their vertex alpha like textured ones.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* rgba) {
  if (!renderer_ || !rgba) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
  if (!t) {
    Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Set explicitly, since SDL otherwise takes the blend mode from the surface.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::make_shared<SdlTexture>(t, alive_);
  texture->width = rgba->w;
  texture->height = rgba->h;
  texture->owner = this;
  return texture;
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                               std::span<const int> indices) {
  if (!renderer_ || vertices.empty()) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    // Checked before the cast below, because another back end's texture is a different class with
    // no SDL handle.
    if (texture->owner != this) {
      Log::WarnOnce("texture-owner", "a texture of another renderer was drawn; it is skipped");
      return;
    }
    t = static_cast<const SdlTexture*>(texture)->handle;
  }
  // Resizing a member reuses its capacity, so steady drawing does not allocate on every call.
  colours_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Color& c = vertices[i].color;
    colours_[i] = {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
  }
  // Positions and texture coordinates sit inside RenderVertex, so SDL steps over a whole vertex to
  // reach the next; the separate colour array steps by one SDL_Color. Without indices SDL takes
  // the vertices three by three in order.
  constexpr int stride = static_cast<int>(sizeof(RenderVertex));
  SDL_RenderGeometryRaw(renderer_, t, &vertices[0].position.x, stride, colours_.data(), static_cast<int>(sizeof(SDL_Color)),
                        t ? &vertices[0].uv.x : nullptr, t ? stride : 0, static_cast<int>(vertices.size()),
                        indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()),
                        static_cast<int>(sizeof(int)));
}

// Gives null for an empty size or when SDL refuses. SDL leaves the new texture's pixels undefined,
// so clear it before blending anything into it.
std::shared_ptr<Texture> SdlRenderer::CreateRenderTarget(int width, int height) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    Log::WarnOnce("render-target", std::string("this renderer cannot draw into textures: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto texture = std::make_shared<SdlTexture>(t, alive_);
  texture->width = width;
  texture->height = height;
  texture->owner = this;
  return texture;
}

void SdlRenderer::SetRenderTarget(Texture* target) {
  if (!renderer_) return;
  // A null target or one made by another renderer selects the normal output.
  SDL_Texture* t = target && target->owner == this ? static_cast<SdlTexture*>(target)->handle : nullptr;
  SDL_SetRenderTarget(renderer_, t);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ClearTarget(Color color) {
  if (!renderer_) return;
  // Blending is switched off so the colour replaces what is there, then back on for the geometry
  // that follows. It acts on the current target, which is the normal output when none is set.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
  // Runs the queued commands but does not present the picture.
  if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::SetClip(const PixelRect* rect) {
  if (!renderer_) return;
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
