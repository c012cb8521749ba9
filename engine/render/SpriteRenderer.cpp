#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit, TypeBuilder<SpriteRenderer>::Bound::Positive)
      .Field("outline", &SpriteRenderer::outline)
      .Field("outlineSize", &SpriteRenderer::outlineSize)
      .Field("outlineColor", &SpriteRenderer::outlineColor)
      .Field("outlineSoft", &SpriteRenderer::outlineSoft)
      .Field("textureOffset", &SpriteRenderer::textureOffset)
      .Method("SetSprite", &SpriteRenderer::SetSprite)
      .Method("SetColor", &SpriteRenderer::SetColor)
      .Method("SetFlipX", &SpriteRenderer::SetFlipX)
      .Method("SetFlipY", &SpriteRenderer::SetFlipY)
      .Method("SetSize", &SpriteRenderer::SetSize)
      .Method("SetOutline", &SpriteRenderer::SetOutline)
      .Method("SetFloat", &SpriteRenderer::SetFloat)
      .Method("SetColorProperty", &SpriteRenderer::SetColorProperty)
      .Method("SetTextureOffset", &SpriteRenderer::SetTextureOffset);
}
FILCH_REGISTER(SpriteRenderer)

void SpriteRenderer::SetFloat(std::string name, float value) {
  if (name == "_OutlineSize") outlineSize = value;
  else Log::WarnOnce("material-float:" + name, "sprite material has no float property " + name);
}

void SpriteRenderer::SetColorProperty(std::string name, Color value) {
  if (name == "_OutlineColor") outlineColor = value;
  else if (name == "_Color") color = value;
  else Log::WarnOnce("material-color:" + name, "sprite material has no colour property " + name);
}

void SpriteRenderer::SetTextureOffset(std::string name, Vec2 offset) {
  if (name == "_MainTex") textureOffset = offset;
  else Log::WarnOnce("material-texture:" + name, "sprite material has no texture " + name);
}

Vec2 SpriteRenderer::LocalSize(TextureCache& textures) {
  if (drawMode == SpriteDrawMode::Tiled) return size;
  auto tex = textures.Get(sprite.path);
  if (!tex) return {};
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {static_cast<float>(tex->width) / ppu, static_cast<float>(tex->height) / ppu};
}

namespace {

// A local rectangle through the matrix; false when it cannot show in the viewport.
bool Corners(const DrawContext& ctx, const Affine2& m, Vec2 min, Vec2 max, Vec2 (&out)[4]) {
  out[0] = m.Apply({min.x, max.y});
  out[1] = m.Apply({max.x, max.y});
  out[2] = m.Apply({max.x, min.y});
  out[3] = m.Apply({min.x, min.y});
  Vec2 lo = out[0], hi = out[0];
  for (const Vec2& p : out) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return ctx.Visible(lo, hi);
}

// One axis of a shifted texture that repeats: the sprite's [0, 1] cut where the texture wraps,
// as (sprite from, sprite to, texture from, texture to).
struct WrapSpan {
  float s0, s1, t0, t1;
};
int WrapSpans(float offset, WrapSpan (&out)[2]) {
  float o = offset - std::floor(offset);
  if (!std::isfinite(o) || o < 1e-5f || o > 1 - 1e-5f) {
    out[0] = {0, 1, 0, 1};
    return 1;
  }
  out[0] = {0, 1 - o, o, 1};
  out[1] = {1 - o, 1, 0, o};
  return 2;
}

}  // namespace

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (sprite.empty() || color.a <= 0) return;
  std::shared_ptr<Texture> tex = ctx.textures.Get(sprite.path);
  if (!tex || tex->width <= 0 || tex->height <= 0) return;
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  const Affine2 m = ctx.worldToPixels * transform().LocalToWorld();
  const Vec2 texel{1 / ppu, 1 / ppu};
  const Vec2 full{static_cast<float>(tex->width) * texel.x, static_cast<float>(tex->height) * texel.y};
  // Mirroring swaps the texture coordinates; the pivot is the centre, so nothing moves.
  auto uvs = [&](Vec2 uv0, Vec2 uv1, Vec2& a, Vec2& b) {
    a = uv0;
    b = uv1;
    if (flipX) a.x = 1 - uv0.x, b.x = 1 - uv1.x;
    if (flipY) a.y = 1 - uv0.y, b.y = 1 - uv1.y;
  };

  Vec2 corners[4];
  if (drawMode == SpriteDrawMode::Simple) {
    Vec2 half = full * 0.5f;
    if (outline && outlineSize > 0) {
      const float reach = outlineSoft ? outlineSize * kSoftSpread : outlineSize;
      OutlineTexture o = ctx.textures.GetOutline(sprite.path, static_cast<int>(std::lround(reach)), outlineSoft);
      if (o.texture) {
        Vec2 pad = Vec2{texel.x, texel.y} * static_cast<float>(o.padding);
        Vec2 oc[4];
        if (Corners(ctx, m, -half - pad, half + pad, oc)) {
          Vec2 a, b;
          uvs({0, 0}, {1, 1}, a, b);
          Color c = outlineColor;
          c.a *= color.a;
          ctx.batch.AddQuad(o.texture.get(), oc, c, a, b);
        }
      }
    }
    // Up to four pieces when the texture is offset. Spans run left to right and bottom to top;
    // texture rows run top down. A flip mirrors each piece's place and its coordinates.
    WrapSpan xs[2], ys[2];
    const int nx = WrapSpans(textureOffset.x, xs), ny = WrapSpans(textureOffset.y, ys);
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        Vec2 lo{-half.x + xs[i].s0 * full.x, -half.y + ys[j].s0 * full.y};
        Vec2 hi{-half.x + xs[i].s1 * full.x, -half.y + ys[j].s1 * full.y};
        Vec2 a{xs[i].t0, 1 - ys[j].t1}, b{xs[i].t1, 1 - ys[j].t0};
        if (flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x, std::swap(a.x, b.x);
        if (flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y, std::swap(a.y, b.y);
        if (Corners(ctx, m, lo, hi, corners)) ctx.batch.AddQuad(tex.get(), corners, color, a, b);
      }
    }
    return;
  }

  // Tiled: whole tiles from the bottom-left corner; the last row and column are cut.
  if (size.x <= 0 || size.y <= 0) return;
  Vec2 origin = -size * 0.5f;
  const double tilesX = std::ceil(static_cast<double>(size.x) / full.x - 1e-4);
  const double tilesY = std::ceil(static_cast<double>(size.y) / full.y - 1e-4);
  // A runaway size must not turn one sprite into millions of quads (counted before any cast to
  // int, which a huge or infinite count would overflow).
  if (!(tilesX * tilesY <= 4096)) {
    Log::WarnOnce("tiled:" + sprite.path, "tiled sprite " + sprite.path + " needs too many tiles; drawn stretched");
    if (Corners(ctx, m, origin, origin + size, corners)) ctx.batch.AddQuad(tex.get(), corners, color);
    return;
  }
  const int nx = static_cast<int>(tilesX), ny = static_cast<int>(tilesY);
  if (outline && outlineSize > 0) {
    // A tiled wall is a rectangle: its outline is a frame around the tiled area, outside it; a
    // soft one is rings of fading light.
    const int rings = outlineSoft ? 6 : 1;
    const float t = (outlineSoft ? outlineSize * kSoftSpread : outlineSize) * texel.x / static_cast<float>(rings);
    for (int i = 0; i < rings; ++i) {
      const float in = t * static_cast<float>(i), out = in + t;
      const Vec2 lo = origin - Vec2{in, in}, hi = origin + size + Vec2{in, in};
      const Vec2 frame[4][2] = {{{lo.x - t, lo.y - t}, {hi.x + t, lo.y}},
                                {{lo.x - t, hi.y}, {hi.x + t, hi.y + t}},
                                {{lo.x - t, lo.y}, {lo.x, hi.y}},
                                {{hi.x, lo.y}, {hi.x + t, hi.y}}};
      const float fade = outlineSoft ? (1 - (in + out) / (2 * t * static_cast<float>(rings))) : 1;
      Color c = outlineColor;
      c.a *= color.a * fade * fade;
      for (const auto& side : frame)
        if (Corners(ctx, m, side[0], side[1], corners)) ctx.batch.AddQuad(nullptr, corners, c);
    }
  }
  for (int j = 0; j < ny; ++j) {
    float y0 = origin.y + static_cast<float>(j) * full.y;
    float y1 = std::min(y0 + full.y, origin.y + size.y);
    float vTop = 0, vBottom = 1;
    // Texture rows run top down: a cut tile keeps its bottom part (the part next to y0).
    vTop = 1 - (y1 - y0) / full.y;
    for (int i = 0; i < nx; ++i) {
      float x0 = origin.x + static_cast<float>(i) * full.x;
      float x1 = std::min(x0 + full.x, origin.x + size.x);
      float uRight = (x1 - x0) / full.x;
      if (!Corners(ctx, m, {x0, y0}, {x1, y1}, corners)) continue;
      Vec2 a, b;
      uvs({0, vTop}, {uRight, vBottom}, a, b);
      ctx.batch.AddQuad(tex.get(), corners, color, a, b);
    }
  }
}

}  // namespace engine
