// The camera rig of the levels (screen fit, zooms, shakes) and the close-up cameras that film
// where a level was won or lost.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Singleton.h"

#include <string>
#include <vector>

namespace game {

// The level camera rig: fits the screen, zooms in and out, shakes.
class CameraShake : public engine::Component {
  FILCH_COMPONENT(CameraShake, engine::Component)
 public:
  static CameraShake* Instance() { return Singleton<CameraShake>::Get(); }

  // The first entry leads: its size steers the zooms and its local position is the rest position
  // for all.
  std::vector<engine::Handle<engine::GameObject>> cams;
  // Seconds left; the cameras return to rest only once this is below 0.
  float shakeTimer = 0;
  float shakePower = 0;
  engine::Vec3 defaultPos;
  // The size Restore and ZoomOut go back to. Awake derives it from the screen, and a zoom-in that
  // starts while no other runs replaces it with the current size.
  float defaultSize = 5;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void ZoomIn(engine::Vec3 pos, float size);
  void ZoomOut();
  void Restore();
  void Shake(float power, float timer);
  bool isShaking() const { return shakeTimer > 0; }

  // The camera size and label for a screen's width-over-height ratio.
  static float SizeForAspect(float aspect, std::string* label = nullptr);
  // Width over height of the part of the screen the game fills, with or without a camera yet.
  static float ScreenAspect();
  // Zoom targets from level data never reach zero or below.
  static constexpr float kMinZoomSize = 0.5f;

  std::vector<engine::Camera*> cameras() const;

 private:
  engine::Routine DoZoomIn(engine::Vec3 pos, float toSize);
  engine::Routine DoZoomOut();
  void SetSizes(float size);
  // Picks defaultSize for the screen as it is and logs the fit when it is new.
  void Fit();

  std::vector<engine::Handle<engine::Camera>> cameras_;
  engine::Handle<engine::Camera> cameraMain_;
  bool enabledOnce_ = false;
  int zoomInsRunning_ = 0;
  std::string fitLabel_;
  float fitAspect_ = 0;
};

// The close-up cameras that film where a level was won (ZoomIn) or lost (ZoomIn2).
class EndCam : public engine::Component {
  FILCH_COMPONENT(EndCam, engine::Component)
 public:
  static EndCam* instance() { return Singleton<EndCam>::Get(); }

  engine::Handle<engine::RectTransform> EndScene;
  engine::Handle<engine::RectTransform> Canvas;
  engine::Handle<engine::RectTransform> RawIMG;
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::Camera> cam2;
  float speed = 0;
  float close_Speed = 0;
  engine::Handle<engine::Image> winScene;
  engine::Handle<engine::Image> LoseScene;
  // Height of EndScene as a share of the canvas is Zoom_h, and h is 65% of that: 0.5 gives 0.325.
  float h = 0;
  float Zoom_h = 0;
  // Base sizes that the scale argument multiplies; OnEnable must have set them before a zoom.
  float oldCam = 0;
  float oldCam2 = 0;

  void OnEnable() override;
  // Films the win (ZoomIn) or the loss (ZoomIn2) at `pos`; overridable so a rig can watch them.
  virtual void ZoomIn(engine::GameObject* pos, float scale, engine::AssetPath win);
  virtual void ZoomIn2(engine::GameObject* pos, float scale, engine::AssetPath lose);

 private:
  void Close(engine::Camera* camera, float base, engine::Image* picture, engine::GameObject* pos, float scale,
             const engine::AssetPath& sprite);
  bool enabledOnce_ = false;
};

}  // namespace game
