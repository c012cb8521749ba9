// The field readers of every kind that goes through the JSON side: enums by name or number, lists
// and records with the pointer inside them, references as a path or null.
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Facing { Up, Down, Left };

// Record type whose members are read through the names given in ReflectRecord. Those strings are
// the JSON keys and also end up in error pointers such as /1/delay, so renaming one changes what
// the tests below must expect.
struct Wave {
  int32_t count = 0;
  float delay = 0;
  static void ReflectRecord(engine::RecordBuilder<Wave>& b) { b.Field("count", &Wave::count).Field("delay", &Wave::delay); }
};

}  // namespace

FILCH_ENUM_NAMES(Facing, "Up", "Down", "Left")

namespace {

// Outcome of one read. The context that collected the errors dies with ReadAs, so they are copied
// here.
template <class T>
struct Read {
  T value{};
  bool ok = false;
  std::vector<std::string> errors;
};

// Runs one field reader on a JSON text. The target is filled with start first, so a test can see
// what a read replaces and what it leaves behind.
template <class T>
Read<T> ReadAs(const char* json, T start = T{}) {
  engine::LoadContext ctx("f.json");
  Read<T> r;
  r.value = start;
  r.ok = engine::FieldTraits<T>::Read(nlohmann::json::parse(json), r.value, ctx);
  r.errors = ctx.errors();
  // Checked on every call: a reader returns false exactly when it has reported an error, so
  // callers may rely on either signal.
  EXPECT_EQ(r.ok, !ctx.HasErrors()) << json;
  return r;
}

TEST(FieldJson, EnumsReadByNameOrIndex) {
  EXPECT_EQ(ReadAs<Facing>(R"("Left")").value, Facing::Left);
  EXPECT_EQ(ReadAs<Facing>("1").value, Facing::Down);
  auto unknown = ReadAs<Facing>(R"("Sideways")", Facing::Up);
  ASSERT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.errors.front(), "f.json: /: unknown enum member \"Sideways\" (known: Up, Down, Left)");
  EXPECT_EQ(unknown.value, Facing::Up) << "a failed read leaves the field alone";
  EXPECT_EQ(ReadAs<Facing>("1.5").errors.front(), "f.json: /: expected enum member name or int, found float");
}

TEST(FieldJson, ListsReadEveryElementAndPointInsideTheList) {
  // The target starts with four elements and ends with three, so the list is replaced as a whole
  // and no old 9 is left at the end.
  auto good = ReadAs<std::vector<int32_t>>("[3, 1, 2]", {9, 9, 9, 9});
  EXPECT_EQ(good.value, (std::vector<int32_t>{3, 1, 2}));

  auto bad = ReadAs<std::vector<int32_t>>(R"([1, "x", 2, true])");
  ASSERT_EQ(bad.errors.size(), 2u) << "every bad element is reported, not just the first";
  EXPECT_EQ(bad.errors[0], "f.json: /1: expected int, found string");
  EXPECT_EQ(bad.errors[1], "f.json: /3: expected int, found bool");
  // A bad element still takes its slot with the default 0, which keeps 2 at index 2, where the
  // file has it.
  EXPECT_EQ(bad.value, (std::vector<int32_t>{1, 0, 2, 0}));

  EXPECT_EQ(ReadAs<std::vector<int32_t>>("{}").errors.front(), "f.json: /: expected list of int, found object");
}

TEST(FieldJson, RecordsReadKnownFieldsAndNameUnknownOnes) {
  // In the second record pause stands before delay in the text, yet the delay error is expected
  // first: errors do not follow the order of the text.
  auto list = ReadAs<std::vector<Wave>>(R"([{"count": 2, "delay": 0.5}, {"count": 3, "pause": 1, "delay": "x"}])");
  ASSERT_EQ(list.value.size(), 2u);
  EXPECT_EQ(list.value[0].count, 2);
  EXPECT_FLOAT_EQ(list.value[0].delay, 0.5f);
  EXPECT_EQ(list.value[1].count, 3) << "members after a bad one are still read";
  ASSERT_EQ(list.errors.size(), 2u);
  EXPECT_EQ(list.errors[0], "f.json: /1/delay: expected float, found string");
  EXPECT_EQ(list.errors[1], "f.json: /1/pause: unknown field \"pause\"");

  EXPECT_EQ(ReadAs<Wave>("[1]").errors.front(), "f.json: /: expected an object, found array");
}

TEST(FieldJson, ReferencesArePathsOrNull) {
  // Calls the reader directly because ReadAs keeps only the errors, while this test needs the
  // pending references in the context.
  engine::LoadContext ctx("f.json");
  engine::Handle<engine::GameObject> ref;
  ASSERT_TRUE(engine::FieldTraits<engine::Handle<engine::GameObject>>::Read(nlohmann::json("Canvas/Bar"), ref, ctx));
  ASSERT_EQ(ctx.pendingRefs().size(), 1u);
  EXPECT_EQ(ctx.pendingRefs().front().path, "Canvas/Bar");
  // A reference to an object carries no component type, hence null here.
  EXPECT_EQ(ctx.pendingRefs().front().type, nullptr);

  ASSERT_TRUE(engine::FieldTraits<engine::Handle<engine::GameObject>>::Read(nlohmann::json(nullptr), ref, ctx));
  EXPECT_EQ(ctx.pendingRefs().size(), 1u) << "null resolves at once, to nothing";
  EXPECT_FALSE(ref);

  // The same context is used throughout, so this is its first error: the path and the null before
  // it reported none.
  EXPECT_FALSE(engine::FieldTraits<engine::Handle<engine::GameObject>>::Read(nlohmann::json(3), ref, ctx));
  EXPECT_EQ(ctx.errors().front(), "f.json: /: expected a reference (path string or null), found int");
}

}  // namespace
