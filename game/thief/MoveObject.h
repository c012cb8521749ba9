// Movers of a level's scenery: an object carried back and forth (or round and round) between two
// points, or swung between two directions like a pendulum, one physics step at a time. A mover
// on an obstacle keeps the arm's bend on it while it moves.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/LineRenderer.h"

#include <cstdint>
#include <vector>

namespace game {

// A corner of the arm made on a mover's obstacle: where it was last put, and where it sits
// relative to the mover's target (the offset and the target's rotation when it was made).
struct Point {
  int32_t index = 0;
  engine::Vec3 pos;
  engine::Vec3 dir;
  float angle = 0;

  static void ReflectRecord(engine::RecordBuilder<Point>& b) {
    b.Field("index", &Point::index).Field("pos", &Point::pos).Field("dir", &Point::dir).Field("angle", &Point::angle);
  }
};

class MoveObject : public engine::Component {
  FILCH_COMPONENT(MoveObject, engine::Component)
 public:
  bool LoopMove = false;
  bool flip = false;
  bool rotate = false;
  engine::Handle<engine::GameObject> targetObj;
  engine::Handle<engine::GameObject> startPoint;
  engine::Handle<engine::GameObject> endPoint;
  float speed = 0;
  std::vector<Point> p;
  engine::Handle<engine::LineRenderer> line;
  float delay = 0;
  float delayStart = 0;
  engine::SceneEvent startPointAction;
  engine::SceneEvent backPointAction;
  engine::SceneEvent endRotate1;
  engine::SceneEvent endRotate2;

  void Start() override;

  void Stopmove() { speed = 0; }
  // The arm bent around the target: keep that corner on it from now on.
  void AddPoint(int32_t index, engine::Vec3 pos, engine::LineRenderer* arm);
  void RemovePoint(int32_t, engine::Vec3, engine::LineRenderer*) {}
  // Puts every registered corner back on the target, wherever it has gone.
  void SetPoint();

  // Whether the two ends are one place (a move) or one direction (a swing): such a mover would
  // turn round without ever taking a step.
  bool Degenerate() const;

 private:
  engine::Routine MoveToEndPoint(bool readyTime);
  engine::Routine MoveToStartPoint();
  engine::Routine BackFromStartPoint();
  engine::Routine RotateToEndPoint(bool readyTime);
  engine::Routine RotateToStartPoint(bool readyTime);
  engine::Routine Rotate(bool toEnd, bool readyTime);

  // Direction of the target's up axis that points its down axis at a point (z dropped).
  engine::Vec3 DirectionFrom(const engine::GameObject* point) const;
  void Mirror();
  void Link();

  bool started_ = false;
};

// Stops a group of movers at once.
class MoveController : public engine::Component {
  FILCH_COMPONENT(MoveController, engine::Component)
 public:
  std::vector<engine::Handle<MoveObject>> move;

  void StopMove();
};

}  // namespace game
