// Every shipped level laid out for every screen shape the game fills (9:20 to 3:4): the backdrop
// covers each view to its edges, and what the level is played with stays inside the narrowest.
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/storage/PrefStore.h"
#include "game/level/CameraControl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using engine::Bounds2D;
using engine::Vec2;

namespace {

struct Shape {
  const char* name;
  float aspect;
};
const Shape kShapes[] = {{"9:20", 9.0f / 20}, {"9:19.5", 9.0f / 19.5f}, {"9:16", 9.0f / 16}, {"3:4", 3.0f / 4}};

// The rig rests at the origin when a level starts; the view is the camera's size for the shape.
Bounds2D View(float aspect) {
  float h = game::CameraShake::SizeForAspect(aspect);
  return {{-h * aspect, -h}, {h * aspect, h}};
}

Bounds2D Narrowest() {
  Bounds2D b{{-1e9f, -1e9f}, {1e9f, 1e9f}};
  for (const Shape& s : kShapes) {
    Bounds2D v = View(s.aspect);
    b = {{std::max(b.min.x, v.min.x), std::max(b.min.y, v.min.y)}, {std::min(b.max.x, v.max.x), std::min(b.max.y, v.max.y)}};
  }
  return b;
}

Bounds2D Widest() {
  Bounds2D b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const Shape& s : kShapes) {
    Bounds2D v = View(s.aspect);
    b = {{std::min(b.min.x, v.min.x), std::min(b.min.y, v.min.y)}, {std::max(b.max.x, v.max.x), std::max(b.max.y, v.max.y)}};
  }
  return b;
}

std::string Text(const Bounds2D& b) {
  std::ostringstream o;
  o.precision(3);
  o << "x " << b.min.x << ".." << b.max.x << ", y " << b.min.y << ".." << b.max.y;
  return o.str();
}

// The thief's rigs are the game's own: their arm, hand and rope lie where the thief stands.
bool InRig(engine::GameObject* g) {
  for (engine::GameObject* o = g; o; o = o->transform().parent())
    if (o->name == "Thief Rig") return true;
  return false;
}

// The kit's sorting orders of dangers and of loot (and the blocks and water drawn with it).
constexpr int kDangerOrder = 4;
constexpr int kLootOrder = 6;

const std::set<std::string> kGameplayLayers = {"Default", "Water", "Obstacle", "Target", "Block", "Draggable", "Stamp"};

// A side of a piece is fine inside the narrowest view, or beyond the widest (it runs off every
// screen). In between it ends on some screens and is cut on others: a wall whose end shows in a
// wide view's side strip can be reached round there and nowhere else.
std::string SideProblems(const Bounds2D& b, const Bounds2D& safe, const Bounds2D& wide) {
  std::string out;
  // Off every screen: never seen and never reached (a beam's emitter far out to the side).
  if (b.max.x < wide.min.x || b.min.x > wide.max.x || b.max.y < wide.min.y || b.min.y > wide.max.y) return out;
  const float eps = 0.005f;
  auto side = [&](const char* name, float edge, float safeEdge, float wideEdge, bool low) {
    bool inside = low ? edge >= safeEdge - eps : edge <= safeEdge + eps;
    bool beyond = low ? edge <= wideEdge + eps : edge >= wideEdge - eps;
    if (!inside && !beyond) out += std::string(out.empty() ? "" : ", ") + name + " edge " + std::to_string(edge);
  };
  side("left", b.min.x, safe.min.x, wide.min.x, true);
  side("right", b.max.x, safe.max.x, wide.max.x, false);
  side("bottom", b.min.y, safe.min.y, wide.min.y, true);
  side("top", b.max.y, safe.max.y, wide.max.y, false);
  if (b.max.x < safe.min.x || b.min.x > safe.max.x || b.max.y < safe.min.y || b.min.y > safe.max.y)
    out += std::string(out.empty() ? "" : ", ") + "outside the narrowest view";
  return out;
}

// What is wrong with one level file (relative to the assets folder), one line per fault.
std::vector<std::string> LayoutProblems(const std::string& assetsDir, const std::string& rel) {
  std::vector<std::string> out;
  std::unique_ptr<engine::PrefStore> store = engine::MakeMemoryPrefStore();
  engine::SetPrefs(store.get());
  engine::Instances::Clear();
  {
    engine::Engine e;
    e.assetsDir = assetsDir;
    e.SetBuildScenes({rel});
    std::string error;
    if (!e.LoadScene(0, &error)) {
      out.push_back("does not load: " + error);
    } else {
      engine::SoftwareRenderer r(4, 4);
      const Bounds2D safe = Narrowest(), wide = Widest();

      // Backdrop: every point of every view's border lies on a backdrop sprite.
      std::vector<Bounds2D> backdrops;
      for (auto* s : e.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (s->sortingLayerName() != "Background") continue;
        const engine::Transform& t = s->transform();
        Vec2 size = s->LocalSize(r.textures());
        Vec2 scale = s->gameObject()->transform().lossyScale().xy();
        Vec2 half{std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2};
        Vec2 c = t.position().xy();
        backdrops.push_back({c - half, c + half});
      }
      for (const Shape& shape : kShapes) {
        Bounds2D v = View(shape.aspect);
        int gaps = 0;
        Vec2 first;
        const int n = 60;
        for (int i = 0; i <= n; ++i) {
          float f = static_cast<float>(i) / n;
          for (Vec2 p : {Vec2{v.min.x + f * (v.max.x - v.min.x), v.min.y}, Vec2{v.min.x + f * (v.max.x - v.min.x), v.max.y},
                         Vec2{v.min.x, v.min.y + f * (v.max.y - v.min.y)}, Vec2{v.max.x, v.min.y + f * (v.max.y - v.min.y)}}) {
            bool covered = std::any_of(backdrops.begin(), backdrops.end(), [&](const Bounds2D& b) {
              return p.x >= b.min.x - 1e-3f && p.x <= b.max.x + 1e-3f && p.y >= b.min.y - 1e-3f && p.y <= b.max.y + 1e-3f;
            });
            if (!covered && gaps++ == 0) first = p;
          }
        }
        if (gaps)
          out.push_back(std::string("at ") + shape.name + " the view's edge shows no backdrop, first at (" +
                        std::to_string(first.x) + ", " + std::to_string(first.y) + ")");
      }

      // Pieces of the level's own layers.
      for (auto* c : e.FindObjectsOfType<engine::Collider2D>()) {
        engine::GameObject* g = c->gameObject();
        if (InRig(g) || !c->enabled() || !g->activeInHierarchy()) continue;
        if (!kGameplayLayers.count(engine::LayerMask::LayerToName(g->layer))) continue;
        std::string why = SideProblems(c->bounds(), safe, wide);
        if (!why.empty()) out.push_back(g->Path() + " (" + Text(c->bounds()) + "): " + why);
      }

      // Dangers and loot as drawn: an emitter or a crown has no collider of its own, and one cut
      // off by a narrow screen is as bad as a hidden trap.
      for (auto* s : e.FindObjectsOfType<engine::SpriteRenderer>()) {
        engine::GameObject* g = s->gameObject();
        if (InRig(g) || s->sortingLayerName() == "Background" || (s->sortingOrder != kDangerOrder && s->sortingOrder != kLootOrder))
          continue;
        Vec2 half = s->LocalSize(r.textures()) * 0.5f;
        if (half.x <= 0) continue;
        const engine::Affine2 m = g->transform().LocalToWorld();
        Bounds2D b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}}) {
          Vec2 p = m.Apply(corner);
          b = {{std::min(b.min.x, p.x), std::min(b.min.y, p.y)}, {std::max(b.max.x, p.x), std::max(b.max.y, p.y)}};
        }
        std::string why = SideProblems(b, safe, wide);
        if (!why.empty()) out.push_back(g->Path() + " as drawn (" + Text(b) + "): " + why);
      }

      // The thief, as drawn.
      for (auto* anim : e.FindObjectsOfType<engine::SkeletonAnimation>()) {
        if (!InRig(anim->gameObject()) || !anim->skeleton()) continue;
        anim->skeleton()->UpdateWorldTransform();
        std::vector<engine::SkeletonBatch> batches;
        engine::BuildSkeletonGeometry(*anim->skeleton(), [](Vec2 p) { return p; }, batches);
        Bounds2D b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const auto& batch : batches)
          for (const auto& vtx : batch.vertices)
            b = {{std::min(b.min.x, vtx.position.x), std::min(b.min.y, vtx.position.y)},
                 {std::max(b.max.x, vtx.position.x), std::max(b.max.y, vtx.position.y)}};
        if (batches.empty()) continue;
        if (b.min.x < safe.min.x || b.max.x > safe.max.x || b.min.y < safe.min.y || b.max.y > safe.max.y)
          out.push_back("the thief (" + Text(b) + ") is not inside the narrowest view (" + Text(safe) + ")");
      }
    }
  }
  engine::Instances::Clear();
  engine::SetPrefs(nullptr);
  return out;
}

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  static const std::regex name(R"(Level [1-9][0-9]*\.json)");
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(testsupport::AssetsDir()) / "levels", ec))
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name))
      out.push_back(entry.path().lexically_relative(testsupport::AssetsDir()).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ScreenShape, TheViewsAreTheCameraFits) {
  EXPECT_NEAR(Narrowest().max.x, 2.8125f, 1e-4f);
  EXPECT_NEAR(Narrowest().max.y, 5.0f, 1e-4f);
  EXPECT_NEAR(Widest().max.x, 4.5f, 1e-4f);
  EXPECT_NEAR(Widest().max.y, 6.4f, 1e-4f);
}

TEST(ScreenShape, APieceEndsInsideTheSmallestViewOrBeyondTheLargest) {
  struct Case {
    Bounds2D piece;
    const char* expected;  // empty: fine
  };
  const Case cases[] = {
      {{{-1, -1}, {1, 1}}, ""},
      {{{-4.9f, 0}, {0.6f, 0.5f}}, ""},                   // a ledge running off every screen's side
      {{{-3.3f, 0}, {-0.5f, 0.5f}}, "left edge"},         // its end shows only on wide screens
      {{{0.3f, -3.2f}, {2.9f, 0.3f}}, "right edge"},      // cut on 9:16, whole on 3:4
      {{{-1, -5.2f}, {-0.8f, 1.7f}}, "bottom edge"},      // a pillar through the floor
      {{{3.0f, 1}, {3.4f, 1.5f}}, "outside the narrowest view"},
      {{{5.0f, 1}, {5.4f, 1.5f}}, ""},                    // off every screen
  };
  for (const Case& c : cases) {
    std::string got = SideProblems(c.piece, Narrowest(), Widest());
    if (*c.expected == 0) EXPECT_EQ(got, "") << Text(c.piece);
    else EXPECT_NE(got.find(c.expected), std::string::npos) << Text(c.piece) << ": " << got;
  }
}

TEST(ScreenShape, EveryShippedLevelFitsEveryScreen) {
  std::vector<std::string> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 30u);
  std::string all;
  for (const std::string& rel : levels)
    for (const std::string& p : LayoutProblems(testsupport::AssetsDir(), rel)) all += "  " + rel + ": " + p + "\n";
  EXPECT_EQ(all, "");
}

}  // namespace
