/*
 * Keeps a list of enabled cameras, picks the main one from it, and converts points between world
 * units and pixels. The conversions both rest on one matrix from WorldToPixels: drawing uses it as
 * it is, and ScreenToWorldPoint inverts it. The list is filled and emptied by OnEnable and
 * OnDisable, so its order is the order of enabling.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Without a running engine a 1080 by 1920 screen is assumed, so the conversions still give finite
// results.
Vec2 CurrentScreen() { return Engine::HasCurrent() ? Engine::Current().input().screenSize : Vec2{1080, 1920}; }
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("aspect", &Camera::fixedAspect)
      .Field("targetWidth", &Camera::targetWidth)
      .Field("targetHeight", &Camera::targetHeight)
      .Method("SetOrthographicSize", &Camera::SetOrthographicSize)
      .Method("SetAspect", &Camera::SetAspect)
      .Method("ResetAspect", &Camera::ResetAspect)
      .Method("SetBackgroundColor", &Camera::SetBackgroundColor);
}
FILCH_REGISTER(Camera)

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    // A camera waiting for destruction may still be in the list, so it is passed over here.
    if (c->IsMarkedForDestruction() || c->drawsToTexture()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::AspectFor(const PixelRect& viewport) const {
  if (fixedAspect > 0) return fixedAspect;
  // An empty viewport answers 1 and not a division by zero.
  if (viewport.w <= 0 || viewport.h <= 0) return 1;
  return static_cast<float>(viewport.w) / static_cast<float>(viewport.h);
}

float Camera::aspect() const { return AspectFor(GameViewport(CurrentScreen())); }

Affine2 Camera::WorldToPixels(const PixelRect& vp) const {
  const Transform& t = transform();
  Vec3 p = t.position();
  // The floor keeps both scales below finite when orthographicSize is zero or negative.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  float halfW = size * AspectFor(vp);
  // The right-hand matrix applies first: the camera is moved to the origin, then its rotation is
  // undone. Swapped, a turned camera would orbit the world origin.
  Affine2 view = Affine2::Trs({0, 0}, -t.rotation(), {1, 1}) * Affine2::Trs({-p.x, -p.y}, 0, {1, 1});
  // With size 5 and a 1080 by 1920 viewport at the origin, halfW is 2.8125 and both scales are 192
  // pixels per unit. A point one unit above the camera lands at y = 960 - 192 = 768. A fixedAspect
  // unlike the viewport's makes the two scales differ, which stretches the picture.
  Affine2 toPixels = Affine2::Trs({static_cast<float>(vp.x) + static_cast<float>(vp.w) * 0.5f,
                                   static_cast<float>(vp.y) + static_cast<float>(vp.h) * 0.5f},
                                  0,
                                  {static_cast<float>(vp.w) / (2 * halfW), -static_cast<float>(vp.h) / (2 * size)});
  return toPixels * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  Vec2 px = WorldToPixels(GameViewport(screenSize)).Apply(world.xy());
  // Output rows count downwards and screen points upwards, so y is flipped here: 768 of 1920
  // becomes 1152. The z is the distance from the camera, which ScreenToWorldPoint adds back.
  return {px.x, screenSize.y - px.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const {
  Vec2 px{screen.x, screenSize.y - screen.y};
  Vec2 w = WorldToPixels(GameViewport(screenSize)).Inverse().Apply(px);
  return {w.x, w.y, transform().position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, CurrentScreen()); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ScreenToWorldPoint(screen, CurrentScreen()); }

void Camera::InstallHooks() {
  // Both hooks look the main camera up at each call, so they hold no pointer that a scene change
  // could leave dangling.
  GetScriptHooks().worldToScreen = [](Vec2 world) -> std::optional<Vec2> {
    Camera* c = Camera::main();
    if (!c) return std::nullopt;
    return c->WorldToScreenPoint(Vec3{world}).xy();
  };
  GetPointerHooks().screenToWorld = [](Vec2 screen) -> std::optional<Vec2> {
    Camera* c = Camera::main();
    if (!c) return std::nullopt;
    return c->ScreenToWorldPoint(Vec3{screen}).xy();
  };
}

void Camera::RemoveHooks() {
  GetScriptHooks().worldToScreen = nullptr;
  GetPointerHooks().screenToWorld = nullptr;
}

}  // namespace engine
