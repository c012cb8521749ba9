#include "game/thief/TouchInput.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "game/common/MyDebug.h"

namespace game {

void TouchHandler::Reflect(engine::TypeBuilder<TouchHandler>&) {}
FILCH_REGISTER(TouchHandler)

void TouchHandler::Start() { cam = engine::Camera::main(); }

engine::Camera* TouchHandler::Cam() {
  if (!cam) cam = engine::Camera::main();
  return cam.Get();
}

engine::Vec3 TouchHandler::GetMousePosition() {
  engine::Camera* c = Cam();
  if (!c) return {};
  engine::Vec3 p = c->ScreenToWorldPoint({engine::Engine::Current().input().mousePosition(), 0});
  p.z = 0;
  return p;
}

void TouchListener::Reflect(engine::TypeBuilder<TouchListener>& t) { t.Method("OnMouseDown", &TouchListener::OnMouseDown); }
FILCH_REGISTER(TouchListener)

void TouchListener::OnMouseDown() { MyDebug::Log("HOHOHO"); }

void MouseDectector::Reflect(engine::TypeBuilder<MouseDectector>& t) {
  t.Field("myCam", &MouseDectector::myCam).Field("_layerMask", &MouseDectector::_layerMask);
}
FILCH_REGISTER(MouseDectector)

void MouseDectector::Update() {
  if (!engine::Engine::Current().input().GetMouseButtonDown(0)) return;
  if (!TouchHandler::Cam()) return;  // no camera, no world point to ask about
  // A ray of no length at a point is what lies under that point; the physics layer skips such
  // rays, so ask for the point itself.
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(TouchHandler::GetMousePosition().xy(), _layerMask);
  if (!hit) return;
  engine::GameObject* g = hit->gameObject();
  MyDebug::Log("Mouse is over " + g->name + ".");
  if (TouchListener* l = g->GetComponent<TouchListener>()) l->OnMouseDown();
}

}  // namespace game
