// An orthographic camera: it shows orthographicSize world units above and below its position
// (its transform; the level cameras sit at z = -10) across the part of the window the game
// fills (GameViewport). The main camera is the enabled one tagged "MainCamera", else the first
// enabled camera (cameras that draw into textures never are); the draw module draws the world
// through it, and scripted world points and pointer queries go through it too.
//
// Screen points are window pixels with the origin at the bottom left, y up; the letterbox bars
// lie outside the camera's view.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Camera : public Component {
  FILCH_COMPONENT(Camera, Component)
 public:
  float orthographicSize = 5;  // half-height of the view in world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;
  int32_t cullingMask = -1;  // bit per object layer; objects on a cleared bit are not drawn
  // Width over height of the view; 0 follows the viewport (the usual case).
  float fixedAspect = 0;
  // A size in pixels makes this a close-up camera: it draws into a texture of that size
  // (DrawModule::CameraTexture) instead of the screen, and is never the main camera.
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  bool drawsToTexture() const { return targetWidth > 0 && targetHeight > 0; }

  // The aspect the view has now: fixedAspect, or the viewport's of the current screen.
  float aspect() const;
  void SetAspect(float a) { fixedAspect = a; }
  void ResetAspect() { fixedAspect = 0; }
  void SetOrthographicSize(float s) { orthographicSize = s; }
  void SetBackgroundColor(Color c) { backgroundColor = c; }

  static Camera* main();
  // Enabled cameras of live scenes, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // Through the current screen (the engine's input screen size).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Through a screen of the given pixel size (a screenshot drawn at another size).
  Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

  // World units to output pixels (origin top left, y down) inside `viewport` of an output.
  Affine2 WorldToPixels(const PixelRect& viewport) const;
  // The aspect for a viewport of that size (fixedAspect, or the viewport's own).
  float AspectFor(const PixelRect& viewport) const;

  // Installs the script's world-to-screen and the pointer's screen-to-world hooks through
  // the main camera (the draw module does this when it is made).
  static void InstallHooks();
  static void RemoveHooks();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
