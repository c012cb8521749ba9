#include "engine/text/TextAnalysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DecodeUtf8;
using engine::EncodeUtf8;

// "Cyrl:«Привет», |Latn:world" — the text cut where the resolved script changes.
std::string ScriptRuns(const std::string& utf8) {
  const std::u32string text = DecodeUtf8(utf8);
  const std::vector<engine::ScriptTag> scripts = engine::ResolveScripts(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || scripts[i] != scripts[i - 1]) out += (i ? "|" : "") + engine::ScriptName(scripts[i]) + ":";
    engine::AppendUtf8(out, text[i]);
  }
  return out;
}

TEST(TextAnalysis, DecodesUtf8AndReplacesInvalidBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const Case cases[] = {
      {"a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"a\u00E9\u3042\U0001F600"},
      {"\xFF" "a", U"\uFFFDa"},
      {"\xC3", U"\uFFFD"},                  // cut short at the end
      {"\xE3\x81" "a", U"\uFFFD\uFFFDa"},   // cut short before an ASCII byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a UTF-16 surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(EncodeUtf8(U"a\u00E9\u3042\U0001F600"), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
}

TEST(TextAnalysis, NeutralCharactersJoinTheScriptAroundThem) {
  EXPECT_EQ(ScriptRuns("Привет, world"), "Cyrl:Привет, |Latn:world");
  EXPECT_EQ(ScriptRuns("«Мир» 12"), "Cyrl:«Мир» 12");  // leading punctuation takes the script after it
  EXPECT_EQ(ScriptRuns("ダイヤー3個"), "Kana:ダイヤー3|Hani:個");
  EXPECT_EQ(ScriptRuns("e\u0301 हिंदी"), "Latn:e\u0301 |Deva:हिंदी");  // a combining mark keeps its base's script
  EXPECT_EQ(ScriptRuns("123 !"), "Zyyy:123 !");
}

TEST(TextAnalysis, ParagraphDirectionComesFromTheFirstStrongCharacterUnlessForced) {
  using engine::TextDirection;
  struct Case {
    std::string text;
    TextDirection direction;
    int baseLevel;
  };
  const Case cases[] = {
      {"abc مرحبا", TextDirection::Auto, 0},
      {"12 مرحبا abc", TextDirection::Auto, 1},
      {"123", TextDirection::Auto, 0},
      {"abc", TextDirection::RightToLeft, 1},
      {"مرحبا", TextDirection::LeftToRight, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::ResolveBidi(DecodeUtf8(c.text), c.direction).baseLevel, c.baseLevel) << c.text;

  // Digits after Arabic letters are a left-to-right island inside the right-to-left text.
  const auto bidi = engine::ResolveBidi(DecodeUtf8("ab مر 12"), TextDirection::Auto);
  EXPECT_EQ(bidi.levels, (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 2, 2}));
}

TEST(TextAnalysis, VisualOrderReversesRightToLeftRunsAndNestsNumbers) {
  struct Case {
    std::vector<uint8_t> levels;
    std::vector<size_t> order;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 1, 1}, {2, 1, 0}},
      {{0, 1, 1, 0}, {0, 2, 1, 3}},
      {{1, 2, 1}, {2, 1, 0}},           // right-to-left text with a number in it
      {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},  // the same inside a left-to-right line
      {{2, 2}, {0, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::VisualOrder(c.levels), c.order);
}

TEST(TextAnalysis, TrailingWhitespaceReturnsToTheParagraphLevel) {
  std::vector<uint8_t> levels{1, 1, 1, 1};
  engine::ResetTrailingWhitespace(U"ab  ", levels, 0);
  EXPECT_EQ(levels, (std::vector<uint8_t>{1, 1, 0, 0}));
}

TEST(TextAnalysis, LinesBreakAfterSpacesAndBetweenCjkCharactersButNotAtClosingPunctuation) {
  struct Case {
    std::string text;
    std::vector<size_t> breaks;  // indices a line may start at
  };
  const Case cases[] = {
      {"Hello big  world", {6, 11}},
      {"a\u00A0b", {}},  // no-break space
      {"日本語", {1, 2}},
      {"です。次", {1, 3}},      // 。 never starts a line
      {"「はい」と", {2, 4}},    // nor 」; and 「 never ends one
      {"ダイヤー", {1, 2}},      // the prolonged sound mark stays with its kana
      {"かっこ", {2}},           // small kana too
      {"Level 5の宝！", {6, 7, 8}},
      {"보물 상자", {1, 3, 4}},
      {"か\u3099き", {2}},      // a combining voicing mark is not a break
  };
  for (const Case& c : cases) {
    const std::vector<bool> breaks = engine::LineBreakOpportunities(DecodeUtf8(c.text));
    std::vector<size_t> at;
    for (size_t i = 0; i < breaks.size(); ++i)
      if (breaks[i]) at.push_back(i);
    EXPECT_EQ(at, c.breaks) << c.text;
  }
}

// Each script breaks as its readers expect: Japanese between phrases (the level 5 line once
// broke inside a verb), Korean only between words, Chinese between any two characters except
// before closing punctuation, Latin and Arabic after spaces.
TEST(TextAnalysis, EachScriptBreaksWhereItsReadersExpect) {
  struct Case {
    std::string text;
    engine::LineBreakStyle style;
    std::vector<size_t> breaks;  // indices a line may start at
  };
  using engine::LineBreakStyle;
  const Case cases[] = {
      {"ボタンにさわるだけで警報が止まるよ！", LineBreakStyle::Phrase, {4, 10, 13}},
      {"レーザーを止めるにはボタンを押してね", LineBreakStyle::Phrase, {5, 10, 14}},
      {"只要碰一下按钮就能关掉警报！", LineBreakStyle::Normal, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"宝物上，然后", LineBreakStyle::Normal, {1, 2, 4, 5}},
      {"버튼을 터치해서 경보를 끄세요!", LineBreakStyle::KeepAll, {4, 9, 13}},
      {"손을 보물까지 끌고 가서 놓으세요!", LineBreakStyle::KeepAll, {3, 8, 11, 14}},
      {"Drag the hand to the loot, then let go!", LineBreakStyle::Normal, {5, 9, 14, 17, 21, 27, 32, 36}},
      {"فقط المس الزر لإيقاف الإنذار!", LineBreakStyle::Normal, {4, 9, 14, 21}},
  };
  for (const Case& c : cases) {
    const std::u32string text = DecodeUtf8(c.text);
    EXPECT_EQ(engine::LineBreakStyleFor(text), c.style) << c.text;
    const std::vector<bool> breaks = engine::LineBreakOpportunities(text, c.style);
    std::vector<size_t> at;
    for (size_t i = 0; i < breaks.size(); ++i)
      if (breaks[i]) at.push_back(i);
    EXPECT_EQ(at, c.breaks) << c.text;
  }
}

// Characters outside the basic plane are two UTF-16 units to the breaker; positions still count
// characters.
TEST(TextAnalysis, BreaksCountCharactersBeyondTheBasicPlane) {
  const std::u32string text = U"\U0001F48E gem \U00020000\U00020001";
  const std::vector<bool> breaks = engine::LineBreakOpportunities(text);
  std::vector<size_t> at;
  for (size_t i = 0; i < breaks.size(); ++i)
    if (breaks[i]) at.push_back(i);
  EXPECT_EQ(at, (std::vector<size_t>{2, 6, 7}));
}

TEST(TextAnalysis, ClusterBoundariesKeepMarksAndConjunctsTogether) {
  struct Case {
    std::u32string text;
    size_t index;
    bool boundary;
  };
  const Case cases[] = {
      {U"ab", 1, true},
      {U"e\u0301x", 1, false},
      {U"e\u0301x", 2, true},
      {U"कि", 1, false},           // vowel sign after its consonant
      {U"क्ष", 1, false},          // virama
      {U"क्ष", 2, false},          // the consonant after a virama
      {U"a\u200Db", 2, false},     // joiner
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::IsClusterBoundary(c.text, c.index), c.boundary) << EncodeUtf8(c.text) << " at " << c.index;
}

}  // namespace
