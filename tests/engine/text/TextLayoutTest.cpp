/*
 * Lays out short labels in several scripts with the build's fonts and checks where the lines
 * break, which font each run gets and where the runs stand. Glyph widths depend on the font, so
 * the tests mostly compare positions with each other, hold widths to a limit, or join the lines
 * again and compare them with the source. A maximum width of 0 means no wrapping. The last test
 * sets up its own font library to see what absent fonts do.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/text/TextRenderer.h"
#include "tests/engine/text/BuildFonts.h"

#include <algorithm>
#include <string>

namespace {

using engine::LayoutText;
using engine::TextAlign;
using engine::TextDirection;
using engine::TextLayout;
using engine::TextStyle;

TextStyle Style(const std::string& font = "NotoSans-Regular", TextDirection direction = TextDirection::Auto) {
  TextStyle style;
  style.font = font;
  style.size = 40;
  style.direction = direction;
  return style;
}

// The run whose text contains `part`; fails the test when there is none.
const engine::TextRun* RunWith(const TextLayout& layout, const std::string& part) {
  // A part is found only inside a single run; text that spans two runs counts as missing. The
  // pointer leads into the caller's layout, so that layout must outlive it.
  for (const auto& line : layout.lines)
    for (const auto& run : line.runs)
      if (run.text.find(part) != std::string::npos) return &run;
  ADD_FAILURE() << "no run holds \"" << part << "\"";
  return nullptr;
}

// A missing part gives -1, which could satisfy a less-than check, but RunWith has already failed
// the test by then.
int XOf(const TextLayout& layout, const std::string& part) {
  const engine::TextRun* run = RunWith(layout, part);
  return run ? run->x : -1;
}

// Joins the runs in the order the line holds them. The callers pass only left-to-right text, where
// the result can be compared with the source.
std::string LineText(const engine::TextLine& line) {
  std::string text;
  for (const auto& run : line.runs) text += run.text;
  return text;
}

using TextLayoutTest = BuildFonts;

TEST_F(TextLayoutTest, MixedArabicAndLatinRunsComeOutInVisualOrder) {
  // Left-to-right paragraph: the Arabic word reads right to left, and the number after it
  // stands to its left.
  TextLayout ltr = LayoutText(fonts, Style(), "abc مرحبا 123 def", 0);
  ASSERT_EQ(ltr.lines.size(), 1u);
  EXPECT_LT(XOf(ltr, "abc"), XOf(ltr, "123"));
  EXPECT_LT(XOf(ltr, "123"), XOf(ltr, "مرحبا"));
  EXPECT_LT(XOf(ltr, "مرحبا"), XOf(ltr, "def"));
  // Stops here if either run is missing, since the next two lines dereference the pointers.
  ASSERT_TRUE(RunWith(ltr, "مرحبا") && RunWith(ltr, "123"));
  EXPECT_TRUE(RunWith(ltr, "مرحبا")->rightToLeft);
  // The number sits within the right-to-left stretch, but at an even embedding level of its own,
  // so its digits still run left to right.
  EXPECT_FALSE(RunWith(ltr, "123")->rightToLeft);

  // Right-to-left paragraph: "Level 12" puts the number at the left end.
  TextLayout rtl = LayoutText(fonts, Style("NotoSansArabic-Regular"), "المستوى 12", 0);
  EXPECT_LT(XOf(rtl, "12"), XOf(rtl, "المستوى"));

  // A forced direction overrides the first strong character.
  TextLayout autoDir = LayoutText(fonts, Style(), "مرحبا Hello", 0);
  TextLayout forced = LayoutText(fonts, Style("NotoSans-Regular", TextDirection::LeftToRight), "مرحبا Hello", 0);
  // Auto takes right-to-left from the leading Arabic letter, so Hello, the last word of the
  // string, ends up on the left.
  EXPECT_LT(XOf(autoDir, "Hello"), XOf(autoDir, "مرحبا"));
  EXPECT_LT(XOf(forced, "مرحبا"), XOf(forced, "Hello"));
}

TEST_F(TextLayoutTest, RunsSplitByScriptWithPunctuationJoiningItsNeighbours) {
  TextLayout layout = LayoutText(fonts, Style(), "Привет, world «Мир»", 0);
  ASSERT_EQ(layout.lines.size(), 1u);
  std::vector<std::string> runs;
  for (const auto& run : layout.lines[0].runs) runs.push_back(engine::ScriptName(run.script) + ":" + run.text);
  // Neutral characters stay with the script before them: the opening « ends the Latin run even
  // though it belongs to the Cyrillic word after it.
  EXPECT_EQ(runs, (std::vector<std::string>{"Cyrl:Привет, ", "Latn:world «", "Cyrl:Мир»"}));
}

TEST_F(TextLayoutTest, CharactersTheLabelFontLacksFallBackByScript) {
  struct Case {
    const char* font;
    const char* text;
    const char* part;
    const char* expected;
  };
  // The weight carries over to the fallback, as Bold to Arabic-Bold. Characters the label's font
  // does have stay in it: the 3 after ダイヤ keeps the CJK face, so the text remains one run.
  const Case cases[] = {
      {"NotoSans-Regular", "Level 5 レベル", "Level 5", "NotoSans-Regular"},
      {"NotoSans-Regular", "Level 5 レベル", "レベル", "NotoSansCJKjp-Regular"},
      // Han takes the Japanese, Korean or Chinese face from the kana or hangul beside it.
      {"NotoSans-Regular", "宝石を", "宝石", "NotoSansCJKjp-Regular"},
      {"NotoSans-Regular", "宝石 보물", "宝石", "NotoSansCJKkr-Regular"},
      {"NotoSans-Regular", "宝石", "宝石", "NotoSansCJKsc-Regular"},
      {"NotoSans-Regular", "مرحبا", "مرحبا", "NotoSansArabic-Regular"},
      {"NotoSans-Bold", "مرحبا", "مرحبا", "NotoSansArabic-Bold"},
      {"NotoSans-Regular", "नमस्ते", "नमस्ते", "NotoSansDevanagari-Regular"},
      {"NotoSansDevanagari-Regular", "Level स्तर", "Level", "NotoSans-Regular"},
      {"NotoSansCJKjp-Regular", "ダイヤ 3", "ダイヤ 3", "NotoSansCJKjp-Regular"},
  };
  for (const Case& c : cases) {
    const TextLayout layout = LayoutText(fonts, Style(c.font), c.text, 0);
    const engine::TextRun* run = RunWith(layout, c.part);
    ASSERT_TRUE(run) << c.text;
    EXPECT_EQ(run->font, c.expected) << c.text << " / " << c.part;
  }
}

TEST_F(TextLayoutTest, WrapKeepsWordsWholeAndDropsTheSpacesItBreaksAt) {
  const int maxWidth = 220;
  TextLayout layout = LayoutText(fonts, Style(), "Steal the shiny diamond now", maxWidth);
  std::vector<std::string> lines;
  for (const auto& line : layout.lines) {
    lines.push_back(LineText(line));
    EXPECT_LE(line.width, maxWidth) << lines.back();
  }
  std::string joined;
  for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
  // One space put back at each break must restore the source, which shows that no word was cut or
  // lost.
  EXPECT_EQ(joined, "Steal the shiny diamond now");
  EXPECT_GT(lines.size(), 1u);
  for (const auto& line : lines) EXPECT_TRUE(line.front() != ' ' && line.back() != ' ') << '"' << line << '"';
}

TEST_F(TextLayoutTest, AWrappedLineIsNeverWiderThanTheWidthItWrapsAt) {
  // Words measured one by one round down; these lines came out a pixel or more too wide at 760.
  const struct {
    const char* font;
    int size;
    const char* text;
  } cases[] = {
      {"NotoSans-Bold", 46, "Thiên tài! Màn này khó nhằn đấy."},
      {"NotoSans-Bold", 46, "¡Legendario! Nunca te atraparán."},
      {"NotoSans-Bold", 46, "Leichtes Spiel! Auf zum nächsten."},
      {"NotoSansArabic-Bold", 46, "نفدت أرواحك. الروح التالية تأتي بعد:"},
  };
  for (const auto& c : cases) {
    TextStyle style = Style(c.font);
    style.size = c.size;
    // The rounding shows only when a line comes within a pixel or so of the limit, so each text is
    // tried at 167 widths, from 300 to 798.
    for (int maxWidth = 300; maxWidth <= 800; maxWidth += 3) {
      const TextLayout layout = LayoutText(fonts, style, c.text, maxWidth);
      EXPECT_LE(layout.width, maxWidth) << c.text << " at " << maxWidth;
    }
  }
}

TEST_F(TextLayoutTest, CjkWrapsBetweenCharactersButNeverStartsALineWithClosingPunctuation) {
  const int maxWidth = 140;  // three and a half ideographs at 40 px
  TextLayout layout = LayoutText(fonts, Style("NotoSansCJKjp-Regular"), "日本語のテキストです。「次」の行", maxWidth);
  // Sixteen characters of about 40 px come to some 640 px, at least five lines of 140, so a layout
  // that ignored the width stops here.
  ASSERT_GT(layout.lines.size(), 3u);
  std::string joined;
  for (const auto& line : layout.lines) {
    const std::u32string text = engine::DecodeUtf8(LineText(line));
    // front() and back() below need at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_LE(line.width, maxWidth);
    EXPECT_TRUE(text.front() != U'。' && text.front() != U'」') << LineText(line);
    EXPECT_NE(text.back(), U'「') << LineText(line);
    joined += LineText(line);
  }
  // Nothing is put between the lines here: a break between ideographs drops no character, unlike a
  // break at a space.
  EXPECT_EQ(joined, "日本語のテキストです。「次」の行");
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCutBetweenClusters) {
  struct Case {
    const char* font;
    const char* word;
  };
  const Case cases[] = {{"NotoSans-Regular", "Supercalifragilistic"}, {"NotoSansDevanagari-Regular", "किताबकिताबकिताबकिताब"}};
  for (const Case& c : cases) {
    const int maxWidth = 90;
    TextLayout layout = LayoutText(fonts, Style(c.font), c.word, maxWidth);
    EXPECT_GT(layout.lines.size(), 2u) << c.word;
    std::string joined;
    for (const auto& line : layout.lines) {
      EXPECT_LE(line.width, maxWidth) << LineText(line);
      // Decoded first, so that front() is a whole character and not one byte of its UTF-8 form.
      // The vowel sign ि is stored after its consonant though drawn before it, so a cut inside the
      // cluster would put it first on the next line.
      const std::u32string text = engine::DecodeUtf8(LineText(line));
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), U'ि') << "a vowel sign was cut from its consonant";
      joined += LineText(line);
    }
    // The pieces must join to exactly the word, so a forced cut adds no hyphen.
    EXPECT_EQ(joined, c.word);
  }
}

TEST_F(TextLayoutTest, LinesAlignInsideTheBlockAndSpaceByTheirHeight) {
  struct Case {
    TextAlign align;
    double shortLineShare;  // of the slack left of the short line
  };
  for (const Case& c : {Case{TextAlign::Left, 0.0}, Case{TextAlign::Centre, 0.5}, Case{TextAlign::Right, 1.0}}) {
    TextStyle style = Style();
    style.align = c.align;
    TextLayout layout = LayoutText(fonts, style, "a\nmuch wider line", 0);
    ASSERT_EQ(layout.lines.size(), 2u);
    const auto& shortLine = layout.lines[0];
    // With no maximum width the block is as wide as its widest line, and the short line is aligned
    // within that.
    EXPECT_EQ(layout.width, layout.lines[1].width);
    // In a block 301 wide, a short line of 20 leaves 281: it starts at 0, 140 or 281 for left,
    // centre and right, as the cast drops the half pixel.
    EXPECT_EQ(shortLine.runs.front().x, static_cast<int>((layout.width - shortLine.width) * c.shortLineShare));
  }

  TextStyle spaced = Style();
  spaced.lineSpacing = 2.0f;
  TextLayout single = LayoutText(fonts, Style(), "one\ntwo\n\nfour", 0);
  TextLayout twice = LayoutText(fonts, spaced, "one\ntwo\n\nfour", 0);
  ASSERT_EQ(single.lines.size(), 4u);
  const int lineHeight = single.lines[0].ascent + single.lines[0].descent;
  EXPECT_EQ(single.lines[3].y, 3 * lineHeight);  // the empty line is as tall as the others
  EXPECT_EQ(single.height, 4 * lineHeight);
  EXPECT_EQ(twice.lines[1].y, 2 * lineHeight);
  // Spacing stretches the step from one line to the next but not the last line's own height. At a
  // line height of 50, three steps of 100 and a last line of 50 make 350, against 200 with single
  // spacing.
  EXPECT_EQ(twice.height, 6 * lineHeight + lineHeight);
}

TEST_F(TextLayoutTest, EmptyTextDrawsNothing) {
  engine::TextRenderer renderer(fonts);
  for (const char* text : {"", "<size=40></size>"}) {
    // Tags around nothing count as empty text and give no lines at all, not one empty line.
    EXPECT_TRUE(LayoutText(fonts, Style(), text, 0).lines.empty());
    engine::RenderedText rendered = renderer.RenderText(Style(), text, 100);
    EXPECT_FALSE(rendered.surface);
    EXPECT_EQ(rendered.size.width, 0);
    EXPECT_EQ(rendered.size.height, 0);
  }
  // Only line breaks: as tall as its lines, nothing to draw.
  engine::RenderedText breaks = renderer.RenderText(Style(), "\n", 0);
  EXPECT_FALSE(breaks.surface);
  // A null surface therefore does not imply a size of zero; the two have to be checked separately.
  EXPECT_GT(breaks.size.height, 0);
}

TEST(TextFonts, AMissingFontIsLoggedOnceWithItsPathAndDrawsNothing) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("config"));
  // The manifest names a file that is never created, so Gone fails on its file while
  // NotInTheManifest fails on its name.
  testsupport::WriteFile(dir.File("config/fonts.json"), R"({"fonts": {"Gone": {"file": "fonts/Gone.ttf"}}})");
  engine::FontLibrary fonts;
  ASSERT_TRUE(fonts.Init(dir.path()));
  // Opened after Init, so that the count below covers only what rendering and measuring log.
  ASSERT_TRUE(engine::Trace::Open(dir.File("trace.jsonl")));

  engine::TextRenderer renderer(fonts);
  // Each name comes up twice and is both rendered and measured, so four uses of a font must yield
  // a single message.
  for (const char* font : {"Gone", "Gone", "NotInTheManifest", "NotInTheManifest"}) {
    engine::RenderedText rendered = renderer.RenderText(Style(font), "Hello", 0);
    EXPECT_FALSE(rendered.surface);
    EXPECT_EQ(renderer.MeasureText(Style(font), "Hello", 0).width, 0);
  }
  engine::Trace::Close();

  std::vector<std::string> messages;
  for (const auto& line : testsupport::ReadJsonLines(dir.File("trace.jsonl")))
    if (line["ev"] == "log") messages.push_back(line["msg"]);
  // The messages follow the order of the loop, Gone first; the count is asserted before they are
  // indexed.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find(dir.File("fonts/Gone.ttf")), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("NotInTheManifest"), std::string::npos) << messages[1];
}

}  // namespace
