// The one JSON reader: what it refuses and how it says where, and the checked typed reads.
#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins n copies of s; n of 0 or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Writes each text to a file and reads it back through the scene loader, so the file name given to
// the loader is also part of what the errors must contain.
TEST(JsonReader, RefusesWhatCannotBeHeldAndSaysWhere) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // the error starts so; empty when the text reads
  };
  // Columns count from 1 and point at the last character read: 1e999 has five characters, so its
  // overflow is at column 5. For depth it is the bracket that opens level 257: column 257 for
  // plain lists, and 256 * 5 + 1 = 1281 for objects, whose opening text is five characters long.
  const Case cases[] = {
      {"a number past double", "1e999", "f.json: line 1, column 5: number overflow parsing '1e999'"},
      {"an overflowing member", "{\"at\": 1e400}", "f.json: line 1, column 12: number overflow parsing '1e400'"},
      {"a negative overflow", "[0,\n -1e999]", "f.json: line 2, column 7: number overflow parsing '-1e999'"},
      {"a bad byte on line 3", "{\"a\": 1,\n \"b\": 2,\n \"c\": \"caf\xff\"}",
       "f.json: not valid JSON: line 3, column 11: syntax error while parsing value - invalid string: ill-formed UTF-8"},
      {"a missing value", "{\"a\": 1,\n \"b\": ]}", "f.json: not valid JSON: line 2, column 7: syntax error"},
      {"text after the value", "{} x", "f.json: not valid JSON: line 1, column 4: syntax error"},
      {"an empty file", "", "f.json: not valid JSON: line 1, column 1: syntax error"},
      {"lists 30,000 deep", Repeat("[", 30000) + Repeat("]", 30000),
       "f.json: line 1, column 257: nested deeper than 256 levels"},
      {"objects 30,000 deep", Repeat("{\"a\":", 30000) + "0" + Repeat("}", 30000),
       "f.json: line 1, column 1281: nested deeper than 256 levels"},
      {"brackets inside strings", "[\"" + Repeat("[", 1000) + "\"]", ""},
      {"256 deep", Repeat("[", 256) + Repeat("]", 256), ""},
      {"257 deep", Repeat("[", 257) + Repeat("]", 257), "f.json: line 1, column 257: nested deeper than 256 levels"},
      {"the largest numbers that fit", "[1.7976931348623157e308, 18446744073709551615, -9223372036854775808]", ""},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    testsupport::WriteFile(dir.File("f.json"), c.text);
    nlohmann::json doc;
    std::string error;
    bool ok = engine::SceneLoader::ReadJsonFile(dir.File("f.json"), "f.json", doc, error);
    EXPECT_EQ(ok, c.expected.empty()) << c.what << ": " << error;
    // Finding the text at position 0 makes this a prefix check, so the parser's own wording after
    // it may vary. An empty expectation matches at once, which leaves the accepted texts to the
    // check on ok.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    // The case with the byte 0xff depends on this: the message must not repeat the raw byte from
    // the file.
    for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.what << ": the error is plain text";
  }
}

// Each row pairs a text with a target type and says whether the value fits that type without loss.
TEST(JsonReader, TypedReadsTakeOnlyValuesThatFit) {
  auto parse = [](const char* text) {
    nlohmann::json j;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(text, "t", j, error)) << error;
    return j;
  };
  struct Case {
    const char* text;
    const char* kind;
    bool ok;
  };
  // The refused integers sit where a plain cast would go wrong: 2147483648 is one past the int32
  // maximum, 4294967297 is 2^32 + 1 and would wrap to 1, and 18446744073709551615 would turn into
  // -1 as int64. 1e39 is beyond float but fits double, so the same text is refused for one and
  // taken for the other.
  const Case cases[] = {
      {"7", "int32", true},          {"-2147483648", "int32", true}, {"2147483648", "int32", false},
      {"4294967297", "int32", false}, {"2.5", "int32", false},        {"\"2\"", "int32", false},
      {"9223372036854775807", "int64", true}, {"18446744073709551615", "int64", false},
      {"3.4e38", "float", true},      {"1e39", "float", false},       {"-1e39", "float", false},
      {"1e39", "double", true},       {"true", "float", false},       {"\"2\"", "float", false},
      {"2", "string", false},         {"\"x\"", "string", true},      {"1", "bool", false},
  };
  for (const Case& c : cases) {
    const nlohmann::json j = parse(c.text);
    const std::string kind = c.kind;
    bool ok = false;
    if (kind == "int32") {
      int32_t v = 99;
      ok = engine::JsonGet(j, v);
      if (!ok) {
        EXPECT_EQ(v, 99) << "a refused read leaves the target alone";
      }
    } else if (kind == "int64") {
      int64_t v = 0;
      ok = engine::JsonGet(j, v);
      // The one int64 row that is accepted holds the largest value, so a wrapped result would show
      // up as negative.
      if (ok) {
        EXPECT_GT(v, 0) << c.text;
      }
    } else if (kind == "float") {
      float v = 0;
      ok = engine::JsonGet(j, v);
    } else if (kind == "double") {
      double v = 0;
      ok = engine::JsonGet(j, v);
    } else if (kind == "string") {
      std::string v;
      ok = engine::JsonGet(j, v);
    } else {
      // Whatever kind is not matched above is read as bool, so a new kind in the table needs its
      // own branch.
      bool v = false;
      ok = engine::JsonGet(j, v);
    }
    EXPECT_EQ(ok, c.ok) << c.text << " as " << kind;
  }
  // parse returns a temporary that dies at the end of each statement, so the pointer is only
  // compared with null here and not kept.
  EXPECT_EQ(engine::JsonMember(parse("[1]"), "a"), nullptr) << "a list has no members";
  EXPECT_EQ(engine::JsonMember(parse("{\"b\": 1}"), "a"), nullptr);
  ASSERT_NE(engine::JsonMember(parse("{\"a\": 1}"), "a"), nullptr);
}

}  // namespace
