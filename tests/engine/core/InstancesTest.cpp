/*
 * Checks that a component's fields can be read at run time by type name and field name, with the
 * value coming back as an optional variant.
 */
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "tests/engine/core/CoreFixtures.h"

using coretest::EngineTest;
using coretest::Probe;

namespace {

TEST_F(EngineTest, AFieldOfAHeldComponentReadsThroughTheRegistry) {
  engine::Log::ResetWarnOnce();
  auto* probe = engine.CreateGameObject("A")->AddComponent<Probe>();
  probe->count = 4;
  probe->label = "left";

  auto count = engine::Instances::GetFieldOn(probe, "Probe", "count");
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(std::get<int32_t>(*count), 4);
  EXPECT_EQ(std::get<std::string>(*engine::Instances::GetFieldOn(probe, "Probe", "label")), "left");

  // A failed read is an empty optional, not a default value, so callers must test it before
  // std::get; an unknown name, a list field and a null component end alike.
  EXPECT_FALSE(engine::Instances::GetFieldOn(probe, "Probe", "missing").has_value());
  EXPECT_FALSE(engine::Instances::GetFieldOn(probe, "Probe", "list").has_value()) << "lists have no single value";
  EXPECT_FALSE(engine::Instances::GetFieldOn(nullptr, "Probe", "count").has_value()) << "an absent partner";
}

}  // namespace
