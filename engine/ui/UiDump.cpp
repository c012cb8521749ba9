/*
 * Reports the state of the interface and finds the button that a named call belongs to. Both
 * DumpUi and ButtonTapPoint walk the live scenes through ForEachActive, which skips inactive
 * branches, and both describe clicks through ButtonCalls. ButtonTapPoint then narrows the matches
 * to a single pressable button and runs the layout for that one object to get a point in window
 * pixels. The one piece of state kept here is the function that supplies the open panels.
 */
#include "engine/ui/UiDump.h"

#include "engine/core/Engine.h"
#include "engine/text/RichText.h"
#include "engine/text/TextAnalysis.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <cmath>

namespace engine {
namespace {

// A function-local static is built on first use, so a source can be set even while other files'
// globals are still being initialised.
std::function<std::vector<std::string>()>& OpenPanelsSource() {
  static std::function<std::vector<std::string>()> source;
  return source;
}

// Visits enabled components of type T or a derived type, parents before children. An inactive
// object ends the walk of its whole branch.
template <class T>
void ForEachActive(const std::function<void(T&)>& visit) {
  if (!Engine::HasCurrent()) return;
  const TypeInfo& type = TypeOf<T>();
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (g->IsMarkedForDestruction() || !g->activeInHierarchy()) return;
    for (const auto& c : g->components())
      if (!c->IsMarkedForDestruction() && c->enabled() && c->Type().IsA(type)) visit(static_cast<T&>(*c));
    for (GameObject* child : g->transform().children()) walk(child);
  };
  for (Scene* scene : Engine::Current().liveScenes())
    for (GameObject* root : scene->roots()) walk(root);
}

struct ButtonMatch {
  Button* button;
  std::vector<std::string> calls;
};

// Gives text such as "Menu/Play [Game.Begin, GameObject.SetActive]; Menu/Quit [Game.Quit] (not
// interactable)", or "none" for an empty list.
std::string Described(const std::vector<ButtonMatch>& buttons) {
  std::string out;
  for (const ButtonMatch& b : buttons) {
    out += out.empty() ? "" : "; ";
    out += b.button->gameObject()->Path() + " [";
    for (size_t i = 0; i < b.calls.size(); ++i) out += (i ? ", " : "") + b.calls[i];
    out += "]";
    if (!b.button->IsInteractable()) out += " (not interactable)";
  }
  return out.empty() ? "none" : out;
}

}  // namespace

void SetOpenPanelsSource(std::function<std::vector<std::string>()> source) { OpenPanelsSource() = std::move(source); }

std::vector<std::string> ButtonCalls(const Button& button) {
  std::vector<std::string> calls;
  for (const SceneEventHandler& h : button.onClick.handlers) {
    // A SetActive handler is listed under a fixed name. A Call handler without a method is left
    // out, so the result can be shorter than the handler list.
    if (h.kind == SceneEventHandler::Kind::SetActive) {
      calls.push_back("GameObject.SetActive");
    } else if (h.kind == SceneEventHandler::Kind::Call && h.method) {
      // The type the click reaches, not the one that declares the method: that names the intent.
      const Object* target = Object::Resolve(h.target);
      // The cast yields null for a missing target as well as for one that is not a component; both
      // are listed with "?" as the type.
      const auto* component = dynamic_cast<const Component*>(target);
      calls.push_back((component ? component->Type().name : std::string("?")) + "." + h.method->name);
    }
  }
  return calls;
}

nlohmann::json DumpUi() {
  nlohmann::json out = nlohmann::json::object();
  out["panels"] = OpenPanelsSource() ? OpenPanelsSource()() : std::vector<std::string>{};
  // Rounded as the trace rounds its clocks, so a 0.1 reads as 0.1.
  const float scale = Engine::HasCurrent() ? Engine::Current().timeScale() : 1.0f;
  // As a double, the float 0.1 is about 0.1000000015; rounding to six decimals brings back 0.1.
  out["timeScale"] = std::round(static_cast<double>(scale) * 1e6) / 1e6;
  nlohmann::json labels = nlohmann::json::array();
  ForEachActive<Text>([&](Text& t) {
    // Selection goes by active and enabled alone, so labels that are fully transparent or off the
    // screen are listed too.
    const std::string shown = EncodeUtf8(ParseRichText(t.text, static_cast<int>(t.fontSize)).text);
    labels.push_back({{"path", t.gameObject()->Path()}, {"text", shown}});
  });
  out["labels"] = std::move(labels);
  nlohmann::json buttons = nlohmann::json::array();
  ForEachActive<Button>([&](Button& b) {
    buttons.push_back({{"path", b.gameObject()->Path()}, {"calls", ButtonCalls(b)}, {"interactable", b.IsInteractable()}});
  });
  out["buttons"] = std::move(buttons);
  return out;
}

std::optional<Vec2> ButtonTapPoint(const std::string& call, std::string& error) {
  // Splits at the first dot; without one, the whole string is the type and the method name is
  // empty.
  const size_t dot = call.find('.');
  const std::string typeName = call.substr(0, dot);
  const std::string method = dot == std::string::npos ? std::string() : call.substr(dot + 1);
  const TypeInfo* type = Registry::Find(typeName);
  // GameObject is let through without a registered type because its SetActive is matched by name
  // below.
  if (!type && typeName != "GameObject") {
    error = "there is no component type " + typeName;
    return std::nullopt;
  }
  std::vector<ButtonMatch> active, calling;
  ForEachActive<Button>([&](Button& b) {
    ButtonMatch m{&b, ButtonCalls(b)};
    bool calls = false;
    // Unlike the exact names of ButtonCalls, this test accepts derived targets. The flag makes a
    // button with several matching handlers count once.
    for (const SceneEventHandler& h : b.onClick.handlers) {
      if (h.kind == SceneEventHandler::Kind::SetActive) {
        calls = calls || (typeName == "GameObject" && method == "SetActive");
      } else if (h.kind == SceneEventHandler::Kind::Call && h.method && h.method->name == method && type) {
        const auto* target = dynamic_cast<const Component*>(Object::Resolve(h.target));
        calls = calls || (target && target->Type().IsA(*type));
      }
    }
    // The copy must be taken before the next line moves m away.
    if (calls) calling.push_back(m);
    active.push_back(std::move(m));
  });
  std::vector<ButtonMatch> pressable;
  for (const ButtonMatch& m : calling)
    if (m.button->IsInteractable()) pressable.push_back(m);
  if (pressable.size() > 1) {
    error = std::to_string(pressable.size()) + " active, interactable buttons call it: " + Described(pressable);
    return std::nullopt;
  }
  if (pressable.empty()) {
    error = calling.empty() ? "no active button calls it; the active buttons are: " + Described(active)
                            : "no button that calls it can be pressed: " + Described(calling);
    return std::nullopt;
  }
  // Lays out just the chosen button, at its unpressed size, since LayoutObject ignores the pressed
  // scale.
  UiNode node;
  CanvasFrame frame;
  if (!LayoutObject(pressable.front().button->gameObject(), WindowViewport(), node, frame)) {
    error = pressable.front().button->gameObject()->Path() + " is not on an active canvas";
    return std::nullopt;
  }
  return PixelsToScreen(frame.ToPixels(node.toCanvas.Apply(node.rect.centre())));
}

}  // namespace engine
