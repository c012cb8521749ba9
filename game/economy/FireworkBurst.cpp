/*
 * Plays a row of spark bursts out of a pool that grows on demand. Play() restarts a coroutine that
 * gives each burst its own slice of the pool, and Burst() places, colours and launches those
 * sparks. Tweens move, shrink and fade each spark and then switch it off, which leaves it ready
 * for the next play.
 */
#include "game/economy/FireworkBurst.h"

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void FireworkBurst::Reflect(engine::TypeBuilder<FireworkBurst>& t) {
  t.Field("sparkTemplate", &FireworkBurst::sparkTemplate)
      .Field("count", &FireworkBurst::count)
      .Field("bursts", &FireworkBurst::bursts)
      .Field("interval", &FireworkBurst::interval)
      .Field("radius", &FireworkBurst::radius)
      .Field("lifetime", &FireworkBurst::lifetime)
      .Field("sparkSize", &FireworkBurst::sparkSize)
      .Field("colors", &FireworkBurst::colors)
      .Method("Play", &FireworkBurst::Play);
}
FILCH_REGISTER(FireworkBurst)

void FireworkBurst::Play() {
  // A call while bursts are still running replaces that run, so two coroutines do not launch the
  // same pool slots.
  StopAllCoroutines();
  StartCoroutine(DoPlay());
}

// Grows the pool until slot i exists. Returns null without a template, or when the spark in that
// slot has been destroyed, and Burst() then gives up on its remaining sparks.
engine::GameObject* FireworkBurst::Spark(size_t i) {
  while (sparks_.size() <= i) {
    engine::GameObject* original = sparkTemplate.Get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Engine::Current().Instantiate(original, gameObject());
    copy->SetActive(false);
    sparks_.emplace_back(copy);
  }
  return sparks_[i].Get();
}

engine::Routine FireworkBurst::DoPlay() {
  const int32_t n = std::max(count, 0);
  for (int32_t b = 0; b < std::max(bursts, 0); ++b) {
    engine::Color color = colors.empty() ? engine::Color::White() : colors[static_cast<size_t>(b) % colors.size()];
    // Each burst has its own sparks, so the last one can still fade while the next flies.
    Burst(static_cast<size_t>(b) * static_cast<size_t>(n), color);
    co_await engine::WaitForSecondsRealtime{interval};
  }
}

void FireworkBurst::Burst(size_t first, engine::Color color) {
  engine::Random& random = engine::Random::Global();
  engine::Vec2 half{radius, radius};
  // Without a rectangle the radius stands in for its half size. In one 1000 wide, half.x is 500
  // and the centre lands within 300 of the middle.
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) half = rt->sizeDelta * 0.5f;
  // Away from the edges, so a whole burst stays inside the rectangle's middle.
  const engine::Vec3 centre{random.Range(-half.x, half.x) * 0.6f, random.Range(-half.y, half.y) * 0.6f, 0};
  const int32_t n = std::max(count, 0);
  for (int32_t k = 0; k < n; ++k) {
    engine::GameObject* spark = Spark(first + static_cast<size_t>(k));
    if (!spark) return;
    // A reused spark may still have a fade running, whose completion would switch it off in
    // mid-flight.
    engine::Tween::KillAll(spark);
    // Each spark has its own slice of the circle, and a jitter of at most 0.6 of a slice keeps
    // them in order. With 14 sparks a slice is about 25.7 degrees, so neighbours stay at least
    // about 10.3 degrees apart.
    const float angle = (static_cast<float>(k) + random.Range(0.0f, 0.6f)) * 2 * engine::kPi / static_cast<float>(n);
    const float reach = radius * random.Range(0.7f, 1.0f);
    spark->transform().localPosition = centre;
    spark->transform().localRotation = angle * 180 / engine::kPi;
    spark->transform().localScale = {sparkSize, sparkSize, 1};
    spark->SetActive(true);
    engine::Image* image = spark->GetComponent<engine::Image>();
    if (image) image->color = color;
    const engine::Vec3 to = centre + engine::Vec3{std::cos(angle) * reach, std::sin(angle) * reach, 0};
    engine::Tween::MoveLocal(spark, to, lifetime).SetEase(engine::Ease::OutCubic).SetRealTime();
    engine::Tween::Scale(spark, {sparkSize * 0.3f, sparkSize * 0.3f, 1}, lifetime).SetEase(engine::Ease::InQuad).SetRealTime();
    engine::Handle<engine::GameObject> held(spark);
    engine::Tween::Float(1, 0, lifetime, [held, color](float a) {
          if (engine::GameObject* s = held.Get())
            if (auto* img = s->GetComponent<engine::Image>()) img->color = {color.r, color.g, color.b, color.a * a};
        }, spark)
        .SetEase(engine::Ease::InQuad)
        .SetRealTime()
        .OnComplete([held] {
          if (engine::GameObject* s = held.Get()) s->SetActive(false);
        });
  }
}

}  // namespace game
