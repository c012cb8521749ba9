/*
 * Analyses label text by code point, using HarfBuzz for character properties, FriBidi for
 * direction and ICU for line breaks. Text is decoded from UTF-8 first, then scripts and embedding
 * levels are resolved over a whole paragraph, because both depend on neighbouring characters. A
 * line break style is chosen from the scripts present and decides which ICU breaker marks the
 * opportunities. Once a line is cut, its trailing whitespace levels are reset, and only then are
 * its runs put in visual order. The only state kept between calls is HarfBuzz's function table and
 * the cached breakers.
 */
#include "engine/text/TextAnalysis.h"

#include <fribidi.h>
#include <hb.h>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

hb_unicode_funcs_t* Unicode() {
  static hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  return funcs;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Spacing marks count too, so an Indic vowel sign such as U+093E is never cut from its consonant.
bool IsMark(char32_t c) {
  switch (hb_unicode_general_category(Unicode(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr unsigned kViramaClass = 9;

}  // namespace

std::string ScriptName(ScriptTag tag) {
  std::string name(4, ' ');
  // The first letter sits in the top byte, so the shifts run 24, 16, 8, 0: 0x4C61746E gives
  // "Latn".
  for (int i = 0; i < 4; ++i) name[static_cast<size_t>(i)] = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
  return name;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // A length still 0 after the tests below means the byte cannot start a sequence, such as a
    // stray continuation byte.
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The minimum is the smallest value that needs this length. It rejects overlong forms: C0 AF
    // decodes to 0x2F, below 0x80.
    if ((b0 & 0xE0) == 0xC0) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    // The length is checked against the end of the input before the loop reads any continuation
    // byte.
    bool valid = length != 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (b & 0x3F);
    }
    if (valid && (c < minimum || c > 0x10FFFF || InRange(c, 0xD800, 0xDFFF))) valid = false;
    // Only one byte is skipped, so a good character right after a broken sequence survives: E2 82
    // 41 gives U+FFFD, U+FFFD, "A".
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// HarfBuzz's script values are themselves packed ISO 15924 tags, so a cast is enough.
ScriptTag CharScript(char32_t c) { return static_cast<ScriptTag>(hb_unicode_script(Unicode(), c)); }

bool IsNeutralScript(ScriptTag tag) {
  return tag == kScriptCommon || tag == kScriptInherited || tag == kScriptUnknown;
}

std::vector<ScriptTag> ResolveScripts(std::u32string_view text) {
  std::vector<ScriptTag> scripts(text.size(), kScriptCommon);
  ScriptTag current = kScriptCommon;
  size_t leading = text.size();  // first character of a real script
  for (size_t i = 0; i < text.size(); ++i) {
    ScriptTag s = CharScript(text[i]);
    if (!IsNeutralScript(s)) {
      if (leading == text.size()) leading = i;
      current = s;
    }
    scripts[i] = current;
  }
  // Neutral characters at the start take the first real script: in "(abc" the bracket becomes
  // Latn. Text with no real script, or no text, skips this and stays Common.
  if (leading < text.size())
    std::fill(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(leading), scripts[leading]);
  return scripts;
}

BidiParagraph ResolveBidi(std::u32string_view paragraph, TextDirection direction) {
  BidiParagraph result;
  const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
  // FRIBIDI_PAR_ON leaves the direction to the first strong character. FriBidi writes its decision
  // back into base, which is why baseLevel is read after the call.
  FriBidiParType base = direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                        : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                  : FRIBIDI_PAR_ON;
  if (n == 0) {
    result.baseLevel = base == FRIBIDI_PAR_RTL ? 1 : 0;
    return result;
  }
  std::vector<FriBidiChar> chars(paragraph.begin(), paragraph.end());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size(), 0);
  fribidi_get_bidi_types(chars.data(), n, types.data());
  // Bracket types are derived from the bidi types, so this call has to come second.
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  const FriBidiLevel maxLevel =
      fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data());
  result.baseLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
  // Filled before the failure check, so callers get one level per character even on the early
  // return. FriBidi returns the highest level plus one, so 0 can only mean failure.
  result.levels.assign(chars.size(), result.baseLevel);
  if (maxLevel == 0) return result;  // FriBidi failed (out of memory): show it in logical order
  for (size_t i = 0; i < chars.size(); ++i) result.levels[i] = static_cast<uint8_t>(levels[i]);
  return result;
}

// Works on one line after breaking, with levels indexed from that line's start. In a left-to-right
// paragraph, two Hebrew letters and a final space go from 1,1,1 to 1,1,0.
void ResetTrailingWhitespace(std::u32string_view line, std::vector<uint8_t>& levels, uint8_t baseLevel) {
  for (size_t i = std::min(line.size(), levels.size()); i-- > 0;) {
    const FriBidiCharType type = fribidi_get_bidi_type(line[i]);
    if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(type) && !FRIBIDI_IS_ISOLATE(type)) break;
    levels[i] = baseLevel;
  }
}

// Reverses every stretch at or above each level, from the highest down to the lowest odd one.
// Levels 1,2,2 give order 0,2,1 after level 2 and 1,2,0 after level 1, so the left-to-right runs
// keep their own order.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& runLevels) {
  std::vector<size_t> order(runLevels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (runLevels.empty()) return order;
  const uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  uint8_t lowestOdd = *std::min_element(runLevels.begin(), runLevels.end());
  // An even minimum is raised to the next odd level; with all runs at 0 the loop never starts and
  // logical order stands.
  if (lowestOdd % 2 == 0) ++lowestOdd;
  for (int level = highest; level >= lowestOdd; --level) {
    size_t i = 0;
    while (i < order.size()) {
      if (runLevels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && runLevels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

// The gap at U+2007 is deliberate: the figure space does not break, and neither do U+00A0 and
// U+202F.
bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == 0x1680 || InRange(c, 0x2000, 0x2006) || InRange(c, 0x2008, 0x200A) ||
         c == 0x205F || c == 0x3000;
}

bool IsDefaultIgnorable(char32_t c) {
  return hb_unicode_general_category(Unicode(), c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

bool IsClusterBoundary(std::u32string_view text, size_t i) {
  if (i == 0 || i >= text.size()) return true;
  const char32_t before = text[i - 1];
  const char32_t after = text[i];
  if (IsMark(after) || after == kZeroWidthJoiner || after == kZeroWidthNonJoiner) return false;
  if (InRange(after, 0xFE00, 0xFE0F) || InRange(after, 0xE0100, 0xE01EF)) return false;  // variation selectors
  if (before == kZeroWidthJoiner) return false;
  // A consonant after a virama may join the one before it, so U+0915 U+094D U+0937 has no boundary
  // inside.
  return hb_unicode_combining_class(Unicode(), before) != kViramaClass;
}

namespace {

// One line breaker per style for the whole run: building one loads ICU's rules and, for
// Japanese phrases, its dictionary. Main thread only, like all text layout.
icu::BreakIterator* Breaker(LineBreakStyle style) {
  // Indexed by the enum's value, so the array must grow with LineBreakStyle.
  static std::unique_ptr<icu::BreakIterator> breakers[3];
  std::unique_ptr<icu::BreakIterator>& b = breakers[static_cast<int>(style)];
  if (!b) {
    // Root rules for every script; Japanese by phrase, so a line never cuts a word in two.
    const icu::Locale locale = style == LineBreakStyle::Phrase ? icu::Locale("ja@lw=phrase") : icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    b.reset(icu::BreakIterator::createLineInstance(locale, status));
    // A failed breaker stays null, so the next call tries again.
    if (U_FAILURE(status)) b.reset();
  }
  return b.get();
}

// Keep-all: letters and digits of any script hold together, as Korean words do between spaces.
bool IsLetterUnit(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_ALPHABETIC: case U_LB_NUMERIC: case U_LB_IDEOGRAPHIC: case U_LB_H2: case U_LB_H3:
    case U_LB_JL: case U_LB_JV: case U_LB_JT: case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_COMBINING_MARK:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Kana wins over hangul wherever it stands, hence the immediate return; hangul only counts once
// the whole paragraph has been read. Han alone gives Normal.
LineBreakStyle LineBreakStyleFor(std::u32string_view paragraph) {
  bool hangul = false;
  for (char32_t c : paragraph) {
    const ScriptTag s = CharScript(c);
    if (s == MakeScriptTag("Hira") || s == MakeScriptTag("Kana")) return LineBreakStyle::Phrase;
    if (s == MakeScriptTag("Hang")) hangul = true;
  }
  return hangul ? LineBreakStyle::KeepAll : LineBreakStyle::Normal;
}

std::vector<bool> LineBreakOpportunities(std::u32string_view paragraph, LineBreakStyle style) {
  std::vector<bool> breaks(paragraph.size(), false);
  icu::BreakIterator* breaker = Breaker(style);
  // Without a breaker no opportunity is marked, and BreakLines falls back to cutting between
  // clusters.
  if (!breaker || paragraph.empty()) return breaks;
  // ICU counts UTF-16 units; remember which character each unit starts.
  icu::UnicodeString text;
  std::vector<size_t> charAt;
  charAt.reserve(paragraph.size() * 2 + 1);
  for (size_t i = 0; i < paragraph.size(); ++i) {
    // Stray surrogates are replaced so that two of them in a row cannot be read as one pair.
    const char32_t c = paragraph[i] > 0x10FFFF || (paragraph[i] >= 0xD800 && paragraph[i] <= 0xDFFF) ? 0xFFFD : paragraph[i];
    text.append(static_cast<UChar32>(c));
    while (charAt.size() < static_cast<size_t>(text.length())) charAt.push_back(i);
  }
  // The end of the text is itself a boundary and needs an entry. For "a", an emoji outside the BMP
  // and "b", charAt is 0,1,1,2,3.
  charAt.push_back(paragraph.size());
  breaker->setText(text);
  for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE; at = breaker->next()) {
    const size_t i = charAt[static_cast<size_t>(at)];
    if (i == 0 || i >= paragraph.size()) continue;
    // ICU allows a break between two hangul syllables; here it is dropped, while one after a space
    // stays because a space is no letter unit.
    if (style == LineBreakStyle::KeepAll && IsLetterUnit(paragraph[i - 1]) && IsLetterUnit(paragraph[i])) continue;
    breaks[i] = true;
  }
  // The breaker keeps no pointer into a text that is about to go.
  breaker->setText(icu::UnicodeString());
  return breaks;
}

}  // namespace engine
