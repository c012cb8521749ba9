/*
 * Answers which UI object lies under a window point and turns touch 0 into button presses and
 * clicks. Queries run from RaycastUI, which lays out the canvases and collects hits top-most
 * first, through RaycastTopUI to ButtonUnder, which climbs from the top hit to a button. The
 * current EventSystem feeds its touch to ButtonUnder each frame and keeps the held button in
 * pressed_, sharing the held_ and pressed_ flags with Button itself. The same queries serve the
 * pointer and script hooks, which are installed when an EventSystem is enabled and cleared when
 * the current one is disabled with no other to replace it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Script.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiLayout.h"

#include <cmath>

namespace engine {
namespace {

bool IsRaycastGraphic(const GameObject* g) {
  const TypeInfo& imageType = TypeOf<Image>();
  const TypeInfo& textType = TypeOf<Text>();
  for (const auto& c : g->components()) {
    if (c->IsMarkedForDestruction() || !c->enabled()) continue;
    if (c->Type().IsA(imageType) && static_cast<const Image*>(c.get())->raycastTarget) return true;
    if (c->Type().IsA(textType) && static_cast<const Text*>(c.get())->raycastTarget) return true;
  }
  return false;
}

bool Hits(const UiNode& node, Vec2 canvasPoint) {
  const Affine2& m = node.toCanvas;
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing: not there
  // The point is taken back into the node's own space, so the plain rectangle test also holds for
  // rotated or scaled nodes.
  return node.rect.Contains(m.Inverse().Apply(canvasPoint));
}

Button* EnabledButtonOn(const GameObject* g) {
  const TypeInfo& buttonType = TypeOf<Button>();
  for (const auto& c : g->components())
    if (!c->IsMarkedForDestruction() && c->enabled() && c->Type().IsA(buttonType)) return static_cast<Button*>(c.get());
  return nullptr;
}

// Every live object at a path of names from a scene root; names may repeat among siblings.
void FindAll(GameObject* at, std::string_view rest, std::vector<GameObject*>& out) {
  // The path is used up, so `at` is a match. For "Menu/Play/Label" the caller matches the root
  // "Menu" and passes "Play/Label"; one level down `rest` is "Label", then empty. A trailing slash
  // also leaves `rest` empty, so "Menu/" finds the same objects as "Menu".
  if (rest.empty()) {
    out.push_back(at);
    return;
  }
  const size_t slash = rest.find('/');
  const std::string_view part = rest.substr(0, slash);
  const std::string_view after = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  for (GameObject* c : at->transform().children())
    if (!c->IsMarkedForDestruction() && c->name == part) FindAll(c, after, out);
}

}  // namespace

// ---- queries -------------------------------------------------------------------------------------

std::vector<GameObject*> RaycastUI(Vec2 screen) {
  std::vector<GameObject*> hits;
  const PixelRect vp = WindowViewport();
  const Vec2 px = ScreenToPixels(screen);
  if (px.x < static_cast<float>(vp.x) || px.y < static_cast<float>(vp.y) || px.x > static_cast<float>(vp.x + vp.w) ||
      px.y > static_cast<float>(vp.y + vp.h))
    return hits;  // the letterbox shows no UI
  // Shared by all calls, so this must not run on two threads at once.
  static std::vector<CanvasLayout> layouts;
  LayoutCanvases(vp, false, layouts);
  // Canvases and their nodes are both walked backwards, because what is drawn last lies on top.
  for (auto canvas = layouts.rbegin(); canvas != layouts.rend(); ++canvas) {
    const Vec2 p = canvas->frame.FromPixels(px);
    for (auto node = canvas->nodes.rbegin(); node != canvas->nodes.rend(); ++node)
      if (node->blocksRaycasts && IsRaycastGraphic(node->object) && Hits(*node, p)) hits.push_back(node->object);
  }
  return hits;
}

GameObject* RaycastTopUI(Vec2 screen) {
  std::vector<GameObject*> hits = RaycastUI(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool IsOverUI(Vec2 screen) { return RaycastTopUI(screen) != nullptr; }

// Only the top-most hit counts: a raycast graphic with no button on it or above it shields the
// buttons it covers. A label inside a button still finds that button by climbing. A button that is
// not interactable is returned too, so the climb stops there and callers must check IsInteractable
// themselves.
Button* ButtonUnder(Vec2 screen) {
  for (const GameObject* g = RaycastTopUI(screen); g; g = g->transform().parent())
    if (Button* b = EnabledButtonOn(g)) return b;
  return nullptr;
}

std::optional<Vec2> UiTapPoint(const std::string& path, std::string& error) {
  if (!Engine::HasCurrent()) {
    error = "there is no engine";
    return std::nullopt;
  }
  std::vector<GameObject*> found;
  const std::string_view p = path;
  const size_t slash = p.find('/');
  const std::string_view first = p.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
  for (Scene* scene : Engine::Current().liveScenes())
    for (GameObject* root : scene->roots())
      if (!root->IsMarkedForDestruction() && root->name == first) FindAll(root, rest, found);
  if (found.empty()) {
    error = "no object has that path";
    return std::nullopt;
  }
  GameObject* target = nullptr;
  // Several objects can share the path; the first active one wins, and the path fails as inactive
  // only when all of them are.
  for (GameObject* g : found)
    if (g->activeInHierarchy()) {
      target = g;
      break;
    }
  if (!target) {
    error = "it is inactive";
    return std::nullopt;
  }
  UiNode node;
  CanvasFrame frame;
  if (!LayoutObject(target, WindowViewport(), node, frame)) {
    error = "it is not on an active canvas";
    return std::nullopt;
  }
  // From the node's space to canvas units, then output pixels (y down), then window pixels (y up).
  return PixelsToScreen(frame.ToPixels(node.toCanvas.Apply(node.rect.centre())));
}

Vec2 ReferenceToScreen(Vec2 reference) {
  const CanvasFrame frame = Canvas::FrameFor(WindowViewport(), Canvas::kReferenceResolution.x);
  return PixelsToScreen(frame.ToPixels(reference));
}

void InstallUiHooks() {
  EnsureUiTypesRegistered();
  GetPointerHooks().overUI = [](Vec2 screen) { return IsOverUI(screen); };
  ScriptHooks& script = GetScriptHooks();
  script.tapPoint = [](const std::string& path, std::string& error) { return UiTapPoint(path, error); };
  script.referenceToScreen = [](Vec2 reference) { return ReferenceToScreen(reference); };
  script.buttonTapPoint = [](const std::string& call, std::string& error) { return ButtonTapPoint(call, error); };
  script.dumpUi = [] { return DumpUi(); };
}

void RemoveUiHooks() {
  GetPointerHooks().overUI = nullptr;
  ScriptHooks& script = GetScriptHooks();
  script.tapPoint = nullptr;
  script.referenceToScreen = nullptr;
  script.buttonTapPoint = nullptr;
  script.dumpUi = nullptr;
}

// ---- EventSystem ---------------------------------------------------------------------------------

void EventSystem::OnEnable() {
  current_ = this;
  InstallUiHooks();
}

void EventSystem::OnDisable() {
  // Comes before the check for current, so a button held by this system is let go even if another
  // has taken over.
  Release();
  if (current_.Get() != this) return;
  current_ = nullptr;
  // Another scene's event system takes over, if one is live; else the UI no longer answers.
  if (Engine::HasCurrent())
    for (EventSystem* other : Engine::Current().FindObjectsOfType<EventSystem>())
      if (other != this) {
        // The hooks can stay as they are: they call free functions and hold no particular
        // EventSystem.
        current_ = other;
        return;
      }
  RemoveUiHooks();
}

void EventSystem::Release() {
  if (Button* b = pressed_.Get()) b->held_ = b->pressed_ = false;
  pressed_ = nullptr;
}

void EventSystem::Update() {
  if (current_.Get() != this) return;
  const Input& input = Engine::Current().input();
  const Touch* touch = nullptr;
  for (const Touch& t : input.touches())
    if (t.fingerId == 0) touch = &t;
  if (!touch) {
    Release();  // the touch went without an end (input cleared)
    return;
  }
  switch (touch->phase) {
    case TouchPhase::Began: {
      // Drops a press left from an earlier touch, so at most one button is held through pressed_.
      Release();
      Button* b = ButtonUnder(touch->position);
      if (b && b->IsInteractable()) {
        pressed_ = b;
        b->held_ = b->pressed_ = true;
      }
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // Sliding off clears only pressed_; held_ stays, so sliding back shows the press again. Once
      // Button::OnDisable has cleared held_, this touch cannot press the button again.
      if (Button* b = pressed_.Get()) b->pressed_ = b->held_ && ButtonUnder(touch->position) == b && b->IsInteractable();
      break;
    case TouchPhase::Ended: {
      Button* b = pressed_.Get();
      // Read before Release, which clears held_.
      const bool held = b && b->held_;
      Release();
      // The press is already released when onClick runs, so a handler that hides the button or
      // disables this system finds no press in progress. The layout and raycast in ButtonUnder
      // come last, after the cheaper checks.
      if (held && b->isActiveAndEnabled() && b->IsInteractable() && ButtonUnder(touch->position) == b) b->onClick.Invoke();
      break;
    }
    case TouchPhase::Canceled:
      Release();
      break;
  }
}

}  // namespace engine
