/*
 * Moves and sizes the level cameras, and aims the two close-up cameras at the spot where a level
 * ended. CameraShake keeps three motions apart: zooms move the rig's own transform and change the
 * camera sizes in coroutines, while shakes displace the objects in cams from Update. Restore stops
 * the zooms and goes back to the size Fit chose for the screen. EndCam measures its UI rectangles
 * once, on first enable, and both its zooms then go through Close with the base sizes found there.
 */
#include "game/level/CameraControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/common/MyDebug.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& t) {
  t.Field("cams", &CameraShake::cams)
      .Field("shakeTimer", &CameraShake::shakeTimer)
      .Field("shakePower", &CameraShake::shakePower)
      .Field("defaultSize", &CameraShake::defaultSize)
      .Method("ZoomIn", &CameraShake::ZoomIn)
      .Method("ZoomOut", &CameraShake::ZoomOut)
      .Method("Restore", &CameraShake::Restore)
      .Method("Shake", &CameraShake::Shake);
}
FILCH_REGISTER(CameraShake)

float CameraShake::SizeForAspect(float r, std::string* label) {
  struct Row {
    float upTo;
    float size;
    const char* label;
  };
  // Rows must stay in ascending order of upTo, because the first one that is not below the ratio
  // wins. A 1080 by 1920 screen gives 0.5625, which passes 0.5 and stops at 0.563 with size 5.0.
  // Anything wider than 0.563 falls through to 6.0.
  static const Row rows[] = {{0.451f, 6.4f, "9:20"}, {0.474f, 6.2f, "9:19"}, {0.5f, 5.7f, "9:18"}, {0.563f, 5.0f, "9:16"}};
  for (const Row& row : rows) {
    if (r <= row.upTo) {
      if (label) *label = row.label;
      return row.size;
    }
  }
  if (label) *label = "3:4";
  return 6.0f;
}

float CameraShake::ScreenAspect() {
  if (engine::Camera* cam = engine::Camera::main()) return cam->aspect();
  // The rig wakes before the camera below it is enabled: read the screen's shape itself.
  const engine::Vec2 screen =
      engine::Engine::HasCurrent() ? engine::Engine::Current().input().screenSize : engine::Vec2{1080, 1920};
  const engine::PixelRect vp = engine::GameViewport(screen);
  // An empty viewport would divide by zero, so it counts as 9:16, or 0.5625.
  return vp.w > 0 && vp.h > 0 ? static_cast<float>(vp.w) / static_cast<float>(vp.h) : 0.5625f;
}

void CameraShake::Fit() {
  const float r = ScreenAspect();
  std::string label;
  defaultSize = SizeForAspect(r, &label);
  // defaultSize is already set by now; only the logging is skipped when neither label nor ratio
  // has changed.
  if (label == fitLabel_ && std::fabs(r - fitAspect_) < 1e-4f) return;
  fitLabel_ = label;
  fitAspect_ = r;
  MyDebug::Log("aspect " + std::to_string(r));
  MyDebug::Log(label);
}

void CameraShake::Awake() {
  Singleton<CameraShake>::Claim(this, SecondInstance::LastWins);
  cameraMain_ = engine::Camera::main();
  Fit();
}

void CameraShake::OnEnable() {
  // The camera list and the resting position are taken on the first enable only. Taking them again
  // later could record a position displaced by a shake as the one to return to.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  cameras_.clear();
  for (const auto& c : cams)
    if (engine::GameObject* g = c.Get()) cameras_.emplace_back(g->GetComponent<engine::Camera>());
  if (!cams.empty() && cams[0]) defaultPos = cams[0]->transform().localPosition;
}

// Handles that are empty, such as those of objects without a Camera or of destroyed cameras, are
// left out, so callers need no null check.
std::vector<engine::Camera*> CameraShake::cameras() const {
  std::vector<engine::Camera*> out;
  for (const auto& c : cameras_)
    if (c) out.push_back(c.Get());
  return out;
}

void CameraShake::SetSizes(float size) {
  for (engine::Camera* c : cameras()) c->orthographicSize = size;
}

void CameraShake::ZoomIn(Vec3 pos, float size) { StartCoroutine(DoZoomIn(pos, std::max(size, kMinZoomSize))); }
void CameraShake::ZoomOut() { StartCoroutine(DoZoomOut()); }

void CameraShake::Restore() {
  // A stopped DoZoomIn never reaches its own decrement, so the counter has to be cleared by hand.
  // Otherwise the next zoom would think another was running and would not save the size to return
  // to.
  StopAllCoroutines();
  zoomInsRunning_ = 0;
  transform().SetPosition({0, 0, transform().position().z});
  // The size follows the screen's shape as it is now: a window may change shape between levels,
  // and the log says so when it has.
  Fit();
  SetSizes(defaultSize);
}

void CameraShake::Shake(float power, float timer) {
  shakePower = power;
  shakeTimer = timer;
}

engine::Routine CameraShake::DoZoomIn(Vec3 pos, float toSize) {
  std::vector<engine::Camera*> cs = cameras();
  if (cs.empty()) co_return;
  // A second zoom while one runs keeps the size the first one will return to.
  if (zoomInsRunning_ == 0) defaultSize = cs[0]->orthographicSize;
  ++zoomInsRunning_;
  engine::Transform& rig = transform();
  auto away = [&] {
    Vec3 p = rig.position();
    return engine::Vec2::Distance(p.xy(), pos.xy()) > 0.03f;
  };
  while (true) {
    // Fetched anew each frame, as the camera may be gone after the wait. The first camera alone
    // decides when the zoom is over.
    engine::Camera* first = cameras_.empty() ? nullptr : cameras_[0].Get();
    if (!first) break;
    if (!(first->orthographicSize > toSize || away())) break;
    MyDebug::LogError("aaaaaaaaaaaaaaaaaa");
    Vec3 old = rig.position();
    // Each frame leaves 85% of the remaining distance: 1 unit becomes 0.85, then 0.7225, and drops
    // under the 0.03 limit after 22 frames. The move is paced by frames, while the size below
    // shrinks by 1.5 units per second of game time.
    rig.SetPosition({pos.x + 0.85f * (old.x - pos.x), pos.y + 0.85f * (old.y - pos.y), old.z});
    if (first->orthographicSize > toSize)
      for (engine::Camera* c : cameras()) c->orthographicSize -= 1.5f * engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // Covers the last 0.03 units exactly. The loop leaves by break, so the counter below is also
  // lowered when the camera has vanished.
  rig.SetPosition({pos.x, pos.y, rig.position().z});
  --zoomInsRunning_;
}

engine::Routine CameraShake::DoZoomOut() {
  engine::Transform& rig = transform();
  while (true) {
    engine::Camera* first = cameras_.empty() ? nullptr : cameras_[0].Get();
    if (!first) break;
    Vec3 p = rig.position();
    bool away = p.xy().Length() > 0.03f;
    if (!(first->orthographicSize < defaultSize || away)) break;
    // The way back goes to the origin, leaving 90% of the distance each frame, and keeps the rig's
    // depth.
    rig.SetPosition({0.9f * p.x, 0.9f * p.y, p.z});
    if (first->orthographicSize < defaultSize)
      for (engine::Camera* c : cameras()) c->orthographicSize += 2.0f * engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  rig.SetPosition({0, 0, rig.position().z});
  // The last step can carry the size past defaultSize, so it is set exactly here.
  SetSizes(defaultSize);
}

void CameraShake::Update() {
  // Zero counts as still shaking, so a timer that lands exactly on 0 gets one more step.
  if (shakeTimer >= 0) {
    engine::Random& r = engine::Random::Global();
    Vec3 d;
    // Draws a point in a cube and draws again while it lies outside the unit sphere, so no
    // direction is favoured. For example (0.9, 0.9, 0) gives 1.62 and is rejected. Only x and y
    // are used, and all cameras get the same offset.
    do {
      d = {r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    } while (d.x * d.x + d.y * d.y + d.z * d.z > 1.0f);
    for (const auto& c : cams) {
      if (engine::GameObject* g = c.Get()) {
        Vec3 p = g->transform().position();
        // The offset is added to the current position, not the resting one, so the steps add up
        // over a shake until the return below.
        g->transform().SetPosition({p.x + d.x * shakePower, p.y + d.y * shakePower, p.z});
      }
    }
    shakeTimer -= engine::Time::deltaTime();
  }
  // Can run in the same frame in which the timer drops below zero. The x of the first camera
  // decides for the whole list.
  if (shakeTimer < 0 && !cams.empty() && cams[0] && cams[0]->transform().localPosition.x != 0) {
    for (const auto& c : cams) {
      if (engine::GameObject* g = c.Get()) {
        Vec3& lp = g->transform().localPosition;
        // An offset of 0.1 halves to 0.05, then 0.025, and falls under the 0.0001 limit at the
        // tenth step.
        lp = Vec3::Lerp(lp, defaultPos, 0.5f);
        // Halving lands only after a long tail; snap once the whole offset is too small to see,
        // so the return (which ends on x) never stops with y still off.
        if (engine::Vec2::Distance(lp.xy(), defaultPos.xy()) < 1e-4f) lp = {defaultPos.x, defaultPos.y, lp.z};
      }
    }
  }
}

// ---- EndCam --------------------------------------------------------------------------------------

void EndCam::Reflect(engine::TypeBuilder<EndCam>& t) {
  t.Field("EndScene", &EndCam::EndScene)
      .Field("Canvas", &EndCam::Canvas)
      .Field("RawIMG", &EndCam::RawIMG)
      .Field("cam", &EndCam::cam)
      .Field("cam2", &EndCam::cam2)
      .Field("speed", &EndCam::speed)
      .Field("close_Speed", &EndCam::close_Speed)
      .Field("winScene", &EndCam::winScene)
      .Field("LoseScene", &EndCam::LoseScene)
      .Method("ZoomIn", &EndCam::ZoomIn)
      .Method("ZoomIn2", &EndCam::ZoomIn2);
}
FILCH_REGISTER(EndCam)

void EndCam::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  Singleton<EndCam>::Claim(this, SecondInstance::LastWins);
  // A missing rectangle counts as height 0, and the ratios below then become 0 instead of dividing
  // by it.
  auto height = [](const engine::Handle<engine::RectTransform>& r) -> float {
    if (!r) return 0;
    auto rect = r->GetCanvasRect();
    return rect ? rect->height() : 0;
  };
  float canvasH = height(Canvas);
  float endH = height(EndScene);
  float rawH = height(RawIMG);
  Zoom_h = canvasH > 0 ? endH / canvasH : 0;
  h = Zoom_h * 0.65f;
  float a = canvasH > 0 ? rawH / canvasH : 0;
  engine::Camera* mainCam = engine::Camera::main();
  // The base size is the main camera's, scaled by the picture's share of the canvas height and
  // widened by 1.3. A 480 high picture on a 1920 canvas with size 5 gives 0.25 * 5 * 1.3 = 1.625.
  oldCam = oldCam2 = a * (mainCam ? mainCam->orthographicSize : 5.0f) * 1.3f;
  if (auto rect = RawIMG ? RawIMG->GetCanvasRect() : std::nullopt; rect && rect->height() > 0) {
    // Both cameras take the picture's proportions; a rectangle without height is skipped, as it
    // has no ratio.
    float aspect = rect->width() / rect->height();
    if (cam) cam->SetAspect(aspect);
    if (cam2) cam2->SetAspect(aspect);
  }
}

void EndCam::Close(engine::Camera* camera, float base, engine::Image* picture, engine::GameObject* pos, float scale,
                   const engine::AssetPath& sprite) {
  // The picture is hidden before pos is checked, so a call without a position leaves it hidden.
  if (picture) {
    picture->gameObject()->SetActive(false);
    engine::GameObject* up = picture->gameObject();
    // Climbs to the picture's grandparent, or stops with null if the hierarchy is shallower.
    for (int i = 0; i < 2 && up; ++i) up = up->transform().parent();
    if (up) up->transform().localScale = {1, 1, 1};
  }
  if (!pos) return;
  if (camera) {
    Vec3 p = pos->transform().position();
    camera->transform().SetPosition({p.x, p.y, -10});
    // With a base of 1.625, a scale of 0.4 gives 0.65, while 0.2 would give 0.325 and is raised to
    // 0.5.
    camera->orthographicSize = std::max(base * scale, CameraShake::kMinZoomSize);
  }
  // An empty sprite path leaves the picture hidden, though the camera has already been aimed.
  if (picture && !sprite.empty()) {
    picture->sprite = sprite;
    picture->gameObject()->SetActive(true);
  }
}

void EndCam::ZoomIn(engine::GameObject* pos, float scale, engine::AssetPath win) {
  Close(cam.Get(), oldCam, winScene.Get(), pos, scale, win);
}

void EndCam::ZoomIn2(engine::GameObject* pos, float scale, engine::AssetPath lose) {
  Close(cam2.Get(), oldCam2, LoseScene.Get(), pos, scale, lose);
}

}  // namespace game
