/*
 * Presses a simulated finger on trigger boxes and reads from the journal which object was told of
 * the down and the up. SetUp replaces the global pointer hooks with a fixed scale, Touch converts
 * world to screen units by the inverse of it, and the base class puts the old hooks back
 * afterwards.
 */
#include "tests/engine/physics/PhysicsFixtures.h"

#include "engine/core/SceneLoader.h"

using engine::TouchAction;
using engine::Vec2;
using phystest::MomentsOf;

namespace {

class Pointer : public phystest::PhysicsTest {
 protected:
  void SetUp() override {
    // Must run first: it saves the hooks that the next lines replace.
    PhysicsTest::SetUp();
    // One world unit is 100 screen pixels, origin shared.
    engine::GetPointerHooks().screenToWorld = [](Vec2 s) -> std::optional<Vec2> { return s / 100.0f; };
    engine::GetPointerHooks().overUI = nullptr;
  }
  engine::GameObject* Piece(const char* name, Vec2 at, Vec2 size, engine::GameObject* parent = nullptr) {
    engine::GameObject* g = Make(name, at, parent);
    Box(g, size, true);
    Add<phystest::ContactLog>(g);
    return g;
  }
  void Touch(TouchAction a, Vec2 world) {
    engine.input().Queue(0, a, world * 100.0f);
    // At 1/60 s a frame is shorter than the 0.02 s step, so presses cannot rely on a physics step
    // having run.
    engine.Frame(1.0 / 60.0);
  }
};

TEST_F(Pointer, DownGoesToTheLatestObjectUnderTheFingerAndUpToTheSameOne) {
  Piece("Board", {0, 0}, {4, 4});
  engine::GameObject* card = Piece("Card", {0, 0}, {1, 1});
  Piece("Sticker", {0.2f, 0}, {0.5f, 0.5f}, card);
  Piece("Elsewhere", {5, 0}, {1, 1});

  Touch(TouchAction::Down, {0.2f, 0});
  Touch(TouchAction::Move, {5, 0});
  Touch(TouchAction::Up, {5, 0});
  EXPECT_EQ(phystest::Journal().size(), 2u);
  EXPECT_EQ(phystest::Count("Sticker: PointerDown"), 1) << "a child comes after its parent";
  EXPECT_EQ(phystest::Count("Sticker: PointerUp"), 1) << "the up follows the down, wherever the finger lifts";
  EXPECT_TRUE(MomentsOf("Board").empty());
  EXPECT_TRUE(MomentsOf("Card").empty());
  EXPECT_TRUE(MomentsOf("Elsewhere").empty());

  // Inside the board, which reaches to 2, but outside the card, which ends at 0.5, so the board
  // gets both moments.
  Touch(TouchAction::Down, {1.5f, 1.5f});
  Touch(TouchAction::Up, {1.5f, 1.5f});
  EXPECT_EQ(MomentsOf("Board").size(), 2u);
}

TEST_F(Pointer, NothingIsPressedOverTheUiOrWithoutACamera) {
  Piece("Card", {0, 0}, {1, 1});
  engine::GetPointerHooks().overUI = [](Vec2) { return true; };
  Touch(TouchAction::Down, {0, 0});
  Touch(TouchAction::Up, {0, 0});
  engine::GetPointerHooks().overUI = nullptr;
  // Without this hook a screen point has no world position, as when no camera exists.
  engine::GetPointerHooks().screenToWorld = nullptr;
  Touch(TouchAction::Down, {0, 0});
  Touch(TouchAction::Up, {0, 0});
  EXPECT_TRUE(phystest::Journal().empty());
}

TEST_F(Pointer, IgnoreRaycastObjectsAndDisabledComponentsAreNotPressed) {
  engine::GameObject* shy = Piece("Shy", {0, 0}, {1, 1});
  shy->layer = engine::Layers::NameToLayer("Ignore Raycast");
  engine::GameObject* off = Piece("Off", {3, 0}, {1, 1});
  off->GetComponent<phystest::ContactLog>()->SetEnabled(false);
  Touch(TouchAction::Down, {0, 0});
  Touch(TouchAction::Up, {0, 0});
  Touch(TouchAction::Down, {3, 0});
  Touch(TouchAction::Up, {3, 0});
  EXPECT_TRUE(phystest::Journal().empty());
}

}  // namespace
