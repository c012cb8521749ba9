/*
 * Lays out a level's dotted hint paths and reveals them one at a time. When it starts, each path
 * turns its corner objects into a run of points, hands them to its line renderer and hides it,
 * while the level's collection gathers the paths found beneath it. A hint request then enables the
 * next renderer in turn and refreshes the game UI. Revealing the last path stores a flag for the
 * current mode and level.
 */
#include "game/level/Hints.h"

#include "engine/core/Engine.h"
#include "engine/storage/PrefStore.h"
#include "game/audio/SoundManager.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/ui/GameUI.h"

#include <cmath>

namespace game {

void Hints::Reflect(engine::TypeBuilder<Hints>& t) {
  t.Field("hints", &Hints::hints).Field("hintCount", &Hints::hintCount).Method("ShowHints", &Hints::ShowHints);
}
FILCH_REGISTER(Hints)

void Hints::Start() {
  hints.clear();
  for (HintSetUp* h : gameObject()->GetComponentsInChildren<HintSetUp>()) hints.emplace_back(h);
}

// hintCount is the index of the next path, so an empty list or a call after the last path does
// nothing. A path whose handle is dead still uses up its turn.
void Hints::ShowHints() {
  if (hintCount >= static_cast<int32_t>(hints.size())) return;
  if (HintSetUp* h = hints[static_cast<size_t>(hintCount)].Get()) h->ShowHint();
  if (hintCount == static_cast<int32_t>(hints.size()) - 1) {
    if (GameController* gc = GameController::Instance())
      Pref::Set(PrefKeys::LevelHint(gc->currentMode, gc->currentLevel), 1);
  }
  ++hintCount;
}

void HintSetUp::Reflect(engine::TypeBuilder<HintSetUp>& t) {
  t.Field("point", &HintSetUp::point).Field("line", &HintSetUp::line).Method("ShowHint", &HintSetUp::ShowHint);
}
FILCH_REGISTER(HintSetUp)

std::vector<engine::Vec3> HintSetUp::DotPositions(const std::vector<engine::Vec3>& corners, float spacing) {
  std::vector<engine::Vec3> dots;
  if (corners.size() < 2) return dots;
  // Distance covered since the last dot. With spacing 0.4, a leg of 1.0 gets dots at 0.4 and 0.8
  // and carries 0.2, so the next leg's first dot lies 0.2 past the corner.
  float carried = 0;
  engine::Vec3 lastDir;
  for (size_t i = 1; i < corners.size(); ++i) {
    engine::Vec3 a = corners[i - 1], b = corners[i];
    float length = engine::Vec3::Distance(a, b);
    engine::Vec3 dir = length > 0 ? (b - a) / length : engine::Vec3{};
    if (length > 0) lastDir = dir;
    // The epsilon keeps a dot that falls right on a corner when rounding leaves a quotient such as
    // 1.2 / 0.4 just under 3.
    int k = static_cast<int>(std::floor((carried + length) / spacing + 1e-5f));
    for (int j = 1; j <= k; ++j) dots.push_back(a + dir * (spacing * static_cast<float>(j) - carried));
    carried = carried + length - spacing * static_cast<float>(k);
    if (std::fabs(carried) < 1e-5f) carried = 0;
  }
  if (carried != 0) dots.push_back(corners.back() + lastDir * carried);
  return dots;
}

void HintSetUp::Start() {
  std::vector<engine::Vec3> corners;
  for (const auto& p : point)
    if (engine::GameObject* g = p.Get()) corners.push_back(g->transform().position());
  dots_ = DotPositions(corners);
  if (engine::LineRenderer* l = line.Get()) {
    l->SetPositionCount(static_cast<int32_t>(dots_.size()));
    for (size_t i = 0; i < dots_.size(); ++i) l->SetPosition(static_cast<int32_t>(i), dots_[i]);
    l->SetEnabled(false);  // hidden until the hint is asked for
  }
}

void HintSetUp::ShowHint() {
  if (engine::LineRenderer* l = line.Get()) l->SetEnabled(true);
  if (GameUI* ui = GameUI::Instance()) ui->UpdateHint();
}

}  // namespace game
