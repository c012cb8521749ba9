/*
 * Turns the laid-out canvases into textured quads for the renderer. DrawCanvases first asks the
 * layout for its nodes, then collects how buttons restyle their images, and in a second pass over
 * the same nodes draws images, labels and camera pictures in node order, so later nodes cover
 * earlier ones. The drawing functions work in canvas units, map corners to output pixels with the
 * node's matrix and hand them to one Batch, which groups neighbouring quads by texture. Sprite and
 * label textures come from the shared UiResources, whose pass is ended once the batch has been
 * flushed.
 */
#include "engine/ui/UiDraw.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawModule.h"
#include "engine/ui/RawImage.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiResources.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Alpha is multiplied too, so white with alpha 1 leaves the other colour unchanged; ImageState's
// default tint relies on that.
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Packs red into the highest byte and alpha into the lowest: Text's default outline colour of 43,
// 29, 46 and full alpha becomes 0x2B1D2EFF.
uint32_t ToRgba(Color c) {
  // Clamping comes first because a channel above 1 would otherwise spill into the bits of its
  // neighbour.
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Consecutive quads of one texture go to the renderer as one call.
class Batch {
 public:
  // The vertex and index lists are static and shared by all batches, so only one Batch may be
  // alive at a time.
  explicit Batch(Renderer& r) : renderer_(r) {
    vertices_.clear();
    indices_.clear();
  }
  // Sends the quads of the last texture, which no later change of texture would push out.
  ~Batch() { Flush(); }

  // Corners in output pixels: top left, top right, bottom right, bottom left.
  void Quad(const Texture* texture, const std::array<Vec2, 4>& corners, Vec2 uvMin, Vec2 uvMax, Color colour) {
    // The flush has to come before texture_ changes, since it draws the waiting quads with the old
    // one. Null counts as a texture of its own: plain coloured quads batch together.
    if (texture != texture_) Flush();
    texture_ = texture;
    // Indices count from the quad's first vertex in the shared list: the second quad of a batch
    // gets 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({corners[0], colour, {uvMin.x, uvMin.y}});
    vertices_.push_back({corners[1], colour, {uvMax.x, uvMin.y}});
    vertices_.push_back({corners[2], colour, {uvMax.x, uvMax.y}});
    vertices_.push_back({corners[3], colour, {uvMin.x, uvMax.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }

  void Flush() {
    // The first quad of a batch gets here with nothing waiting if it has a texture, hence the
    // test.
    if (!indices_.empty()) renderer_.DrawGeometry(texture_, vertices_, indices_);
    vertices_.clear();
    indices_.clear();
  }

 private:
  Renderer& renderer_;
  const Texture* texture_ = nullptr;
  // Kept between frames so a frame allocates nothing new.
  static inline std::vector<RenderVertex> vertices_;
  static inline std::vector<int> indices_;
};

// How a button shows its target image right now.
struct ImageState {
  Color tint = Color::White();
  // Null keeps the image's own sprite. Otherwise it points into the Button, so it holds only as
  // long as that button does.
  const AssetPath* sprite = nullptr;
};

// Cells of an image along one axis: edges in the node's space and texture coordinates.
struct Cells {
  // Entry i of both arrays describes the same cut, and cell i lies between entries i and i + 1:
  // two edges make one stretched cell, four make border, middle, border.
  std::array<float, 4> edge{};
  std::array<float, 4> uv{};
  int count = 2;  // edges in use
};

// Cuts one axis for nine-slicing; a border's texture pixels count as the same number of canvas
// units. A span of 0 to 200 with borders 20 and 30 in a 100-pixel texture gives edges 0, 20, 170,
// 200 and coordinates 0, 0.2, 0.7, 1.
Cells Axis(float lo, float hi, float uvLo, float uvHi, float borderLo, float borderHi, float texSize, bool sliced) {
  Cells c;
  if (!sliced || texSize <= 0 || borderLo + borderHi <= 0) {
    c.edge = {lo, hi};
    c.uv = {uvLo, uvHi};
    return c;
  }
  // A rectangle smaller than its corners shrinks them alike rather than overlapping them.
  const float span = hi - lo;
  // Borders 20 and 30 in a span of 25 give k = 0.5, so they take 10 and 15; the middle cell has no
  // width left and DrawImage skips it.
  const float k = borderLo + borderHi > span ? span / (borderLo + borderHi) : 1.0f;
  // Borders that meet in the sprite still leave the middle one texel to stretch.
  float uvBorderLo = borderLo / texSize, uvBorderHi = borderHi / texSize;
  // With borders of 32 and 32 in a 64-pixel texture the sum is 1, above the room of 63/64, so both
  // shrink until 1/64 is left between them.
  const float uvRoom = 1.0f - 1.0f / texSize;
  if (uvBorderLo + uvBorderHi > uvRoom) {
    const float shrink = uvRoom / (uvBorderLo + uvBorderHi);
    uvBorderLo *= shrink;
    uvBorderHi *= shrink;
  }
  // Vertical coordinates are passed as 1 to 0, so the borders must then be measured inwards with
  // the sign reversed.
  const float dir = uvHi > uvLo ? 1.0f : -1.0f;
  c.edge = {lo, lo + borderLo * k, hi - borderHi * k, hi};
  c.uv = {uvLo, uvLo + dir * uvBorderLo, uvHi - dir * uvBorderHi, uvHi};
  c.count = 4;
  return c;
}

// Draws one image as a single quad or up to nine, cut off on the right by fillAmount. An image
// without a sprite path is drawn as a plain rectangle in its colour.
void DrawImage(Batch& batch, Renderer& renderer, const std::string& assetsDir, const UiNode& node, const Affine2& toPixels,
               const Image& image, const ImageState& state) {
  const float fill = Clamp01(image.fillAmount);
  Color colour = Mul(image.color, state.tint);
  colour.a *= node.alpha;
  if (fill <= 0 || colour.a <= 0) return;
  UiResources& res = UiResources::Instance();
  // The border lookup below uses this same path, so a pressed sprite is sliced by its own borders
  // and not by those of the image it replaces.
  const AssetPath& sprite = state.sprite ? *state.sprite : image.sprite;
  const Texture* texture = nullptr;
  if (!sprite.empty()) {
    texture = res.Sprite(renderer, assetsDir, sprite.path);
    if (!texture) return;  // missing art draws nothing rather than a white box
  }
  std::optional<SliceBorder> border;
  if (texture && image.imageType == ImageType::Sliced) border = res.Border(assetsDir, sprite.path);
  const SliceBorder b = border.value_or(SliceBorder{});
  const bool sliced = border.has_value();
  const UiRect& r = node.rect;
  // Texture v runs down from the top; canvas y runs up.
  const Cells xs = Axis(r.min.x, r.max.x, 0, 1, b.left, b.right, texture ? static_cast<float>(texture->width) : 0, sliced);
  const Cells ys = Axis(r.min.y, r.max.y, 1, 0, b.bottom, b.top, texture ? static_cast<float>(texture->height) : 0, sliced);
  // At a fill of 0.4 a rectangle from 0 to 200 ends at 80. With Axis's example cuts the left
  // border stays whole, the middle runs from 20 to 80 with u from 0.2 to 0.4, and the right border
  // is left out.
  const float fillEdge = r.min.x + fill * (r.max.x - r.min.x);
  // Unrotated, cell edges land on whole pixels: neighbouring cells then meet without a seam and
  // borders stay crisp.
  const bool snap = std::fabs(toPixels.b) < 1e-4f && std::fabs(toPixels.c) < 1e-4f;
  auto px = [&](float x, float y) {
    const Vec2 p = toPixels.Apply({x, y});
    return snap ? Vec2{std::round(p.x), std::round(p.y)} : p;
  };

  for (int i = 0; i + 1 < xs.count; ++i) {
    float x0 = xs.edge[i], x1 = xs.edge[i + 1], u0 = xs.uv[i], u1 = xs.uv[i + 1];
    if (x1 <= x0) continue;
    // Edges ascend, so once a column starts at or past the fill edge the remaining ones do too.
    if (x0 >= fillEdge) break;
    if (x1 > fillEdge) {
      u1 = u0 + (u1 - u0) * (fillEdge - x0) / (x1 - x0);
      x1 = fillEdge;
    }
    for (int j = 0; j + 1 < ys.count; ++j) {
      const float y0 = ys.edge[j], y1 = ys.edge[j + 1];
      if (y1 <= y0) continue;
      const float v0 = ys.uv[j], v1 = ys.uv[j + 1];
      const std::array<Vec2, 4> corners = {px(x0, y1), px(x1, y1), px(x1, y0), px(x0, y0)};
      if (snap && (corners[0].x == corners[1].x || corners[0].y == corners[3].y)) continue;  // under a pixel
      // The corners start at the upper edge y1, so its coordinate v1 goes in as the minimum and v0
      // as the maximum.
      batch.Quad(texture, corners, {u0, v1}, {u1, v0}, colour);
    }
  }
}

TextAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::TopLeft: case TextAnchor::Left: case TextAnchor::BottomLeft: return TextAlign::Left;
    case TextAnchor::TopRight: case TextAnchor::Right: case TextAnchor::BottomRight: return TextAlign::Right;
    default: return TextAlign::Centre;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::TopLeft: case TextAnchor::Top: case TextAnchor::TopRight: return 0;
    case TextAnchor::BottomLeft: case TextAnchor::Bottom: case TextAnchor::BottomRight: return 2;
    default: return 1;
  }
}

// Asks for the label as a texture made at output pixel size, converts its size back to canvas
// units to align it in the rectangle, then maps it to pixels again. Without that, text would be
// stretched from a size that does not match the window.
void DrawText(Batch& batch, Renderer& renderer, const std::string& assetsDir, const UiNode& node, const Affine2& toPixels,
              float scale, const Text& text) {
  if (text.text.empty() || node.alpha <= 0 || text.color.a <= 0) return;
  LabelKey key;
  key.text = ScaleSizeTags(text.text, scale);
  key.font = text.font;
  // A fontSize of 48 at a scale of 0.5 asks for 24 pixels; the floor of 1 keeps tiny labels from
  // asking for size 0.
  key.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  key.rgba = ToRgba(text.color);
  // 0 stands for no wrapping, so a wrapped label in a rectangle under a pixel wide must still ask
  // for at least 1.
  key.maxWidth = text.wrap ? std::max(1, static_cast<int>(std::lround(node.rect.width() * scale))) : 0;
  key.align = HorizontalOf(text.alignment);
  key.lineSpacing = text.lineSpacing;
  if (text.outlineWidth > 0) {
    key.outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale)));
    key.outlineRgba = ToRgba(text.outlineColor);
  }
  const LabelTexture& label = UiResources::Instance().Label(renderer, assetsDir, text.Id(), key);
  const Texture* texture = label.texture.get();
  if (!texture) return;

  const UiRect& r = node.rect;
  // The block is placed by the text's own size; an outline's padding hangs round it.
  const float pad = static_cast<float>(key.outline) / scale;
  const float w = static_cast<float>(texture->width) / scale - 2 * pad;
  const float h = static_cast<float>(texture->height) / scale - 2 * pad;
  float left = r.min.x;
  if (key.align == TextAlign::Centre) left = r.centre().x - w / 2;
  if (key.align == TextAlign::Right) left = r.max.x - w;
  const int vertical = VerticalOf(text.alignment);
  const float top = vertical == 0 ? r.max.y : vertical == 2 ? r.min.y + h : r.centre().y + h / 2;

  std::array<Vec2, 4> corners = {toPixels.Apply({left - pad, top + pad}), toPixels.Apply({left + w + pad, top + pad}),
                                 toPixels.Apply({left + w + pad, top - h - pad}),
                                 toPixels.Apply({left - pad, top - h - pad})};
  // Unrotated and unscaled, a label lands on whole pixels so its glyphs stay sharp.
  if (std::fabs(toPixels.b) < 1e-4f && std::fabs(toPixels.c) < 1e-4f && std::fabs(toPixels.a - scale) < 1e-4f &&
      std::fabs(toPixels.d + scale) < 1e-4f) {
    // Only the top left corner is rounded; the others follow from the texture's size, so one texel
    // covers exactly one pixel.
    const Vec2 tl{std::round(corners[0].x), std::round(corners[0].y)};
    const Vec2 size{static_cast<float>(texture->width), static_cast<float>(texture->height)};
    corners = {tl, tl + Vec2{size.x, 0}, tl + size, tl + Vec2{0, size.y}};
  }
  // The text colour is already in the texture through the key, so the quad is white and carries
  // just the node's alpha. A fading group therefore leaves the key as it is.
  batch.Quad(texture, corners, {0, 0}, {1, 1}, {1, 1, 1, node.alpha});
}

// A close-up camera's picture, stretched over the rectangle; nothing until it has filmed.
void DrawRawImage(Batch& batch, Renderer& renderer, const UiNode& node, const Affine2& toPixels, const RawImage& raw) {
  // The handle is resolved at each draw, and a camera that is not there leaves the rectangle
  // empty.
  const Camera* cam = raw.camera.Get();
  DrawModule* draw = DrawModule::Current();
  if (!cam || !draw || raw.color.a <= 0 || node.alpha <= 0) return;
  std::shared_ptr<Texture> texture = draw->CameraTexture(*cam, renderer);
  if (!texture) return;
  const UiRect& r = node.rect;
  const std::array<Vec2, 4> corners = {toPixels.Apply({r.min.x, r.max.y}), toPixels.Apply({r.max.x, r.max.y}),
                                       toPixels.Apply({r.max.x, r.min.y}), toPixels.Apply({r.min.x, r.min.y})};
  Color c = raw.color;
  c.a *= node.alpha;
  batch.Quad(texture.get(), corners, {0, 0}, {1, 1}, c);
}

}  // namespace

void DrawCanvases(Renderer& renderer, const PixelRect& viewport) {
  // Label and sprite textures belong to their renderer: let them go before it does.
  static const bool releaseHooked = [] {
    Renderer::AddDestroyListener([](const Renderer* r) { ReleaseUiResources(r); });
    return true;
  }();
  (void)releaseHooked;
  if (!Engine::HasCurrent() || viewport.w <= 0 || viewport.h <= 0) return;
  static std::vector<CanvasLayout> layouts;
  LayoutCanvases(viewport, true, layouts);
  const std::string& assetsDir = Engine::Current().assetsDir;

  // Buttons restyle their target images, which may lie anywhere in the canvas.
  static std::unordered_map<const Image*, ImageState> states;
  // The keys are raw image pointers from the previous draw, which may no longer exist, so nothing
  // may carry over.
  states.clear();
  const TypeInfo& buttonType = TypeOf<Button>();
  for (const CanvasLayout& layout : layouts)
    for (const UiNode& node : layout.nodes)
      for (const auto& c : node.object->components()) {
        if (c->IsMarkedForDestruction() || !c->enabled() || !c->Type().IsA(buttonType)) continue;
        const auto* button = static_cast<const Button*>(c.get());
        const Image* target = button->graphic();
        if (!target) continue;
        ImageState s;
        // Being disabled, by the button itself or by a group above it, wins over being pressed. A
        // pressed sprite is shown untinted; pressedColor serves when there is none.
        if (!button->interactable || !node.interactable) s.tint = button->disabledColor;
        else if (button->isPressed() && !button->pressedSprite.empty()) s.sprite = &button->pressedSprite;
        else if (button->isPressed()) s.tint = button->pressedColor;
        // If two buttons share a target image, the later one in layout order decides, even when it
        // is idle and stores the default state.
        states[target] = s;
      }

  renderer.SetClip(&viewport);
  {
    // The inner scope ends the batch, and so flushes it, while the clip is still set; otherwise
    // the last quads would be drawn unclipped.
    Batch batch(renderer);
    const TypeInfo& imageType = TypeOf<Image>();
    const TypeInfo& textType = TypeOf<Text>();
    const TypeInfo& rawType = TypeOf<RawImage>();
    for (const CanvasLayout& layout : layouts) {
      const Affine2 canvasToPixels = layout.frame.ToPixelsMatrix();
      for (const UiNode& node : layout.nodes) {
        if (node.alpha <= 0) continue;
        // The right-hand matrix applies first: node space to canvas units, then canvas units to
        // pixels.
        const Affine2 toPixels = canvasToPixels * node.toCanvas;
        // Components of one object draw in component order, so an image listed before a text lies
        // behind it.
        for (const auto& c : node.object->components()) {
          if (c->IsMarkedForDestruction() || !c->enabled()) continue;
          if (c->Type().IsA(imageType)) {
            const auto* image = static_cast<const Image*>(c.get());
            auto s = states.find(image);
            DrawImage(batch, renderer, assetsDir, node, toPixels, *image, s == states.end() ? ImageState{} : s->second);
          } else if (c->Type().IsA(textType)) {
            DrawText(batch, renderer, assetsDir, node, toPixels, layout.frame.scale, *static_cast<const Text*>(c.get()));
          } else if (c->Type().IsA(rawType)) {
            DrawRawImage(batch, renderer, node, toPixels, *static_cast<const RawImage*>(c.get()));
          }
        }
      }
    }
  }
  renderer.SetClip(nullptr);
  UiResources::Instance().EndPass(renderer);
}

void ReleaseUiResources(const Renderer* renderer) { UiResources::Instance().Release(renderer); }

}  // namespace engine
