// Buttons: a press and a release over the same button click it once; anything else does not.
// The pressed look, the disabled look, and taps from scripts.
#include "tests/engine/ui/SurfaceRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/Script.h"

#include <ostream>

namespace uitest {
namespace {

using engine::TouchAction;
using engine::Vec2;

// The three buttons share one Counter, so a click that reaches the wrong button still shows in the
// count. Icon lies over the middle of Play and has an Image but no Button, so a touch at Play's
// centre also lands on a child. Locked is disabled by its own flag, Frozen/Inside by the
// CanvasGroup on its parent.
const std::string kButtons = CanvasScene(R"(
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", "color": [0.2, 0.6, 1, 1]},
      {"type": "Button", "onClick": [{"target": "Counter", "call": "ClickCounter.Click"}]}],
     "children": [
       {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]},
    {"name": "Other", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [200, 200]}, {"type": "Image"}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "Button", "interactable": false, "onClick": [{"target": "Counter", "call": "ClickCounter.Click"}]}]},
    {"name": "Frozen", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [
      {"name": "Inside", "components": [
        {"type": "RectTransform", "anchoredPosition": [-350, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Counter", "call": "ClickCounter.Click"}]}]}]})",
                                         R"({"name": "Counter", "components": [{"type": "ClickCounter"}]})");

// Loads the shared scene anew for each test, so counts start from zero. The accessors look their
// component up on every call and keep no pointer between frames.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(kButtons);
  }
  int clicks() { return Get<ClickCounter>("Counter")->clicks; }
  engine::Button* play() { return Get<engine::Button>("Canvas/Play"); }
};

TEST_F(ButtonTest, PressAndReleaseOverItClicksOnce) {
  const Vec2 p = Centre("Canvas/Play");
  Touch(TouchAction::Down, p);
  EXPECT_TRUE(play()->isPressed());
  EXPECT_EQ(clicks(), 0) << "a press alone is not a click";
  Touch(TouchAction::Up, p);
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(play()->isPressed());
  // Further frames without input must not repeat the click.
  Frames(3);
  EXPECT_EQ(clicks(), 1);
}

// One touch from press to release. Each point is given as an object path and lands on that
// object's centre; `clicks` is the expected count.
struct Gesture {
  const char* name;
  const char* down;
  const char* moveTo;  // null: no move
  const char* up;
  int clicks;
};

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

// Takes its scene from ButtonTest and its gesture from the parameter list below.
class Gestures : public ButtonTest, public testing::WithParamInterface<Gesture> {};

TEST_P(Gestures, ClickOnlyWhenReleasedOverThePressedButton) {
  const Gesture& g = GetParam();
  Touch(TouchAction::Down, Centre(g.down));
  if (g.moveTo) Touch(TouchAction::Move, Centre(g.moveTo));
  Touch(TouchAction::Up, Centre(g.up));
  Frames(1);
  EXPECT_EQ(clicks(), g.clicks);
}

// Sliding off and back still clicks, so leaving the button doesn't cancel the press; what counts
// is that press and release are over the same button. Starting on Other and releasing on Play
// gives nothing, as Play was never pressed.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Gestures,
    testing::Values(Gesture{"released_elsewhere", "Canvas/Play", nullptr, "Canvas/Other", 0},
                    Gesture{"pressed_elsewhere", "Canvas/Other", nullptr, "Canvas/Play", 0},
                    Gesture{"slid_off_and_back", "Canvas/Play", "Canvas/Other", "Canvas/Play", 1},
                    Gesture{"through_a_child_image", "Canvas/Play/Icon", nullptr, "Canvas/Play/Icon", 1},
                    Gesture{"not_interactable", "Canvas/Locked", nullptr, "Canvas/Locked", 0},
                    Gesture{"group_not_interactable", "Canvas/Frozen/Inside", nullptr, "Canvas/Frozen/Inside", 0}));

TEST_F(ButtonTest, ButtonHiddenWhileHeldDoesNotClick) {
  const Vec2 p = Centre("Canvas/Play");
  Touch(TouchAction::Down, p);
  // The button is active again and under the finger by the time of the release, so the count stays
  // 0 only if hiding it made it forget the press.
  Find("Canvas/Play")->SetActive(false);
  Find("Canvas/Play")->SetActive(true);
  Touch(TouchAction::Up, p);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonTest, ScriptTapsReachButtonsThroughTheHook) {
  engine::ScriptPlayer script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"at": 0, "tap": "Canvas/Play"})", "tap.jsonl", error)) << error;
  // Script time is in seconds at 60 frames a second: 0, 1/60, 2/60. Each step feeds the script
  // before running the frame. A count of 1 after three frames shows the tap was neither lost nor
  // repeated.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(script.Feed(frame / 60.0, error)) << error;
    Frames(1);
  }
  EXPECT_EQ(clicks(), 1);
}

// The quad drawn for the Play button's own image: its colour and its width in pixels.
struct Look {
  engine::Color colour;
  float width;
};

// Draws one frame and finds Play's quad by colour, since the recorded calls don't name the object
// they came from.
Look PlayLook(RecordingRenderer& r) {
  r.BeginFrame({});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  for (const auto& call : r.calls)
    for (size_t i = 0; i + 3 < call.vertices.size(); i += 4) {
      // Vertices come in fours, one group per quad. The second vertex lies across from the first,
      // so their x difference is the width.
      const engine::RenderVertex& v = call.vertices[i];
      // Compares the ratio of red to green, 0.2 to 0.6, because a tint scales both alike: held,
      // 0.156 and 0.468 still match. White quads fail the ratio, and the test on blue keeps black
      // ones out.
      if (std::fabs(v.color.r - 0.2f * v.color.g / 0.6f) < 1e-3f && v.color.b > 0)  // the blue of Play
        return {v.color, call.vertices[i + 1].position.x - v.position.x};
    }
  ADD_FAILURE() << "the Play image was not drawn";
  return {};
}

TEST_F(ButtonTest, HeldButtonIsDarkerAndSlightlySmaller) {
  RecordingRenderer r({1080, 1920});
  const Look normal = PlayLook(r);
  EXPECT_FLOAT_EQ(normal.width, 400);
  EXPECT_FLOAT_EQ(normal.colour.b, 1);

  Touch(TouchAction::Down, Centre("Canvas/Play"));
  const Look held = PlayLook(r);
  // The held button shrinks to 95 percent, 380 pixels, and its blue drops from 1 to 0.78.
  EXPECT_NEAR(held.width, 400 * 0.95f, 1e-3);
  EXPECT_NEAR(held.colour.b, 0.78f, 1e-3);

  // Slid off it: it looks released though still held.
  Touch(TouchAction::Move, Centre("Canvas/Other"));
  // No release has been sent, so the normal width comes from the finger's position alone.
  EXPECT_FLOAT_EQ(PlayLook(r).width, 400);
}

TEST_F(ButtonTest, PressedSpriteReplacesTheTintWhenGiven) {
  // The two sprites differ in width, so the width of the drawn texture tells which one was used.
  WriteSprite("art/up.png", 40, 20, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
  WriteSprite("art/down.png", 44, 22, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
  auto* image = Get<engine::Image>("Canvas/Play");
  image->sprite = {"art/up.png"};
  // White replaces the scene's blue, so a tint would be the only thing that could bring red below
  // 1.
  image->color = engine::Color::White();
  play()->pressedSprite = {"art/down.png"};
  RecordingRenderer r({1080, 1920});
  // Returns the width of the first textured call, or 0 if there is none. The other images in the
  // scene have no sprite, so that call is Play's. It measures the texture, not the quad, whose
  // size comes from the RectTransform.
  auto drawnWidth = [&] {
    r.BeginFrame({});
    engine::DrawCanvases(r, {0, 0, 1080, 1920});
    for (const auto& call : r.calls)
      if (call.texture) return call.texture->width;
    return 0;
  };
  EXPECT_EQ(drawnWidth(), 40);
  Touch(TouchAction::Down, Centre("Canvas/Play"));
  EXPECT_EQ(drawnWidth(), 44);
  // These are the calls of the last drawnWidth(), made while the button was held.
  for (const auto& call : r.calls) {
    if (!call.texture) continue;
    for (const engine::RenderVertex& v : call.vertices) EXPECT_FLOAT_EQ(v.color.r, 1) << "no tint on top of the sprite";
  }
}

TEST_F(ButtonTest, ButtonsThatCannotBePressedLookDisabled) {
  RecordingRenderer r({1080, 1920});
  r.BeginFrame({});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  int dimmed = 0;
  // A disabled white image is drawn with colour 0.78 and alpha 0.5. Counting corners over the
  // whole scene also shows that Play, Icon and Other are not dimmed.
  for (const auto& call : r.calls)
    for (const engine::RenderVertex& v : call.vertices)
      if (std::fabs(v.color.a - 0.5f) < 1e-4f && std::fabs(v.color.r - 0.78f) < 1e-4f) ++dimmed;
  EXPECT_EQ(dimmed, 8) << "Locked and Frozen/Inside, four corners each";
}

// ---- tap targets -----------------------------------------------------------------------------------

struct TapCase {
  // `error` is compared as a whole string, so rewording a message in the engine means changing it
  // here too.
  const char* path;
  const char* error;  // null: tappable
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.path; }

class TapTargets : public UiTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapTargets, ResolveActiveUiObjectsOrSayWhyNot) {
  // Shut/Ok is active itself but sits under an inactive parent. Of the two Twins the first is
  // inactive, so the lookup has to go on to the second. World is a root outside the canvas.
  Load(CanvasScene(R"(
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}], "children": [
        {"name": "Ok", "components": [{"type": "RectTransform", "anchoredPosition": [100, -100], "sizeDelta": [100, 50]}]}]},
      {"name": "Shut", "active": false, "children": [{"name": "Ok", "components": [{"type": "RectTransform"}]}]},
      {"name": "Twin", "active": false},
      {"name": "Twin", "components": [{"type": "RectTransform", "anchoredPosition": [0, 500]}]})",
                   R"({"name": "World", "children": [{"name": "Thing"}]})"));
  const TapCase& c = GetParam();
  std::string error;
  // Calls the hook directly, without a script. It returns a point, or nothing and the reason in
  // `error`.
  std::optional<Vec2> p = engine::GetScriptHooks().tapPoint(c.path, error);
  if (!c.error) {
    EXPECT_TRUE(p) << error;
  } else {
    EXPECT_FALSE(p);
    EXPECT_EQ(error, c.error);
  }
}

// A missing root and a missing last name give the same message. An object that exists gets a more
// precise one: inactive, or not on an active canvas.
INSTANTIATE_TEST_SUITE_P(Paths, TapTargets,
                         testing::Values(TapCase{"Canvas/Panel/Ok", nullptr}, TapCase{"Canvas/Twin", nullptr},
                                         TapCase{"Canvas/Panel/Cancel", "no object has that path"},
                                         TapCase{"Menu/Panel/Ok", "no object has that path"},
                                         TapCase{"Canvas/Shut/Ok", "it is inactive"},
                                         TapCase{"World/Thing", "it is not on an active canvas"}));

TEST_F(UiTest, TapPointIsTheWindowPixelCentre) {
  // Half the 1080 canvas units in width, so one unit is half a pixel. The 200 by 100 rectangle in
  // the bottom right corner becomes 100 by 50 pixels, spanning x 440 to 540 and y 0 to 50 with y
  // up, which puts its centre at (490, 25).
  engine.input().screenSize = {540, 1080};
  Load(CanvasScene(R"({"name": "Ok", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 100]}]})"));
  EXPECT_EQ(Centre("Canvas/Ok"), (Vec2{490, 25}));
}

}  // namespace
}  // namespace uitest
