/*
 * Checks how Singleton<T> hands the one place per component type to a claimant. One test sets two
 * components against each other under three policies; the other destroys the holder and watches
 * the place fall empty, warn once and be taken again. The place is reached through static calls
 * and so outlives an engine: each new engine's first claim succeeds only because the previous
 * engine's holder no longer counts.
 */
#include "game/common/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/storage/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

// The warning text expected below carries this class's name, so renaming it means changing that
// string too.
class Keeper : public engine::Component {
  FILCH_COMPONENT(Keeper, engine::Component)
};
void Keeper::Reflect(engine::TypeBuilder<Keeper>&) {}
FILCH_REGISTER(Keeper)

using game::SecondInstance;
using game::Singleton;

TEST(Singleton, EachSecondInstancePolicyDecidesWhoHoldsThePlace) {
  struct Case {
    SecondInstance policy;
    bool newcomerTakesIt;
    bool newcomerDestroyed;
  };
  const Case cases[] = {
      {SecondInstance::KeepFirst, false, false},
      {SecondInstance::DestroyNewcomer, false, true},
      {SecondInstance::LastWins, true, false},
  };
  for (const Case& c : cases) {
    engine::Engine e;
    auto* first = e.CreateGameObject("First")->AddComponent<Keeper>();
    auto* second = e.CreateGameObject("Second")->AddComponent<Keeper>();
    ASSERT_TRUE(Singleton<Keeper>::Claim(first, c.policy));
    EXPECT_TRUE(Singleton<Keeper>::Claim(first, c.policy)) << "claiming again keeps it";
    EXPECT_EQ(Singleton<Keeper>::Claim(second, c.policy), c.newcomerTakesIt);
    EXPECT_EQ(Singleton<Keeper>::Get(), c.newcomerTakesIt ? second : first);
    EXPECT_EQ(second->gameObject()->IsMarkedForDestruction(), c.newcomerDestroyed);
    EXPECT_FALSE(first->gameObject()->IsMarkedForDestruction());
  }
}

TEST(Singleton, ADestroyedInstanceIsAbsentWithOneWarningAndTheNextOneTakesThePlace) {
  // Forgets once-only warnings already given, so the count below does not depend on which tests
  // ran earlier.
  engine::Log::ResetWarnOnce();
  storagetest::TraceCapture trace;
  engine::Engine e;
  auto* first = e.CreateGameObject("First")->AddComponent<Keeper>();
  ASSERT_TRUE(Singleton<Keeper>::Claim(first, SecondInstance::KeepFirst));

  e.Destroy(first->gameObject());
  EXPECT_EQ(Singleton<Keeper>::Live(), nullptr) << "marked for destruction counts as absent";
  EXPECT_EQ(Singleton<Keeper>::Get(), nullptr);
  e.Frame(1.0 / 60);
  EXPECT_EQ(Singleton<Keeper>::Get(), nullptr);

  int warnings = 0;
  for (const auto& line : trace.Lines("log"))
    warnings += line["msg"] == "Keeper is absent: calls to it do nothing";
  EXPECT_EQ(warnings, 1) << "one warning, however often it is asked for";

  auto* next = e.CreateGameObject("Next")->AddComponent<Keeper>();
  // KeepFirst refuses a newcomer while a holder lives, so success here shows the destroyed one no
  // longer blocks the place.
  EXPECT_TRUE(Singleton<Keeper>::Claim(next, SecondInstance::KeepFirst));
  EXPECT_EQ(Singleton<Keeper>::Get(), next);
}

}  // namespace
