/*
 * Plays the icon burst as coroutines that wait in real time, so it also runs while the game is
 * frozen. SetUp checks the request and starts DoGenerate2, which waits out the delay, finds both
 * end points, pops the pieces out one by one through DoPopup2 and then starts a DoPopup3 flight
 * for each. Pieces come from a pool held in two lists that share an index: listCoinTransform holds
 * the object, listImg its picture. isActive covers the generating part and drops overlapping
 * requests; it falls before the last pieces land, so a new burst may cut those flights short.
 */
#include "game/economy/RewardEffect.h"

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/MyDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

void RewardEffect::Reflect(engine::TypeBuilder<RewardEffect>& t) {
  t.Field("holderCoin", &RewardEffect::holderCoin)
      .Field("coinTemplate", &RewardEffect::coinTemplate)
      .Field("targets", &RewardEffect::targets)
      .Field("sprites", &RewardEffect::sprites)
      .Field("spread", &RewardEffect::spread)
      .Field("dip", &RewardEffect::dip)
      .Field("isActive", &RewardEffect::isActive)
      .Method("Clean", &RewardEffect::Clean);
}
FILCH_REGISTER(RewardEffect)

engine::Vec3 RewardEffect::CalculatePoint(float t, engine::Vec3 a, engine::Vec3 b, engine::Vec3 o) {
  // The three weights add up to 1: t = 0 gives a, t = 1 gives o, and t = 0.5 mixes them 0.25, 0.5
  // and 0.25.
  const float u = 1 - t;
  const float wa = u * u, wb = 2 * t * u, wo = t * t;
  return {wa * a.x + wb * b.x + wo * o.x, wa * a.y + wb * b.y + wo * o.y, wa * a.z + wb * b.z + wo * o.z};
}

void RewardEffect::OnEnable() {
  if (!Singleton<RewardEffect>::Claim(this, SecondInstance::KeepFirst)) return;
  if (!listCoinTransform.empty()) return;  // the pool is taken once
  engine::GameObject* holder = holderCoin.Get();
  if (!holder) return;
  // The holder's existing children become the first pieces. A child without an Image still gets
  // its entry in listImg, so the two lists stay aligned.
  for (engine::GameObject* child : holder->transform().children()) {
    listCoinTransform.emplace_back(child);
    listImg.emplace_back(child->GetComponent<engine::Image>());
  }
}

void RewardEffect::OnDestroy() { Singleton<RewardEffect>::Release(this); }

// Grows the pool until index i exists: with 5 pieces, Get(7) clones three. Answers null when the
// pool must grow but the holder or template is gone, or when the piece itself was destroyed. i
// must not be negative, because the cast to size_t would make it huge.
engine::GameObject* RewardEffect::Get(int32_t i) {
  engine::GameObject* holder = holderCoin.Get();
  engine::GameObject* original = coinTemplate.Get();
  while (listCoinTransform.size() <= static_cast<size_t>(i)) {
    if (!holder || !original) return nullptr;
    engine::GameObject* piece = engine::Engine::Current().Instantiate(original, holder);
    // A clone stays hidden until DoPopup2 places it, or it would show at the template's position.
    piece->SetActive(false);
    listCoinTransform.emplace_back(piece);
    listImg.emplace_back(piece->GetComponent<engine::Image>());
  }
  return listCoinTransform[static_cast<size_t>(i)].Get();
}

// Stops the routines before resetting the pieces, so no flight moves one afterwards; the tweens
// are killed for the same reason.
void RewardEffect::Clean() {
  StopAllCoroutines();
  for (auto& h : listCoinTransform)
    if (engine::GameObject* piece = h.Get()) {
      engine::Tween::KillAll(piece);
      piece->SetActive(false);
      piece->transform().localScale = {1, 1, 1};
    }
}

void RewardEffect::SetUp(int32_t amount, engine::GameObject* from, bool, int32_t target, float delay, int32_t sprite,
                         bool) {
  if (isActive) return;
  // A misconfigured caller loses its effect, never its reward (the balance changed already).
  if (target < 0 || static_cast<size_t>(target) >= targets.size() || !targets[static_cast<size_t>(target)].Get()) {
    engine::Log::Error("reward effect: no target " + std::to_string(target) + " (" + std::to_string(targets.size()) +
                       " configured); the burst is skipped");
    return;
  }
  if (sprite < 0 || static_cast<size_t>(sprite) >= sprites.size()) {
    engine::Log::Error("reward effect: no sprite " + std::to_string(sprite) + " (" + std::to_string(sprites.size()) +
                       " configured); the burst is skipped");
    return;
  }
  if (!from) {
    engine::Log::Error("reward effect: no source; the burst is skipped");
    return;
  }
  // Set after the checks, since an early return with the flag up would block later bursts.
  isActive = true;
  // Flights of the previous burst may still be running, and the new one reuses the same pieces
  // from index 0.
  Clean();
  // The clamp turns 50 into 20 and a negative amount into 0. The routine gets handles because it
  // outlives this call, and either object may be destroyed during the delay.
  StartCoroutine(DoGenerate2(std::clamp(amount, 0, kMaxPieces), engine::Handle<engine::GameObject>(from),
                             targets[static_cast<size_t>(target)], delay, sprite));
}

// Centre of the object measured from the holder's lower left corner: a centre at (500, 300) with
// the holder's corner at (100, 50) gives (400, 250). Empty when either has no RectTransform or no
// canvas rectangle.
std::optional<engine::Vec3> RewardEffect::PointOf(const engine::GameObject* object) const {
  const engine::GameObject* holder = holderCoin.Get();
  if (!object || !holder) return std::nullopt;
  const auto* rt = object->GetComponent<engine::RectTransform>();
  const auto* holderRt = holder->GetComponent<engine::RectTransform>();
  if (!rt || !holderRt) return std::nullopt;
  std::optional<engine::UiRect> r = rt->GetCanvasRect(), h = holderRt->GetCanvasRect();
  if (!r || !h) return std::nullopt;
  // Pieces are anchored at the holder's lower left corner, so their local position is this.
  const engine::Vec2 p = r->centre() - h->min;
  return engine::Vec3{p.x, p.y, 0};
}

static std::string PointText(engine::Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

engine::Routine RewardEffect::DoGenerate2(int32_t amount, engine::Handle<engine::GameObject> from,
                                          engine::Handle<engine::GameObject> destination, float delay, int32_t sprite) {
  engine::Random& random = engine::Random::Global();
  // The end points are read after the delay, so whatever moved in the meantime is met at its new
  // place.
  co_await engine::WaitForSecondsRealtime{delay};
  const std::optional<engine::Vec3> source = PointOf(from.Get());
  const std::optional<engine::Vec3> end = PointOf(destination.Get());
  if (!source || !end) {
    // The source or target left the screen during the delay: nothing to fly between.
    engine::Log::Warning("reward effect: its source or target is not on screen; the burst is skipped");
    isActive = false;
    co_return;
  }
  MyDebug::Log("COIN: " + PointText(*source) + " " + PointText(*end));
  for (int32_t i = 0; i < amount; ++i) {
    if (!Get(i)) break;
    // The picture is set for each burst, because pooled pieces keep the sprite of the last one.
    if (engine::Image* img = listImg[static_cast<size_t>(i)].Get()) img->sprite = sprites[static_cast<size_t>(sprite)];
    DoPopup2(i, *source);
    co_await engine::WaitForSecondsRealtime{random.Range(0.0f, 0.02f)};
  }
  // Longer than the 0.3 second pop-out, so even the last piece has settled before the flights
  // begin.
  co_await engine::WaitForSecondsRealtime{0.4f};
  // The pool may hold fewer than amount pieces when it could not grow, hence the second bound.
  for (int32_t i = 0; i < amount && static_cast<size_t>(i) < listCoinTransform.size(); ++i) {
    StartCoroutine(DoPopup3(i, destination, *end));
    co_await engine::WaitForSecondsRealtime{random.Range(0.0f, 0.02f)};
  }
  isActive = false;  // the flights may still be under way
}

// Places piece i at the source with no size, then moves it to a random point around it while it
// grows. The square root keeps the scatter even over the area: with a spread of 160, a random
// value of 0.25 gives a radius of 80, so a quarter of the pieces fall in the inner quarter of the
// disc.
void RewardEffect::DoPopup2(int32_t i, engine::Vec3 from) {
  engine::GameObject* piece = listCoinTransform[static_cast<size_t>(i)].Get();
  if (!piece) return;
  engine::Random& random = engine::Random::Global();
  piece->SetActive(true);
  piece->transform().localPosition = from;
  piece->transform().localScale = {0, 0, 0};
  // A uniform point of the disc.
  const float angle = random.Range(0.0f, 2 * engine::kPi), r = std::sqrt(random.Value()) * spread;
  const engine::Vec3 to{from.x + std::cos(angle) * r, from.y + std::sin(angle) * r, from.z};
  engine::Tween::MoveLocal(piece, to, 0.3f).SetRealTime();
  engine::Tween::Scale(piece, {1, 1, 1}, 0.3f).SetRealTime();
}

engine::Routine RewardEffect::DoPopup3(int32_t i, engine::Handle<engine::GameObject> destination,
                                       engine::Vec3 lastSeen) {
  engine::Handle<engine::GameObject> piece = listCoinTransform[static_cast<size_t>(i)];
  engine::Random& random = engine::Random::Global();
  // A pop-out tween still running would write the position against this flight.
  if (engine::GameObject* p = piece.Get()) engine::Tween::KillAll(p);
  else co_return;
  const engine::Vec3 p0 = piece.Get()->transform().localPosition;
  // The control point lies between start and target, with the upper end lowered by dip: from y 200
  // to y 900 with a dip of 90, it falls between 200 and 810.
  const engine::Vec3 c{random.Range(p0.x, lastSeen.x), random.Range(p0.y, lastSeen.y - dip), 0};
  float t = 0;
  // Progress per second, itself growing by 1 each second; t reaches 1 after roughly a quarter of a
  // second.
  float speed = random.Range(3.7f, 4.0f);
  while (t < 1) {
    // A moving target is followed; one that leaves the screen is flown to where it was last.
    if (auto now = PointOf(destination.Get())) lastSeen = *now;
    // Fetched again after each wait, because the piece may be destroyed between frames.
    engine::GameObject* p = piece.Get();
    if (!p) co_return;
    p->transform().localPosition = CalculatePoint(t, p0, c, lastSeen);
    const float dt = engine::Time::unscaledDeltaTime();
    t += dt * speed;
    speed += dt;
    co_await engine::NextFrame{};
  }
  // The loop ends without drawing t = 1, so the piece is put exactly on the target here.
  if (engine::GameObject* p = piece.Get()) p->transform().localPosition = lastSeen;
  while (true) {
    engine::GameObject* p = piece.Get();
    if (!p) co_return;
    if (p->transform().localScale.x <= 0) break;
    // Shrinks per frame, not per second: 1, 0.5, 0, with the floor keeping the scale from going
    // negative.
    const float s = std::max(p->transform().localScale.x - 0.5f, 0.0f);
    p->transform().localScale = {s, s, s};
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* p = piece.Get()) {
    p->SetActive(false);
    p->transform().localScale = {1, 1, 1};
  }
}

}  // namespace game
