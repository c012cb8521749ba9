/*
 * Turns the engine's draw step into a finished frame: backdrop, close-up textures, world, then
 * overlay passes. DrawFrame sets that order, and both the main camera and the close-up cameras go
 * through DrawWorld, which takes its sorted list from CollectDrawables. Overlay passes and the
 * current-module pointer live at file scope, so passes outlast any one module, while close-up
 * textures belong to the module and are kept per camera and renderer.
 */
#include "engine/render/DrawModule.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

DrawModule* g_current = nullptr;

struct PassEntry {
  int id;
  int order;
  OverlayPass pass;
};
// Built on first use, so a static initialiser in another source file can add a pass. The list
// stays sorted by order at all times.
std::vector<PassEntry>& Passes() {
  static std::vector<PassEntry> passes;
  return passes;
}
// Ids count up and are not handed out again after a removal, so a stale id cannot remove a later
// pass.
int g_nextPassId = 1;

}  // namespace

DrawModule::DrawModule(Engine& engine) : engine_(engine) {
  // Scene data names these types; referencing them keeps them in the program.
  TypeOf<Camera>();
  TypeOf<SpriteRenderer>();
  TypeOf<LineRenderer>();
  TypeOf<ParticleSystem>();
  engine_.AddModule(this);
  g_current = this;
  Camera::InstallHooks();
}

DrawModule::~DrawModule() {
  engine_.RemoveModule(this);
  // An older module that goes away after a newer one was made must leave the newer one's pointer
  // and hooks alone.
  if (g_current == this) {
    g_current = nullptr;
    Camera::RemoveHooks();
  }
}

DrawModule* DrawModule::Current() { return g_current; }

int DrawModule::AddOverlayPass(int order, OverlayPass pass) {
  auto& passes = Passes();
  int id = g_nextPassId++;
  // Finds the first entry with a greater order, so equal orders keep the order they were added: a
  // new 20 among 10, 20, 30 lands just before the 30.
  auto at = std::upper_bound(passes.begin(), passes.end(), order,
                             [](int o, const PassEntry& e) { return o < e.order; });
  passes.insert(at, PassEntry{id, order, std::move(pass)});
  return id;
}

void DrawModule::RemoveOverlayPass(int id) {
  std::erase_if(Passes(), [id](const PassEntry& e) { return e.id == id; });
}

void DrawModule::Draw() {
  if (renderer_) DrawFrame(*renderer_);
  if (extraTarget_) {
    Renderer* target = extraTarget_;
    // Cleared before drawing, so a request made while this frame is drawn survives for the next
    // one.
    extraTarget_ = nullptr;
    DrawFrame(*target);
  }
}

std::vector<Drawable*> DrawModule::CollectDrawables(const Camera& camera) {
  // Hierarchy order, as the scenes hold their objects; the stable sort keeps it among equals.
  std::vector<Drawable*> all = Engine::Current().FindObjectsOfType<Drawable>();
  std::erase_if(all, [&](const Drawable* d) {
    int layer = d->gameObject()->layer;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With mask 0x20, layer 5 shifts down to 1 and is kept, while layer 4 gives
    // 2, whose low bit is 0, and is dropped.
    return layer < 0 || layer > 31 || ((static_cast<uint32_t>(camera.cullingMask) >> layer) & 1u) == 0;
  });
  std::stable_sort(all.begin(), all.end(), [](const Drawable* a, const Drawable* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  return all;
}

void DrawModule::DrawWorld(Renderer& r, const Camera& camera, const PixelRect& vp) {
  GeometryBatch batch(r);
  // The floor keeps the division below finite for a zero or negative size. A viewport 1080 pixels
  // high with size 5 gives 1080 / 10 = 108 pixels per unit.
  float size = camera.orthographicSize > 1e-6f ? camera.orthographicSize : 1e-6f;
  DrawContext ctx{r, batch, r.textures(), camera, camera.WorldToPixels(vp), vp,
                  static_cast<float>(vp.h) / (2 * size)};
  for (Drawable* d : CollectDrawables(camera)) d->Draw(ctx);
  // Geometry still in the batch has to go out before the caller changes the clip or the render
  // target.
  batch.Flush();
}

std::shared_ptr<Texture> DrawModule::CameraTexture(const Camera& camera, const Renderer& renderer) const {
  for (const CloseUp& c : closeUps_)
    if (c.camera == camera.Id() && c.renderer == &renderer && c.texture && c.texture->owner == &renderer)
      return c.texture;
  return nullptr;
}

void DrawModule::DrawCloseUps(Renderer& r) {
  // Pictures of cameras that are gone, or of another renderer at this address, are dropped.
  std::erase_if(closeUps_, [&](const CloseUp& c) {
    // Slots hold an id rather than a pointer, so a destroyed camera resolves to null. After this
    // pass each remaining slot of this renderer has a texture, which the size check below relies
    // on.
    auto* cam = static_cast<Camera*>(Object::Resolve(c.camera));
    return !cam || !cam->drawsToTexture() || (c.renderer == &r && (!c.texture || c.texture->owner != &r));
  });
  std::vector<Camera*> cameras;
  for (Camera* c : Camera::allCameras())
    if (c->drawsToTexture() && !c->IsMarkedForDestruction()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* cam : cameras) {
    CloseUp* slot = nullptr;
    for (CloseUp& c : closeUps_)
      if (c.camera == cam->Id() && c.renderer == &r) slot = &c;
    if (!slot || slot->texture->width != cam->targetWidth || slot->texture->height != cam->targetHeight) {
      std::shared_ptr<Texture> t = r.CreateRenderTarget(cam->targetWidth, cam->targetHeight);
      // On failure an existing slot keeps its former picture, and creation is tried again next
      // frame.
      if (!t) continue;
      // Adding may move the other slots in memory, so the pointer is looked up afresh for each
      // camera.
      if (!slot) slot = &closeUps_.emplace_back(CloseUp{cam->Id(), &r, nullptr});
      slot->texture = std::move(t);
    }
    PixelRect whole{0, 0, cam->targetWidth, cam->targetHeight};
    r.SetRenderTarget(slot->texture.get());
    // The backdrop's alpha counts here: a close-up shown over the interface may be see-through.
    r.ClearTarget(cam->backgroundColor);
    r.SetClip(&whole);
    DrawWorld(r, *cam, whole);
    r.SetRenderTarget(nullptr);
  }
}

void DrawModule::DrawFrame(Renderer& r) {
  Vec2 out = r.OutputSize();
  PixelRect vp = GameViewport(out);
  Camera* camera = Camera::main();
  PixelRect whole{0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
  Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  background.a = 1;
  if (vp == whole) {
    r.BeginFrame(background);
  } else {
    r.BeginFrame({0, 0, 0, 1});
    r.FillRect(vp, background);
  }
  // Runs before the overlays so that they can show this frame's pictures. It leaves the clip on
  // the last close-up's rectangle, hence the new clip right after.
  DrawCloseUps(r);
  r.SetClip(&vp);
  if (camera) DrawWorld(r, *camera, vp);
  const std::vector<PassEntry> passes = Passes();  // a pass may add or remove passes
  for (const PassEntry& e : passes) {
    // Set again for each pass, since the one before may have changed the clip.
    r.SetClip(&vp);
    e.pass(r, vp);
  }
  r.SetClip(nullptr);
  r.EndFrame();
}

}  // namespace engine
