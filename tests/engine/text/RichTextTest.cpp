#include "engine/text/RichText.h"

#include "engine/text/TextAnalysis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Big@40| small@32": the plain text cut where the size changes.
std::string Sized(const engine::RichText& rich) {
  std::string out;
  for (size_t i = 0; i < rich.text.size(); ++i) {
    if (i > 0 && rich.sizes[i] != rich.sizes[i - 1]) out += "@" + std::to_string(rich.sizes[i - 1]) + "|";
    engine::AppendUtf8(out, rich.text[i]);
  }
  if (!rich.text.empty()) out += "@" + std::to_string(rich.sizes.back());
  return out;
}

TEST(RichText, SizeTagsNestAndEverythingElseStaysText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"<size=34>Lives</size>", "Lives@34"},
      {"<size=40>Big</size> small", "Big@40| small@32"},
      {"a<size=20>b<size=10>c</size>d</size>e", "a@32|b@20|c@10|d@20|e@32"},
      {"<SIZE=\"24\">x</Size>", "x@24"},
      {"<size=40>never closed", "never closed@40"},
      // Malformed or unknown tags are shown as they are.
      {"</size>x", "</size>x@32"},
      {"<size=>x", "<size=>x@32"},
      {"<size=abc>x", "<size=abc>x@32"},
      {"<size=0>x", "<size=0>x@32"},
      {"<size=99999>x", "<size=99999>x@32"},
      {"<size=\"40>x", "<size=\"40>x@32"},
      {"<size=40", "<size=40@32"},
      {"<b>bold</b>", "<b>bold</b>@32"},
      {"5 < 6 > 4", "5 < 6 > 4@32"},
      {"<", "<@32"},
      {"", ""},
      {"<size=40></size>", ""},
      // Controls: CR dropped, tab as a space, line breaks kept.
      {"a\r\nb\tc\x01", "a\nb c@32"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sized(engine::ParseRichText(c.in, 32)), c.out) << c.in;
}

}  // namespace
