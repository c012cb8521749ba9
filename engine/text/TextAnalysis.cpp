/*
 * Turns label bytes into code points and answers what a layout must settle before shaping: script,
 * bidi level, run order and where text may be cut. HarfBuzz supplies character properties and
 * FriBidi the bidirectional algorithm, while the CJK line-break rules are tables here. No state is
 * kept between calls except the pointer to HarfBuzz's default Unicode functions. Levels and
 * scripts are resolved over a whole paragraph; trailing whitespace and visual order are settled
 * per line, after breaking, because both depend on where the line ends.
 */
#include "engine/text/TextAnalysis.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace engine {
namespace {

// The default functions belong to HarfBuzz, so the pointer is borrowed and must not be destroyed.
hb_unicode_funcs_t* Unicode() {
  static hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  return funcs;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Characters that take part in CJK line breaking: ideographs, kana, hangul, bopomofo and the
// CJK and full-width punctuation blocks (whose opening and closing marks are sorted out below).
bool IsCjk(char32_t c) {
  // The last range takes in planes 2 and 3 whole, so ideographs in any extension there count
  // without a table change.
  return InRange(c, 0x2E80, 0x2FFF) || InRange(c, 0x3000, 0x33FF) || InRange(c, 0x3400, 0x4DBF) ||
         InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xA960, 0xA97F) || InRange(c, 0xAC00, 0xD7AF) ||
         InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) || InRange(c, 0xFF00, 0xFFEF) ||
         InRange(c, 0x1B000, 0x1B16F) || InRange(c, 0x20000, 0x3FFFF);
}

// Closing punctuation, iteration marks, the prolonged sound mark and small kana: a line may
// not start with them.
bool NoBreakBefore(char32_t c) {
  // ASCII and general punctuation are listed too, because the break test also runs where only one
  // neighbour is CJK: an ideograph followed by "!" must stay together.
  switch (c) {
    case U'!': case U')': case U',': case U'.': case U':': case U';': case U'?': case U']':
    case U'}': case 0x00BB: case 0x2019: case 0x201D: case 0x2026: case 0x203C:
    case 0x3001: case 0x3002: case 0x3005: case 0x3009: case 0x300B: case 0x300D: case 0x300F:
    case 0x3011: case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x301E: case 0x301F:
    case 0x303B: case 0x309B: case 0x309C: case 0x309D: case 0x309E: case 0x30A0: case 0x30FB:
    case 0x30FC: case 0x30FD: case 0x30FE:
    // small hiragana and katakana
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
    case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096:
    case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3:
    case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
    // full-width and half-width forms
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
    case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63: case 0xFF64: case 0xFF65:
    case 0xFF70: case 0xFF9E: case 0xFF9F:
      return true;
    default:
      return InRange(c, 0x31F0, 0x31FF);  // small katakana for Ainu
  }
}

// Opening punctuation: a line may not end with it.
bool NoBreakAfter(char32_t c) {
  switch (c) {
    case U'(': case U'[': case U'{': case 0x00AB: case 0x2018: case 0x201C:
    case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016:
    case 0x3018: case 0x301A: case 0x301D:
    case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF5F: case 0xFF62:
      return true;
    default:
      return false;
  }
}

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

constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
// Unicode gives viramas canonical combining class 9; they tie the next consonant to the one
// before.
constexpr unsigned kViramaClass = 9;

}  // namespace

// Undoes MakeScriptTag: the shifts 24, 16, 8 and 0 take the letters out from the highest byte
// down, so 0x4C61746E gives "Latn".
std::string ScriptName(ScriptTag tag) {
  std::string name(4, ' ');
  for (int i = 0; i < 4; ++i) name[static_cast<size_t>(i)] = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
  return name;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each code point uses up at least one byte, so this capacity is enough and the string does not
  // grow.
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
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte sets the length, the first payload bits and the smallest code point that needs
    // this length. The minimum rejects overlong forms: C0 AF would decode to 0x2F, below 0x80.
    if ((b0 & 0xE0) == 0xC0) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    // Length is still 0 for a stray continuation byte or an impossible lead byte. The end check
    // comes before the loop so that a truncated sequence is not read past the input.
    bool valid = length != 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (b & 0x3F);
    }
    if (valid && (c < minimum || c > 0x10FFFF || InRange(c, 0xD800, 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so decoding resumes at the next one and valid text after a
      // broken sequence survives: E2 82 41 gives U+FFFD, U+FFFD, "A".
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

// Picks the shortest form for the value, for example U+20AC becomes E2 82 AC. The value is not
// checked, so callers pass real code points, as DecodeUtf8 produces.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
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
  // The text size stands for "none found yet"; text with only neutral characters keeps it and
  // stays Common throughout.
  size_t leading = text.size();  // first character of a real script
  for (size_t i = 0; i < text.size(); ++i) {
    ScriptTag s = CharScript(text[i]);
    if (!IsNeutralScript(s)) {
      if (leading == text.size()) leading = i;
      current = s;
    }
    scripts[i] = current;
  }
  // Neutral characters at the start had no script to inherit, so they are filled in afterwards:
  // "(a" becomes Latin for both.
  if (leading < text.size())
    std::fill(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(leading), scripts[leading]);
  return scripts;
}

BidiParagraph ResolveBidi(std::u32string_view paragraph, TextDirection direction) {
  BidiParagraph result;
  const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
  // FRIBIDI_PAR_ON lets the first strong character decide the direction.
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
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  const FriBidiLevel maxLevel =
      fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data());
  // FriBidi has replaced base with the direction it resolved, so this must be read after the call.
  result.baseLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
  result.levels.assign(chars.size(), result.baseLevel);
  // The return value is the highest level plus one, so even a purely left-to-right paragraph gives
  // 1 and 0 is free to mean failure.
  if (maxLevel == 0) return result;  // FriBidi failed (out of memory): show it in logical order
  for (size_t i = 0; i < chars.size(); ++i) result.levels[i] = static_cast<uint8_t>(levels[i]);
  return result;
}

void ResetTrailingWhitespace(std::u32string_view line, std::vector<uint8_t>& levels, uint8_t baseLevel) {
  // Walks back from the line end and stops at the first visible character. With base level 0, two
  // Hebrew letters and a space at levels 1, 1, 1 become 1, 1, 0.
  for (size_t i = std::min(line.size(), levels.size()); i-- > 0;) {
    const FriBidiCharType type = fribidi_get_bidi_type(line[i]);
    if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(type) && !FRIBIDI_IS_ISOLATE(type)) break;
    levels[i] = baseLevel;
  }
}

// Reverses every stretch at or above each level, from the highest down to the lowest odd one.
// Levels 1, 2, 2 give 0, 2, 1 after level 2 and 1, 2, 0 after level 1: the two left-to-right runs
// keep their own order inside the right-to-left line.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& runLevels) {
  std::vector<size_t> order(runLevels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (runLevels.empty()) return order;
  const uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  uint8_t lowestOdd = *std::min_element(runLevels.begin(), runLevels.end());
  // Runs at an even lowest level are never reversed. When all levels are 0 this makes 1, above the
  // highest, and the loop does not run.
  if (lowestOdd % 2 == 0) ++lowestOdd;
  for (int level = highest; level >= lowestOdd; --level) {
    size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through order, since earlier passes have already moved runs.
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

bool IsBreakingSpace(char32_t c) {
  // The gap at 0x2007 is deliberate: the figure space does not allow a break.
  return c == U' ' || c == 0x1680 || InRange(c, 0x2000, 0x2006) || InRange(c, 0x2008, 0x200A) ||
         c == 0x205F || c == 0x3000;
}

bool IsDefaultIgnorable(char32_t c) {
  return hb_unicode_general_category(Unicode(), c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

bool IsClusterBoundary(std::u32string_view text, size_t i) {
  // Both ends of the text count as boundaries, which also keeps the lookups below in range.
  if (i == 0 || i >= text.size()) return true;
  const char32_t before = text[i - 1];
  const char32_t after = text[i];
  if (IsMark(after) || after == kZeroWidthJoiner || after == kZeroWidthNonJoiner) return false;
  if (InRange(after, 0xFE00, 0xFE0F) || InRange(after, 0xE0100, 0xE01EF)) return false;  // variation selectors
  // A joiner binds on both sides, so an emoji sequence held together by joiners is not cut.
  if (before == kZeroWidthJoiner) return false;
  return hb_unicode_combining_class(Unicode(), before) != kViramaClass;
}

std::vector<bool> LineBreakOpportunities(std::u32string_view paragraph) {
  std::vector<bool> breaks(paragraph.size(), false);
  for (size_t i = 1; i < paragraph.size(); ++i) {
    const char32_t before = paragraph[i - 1];
    const char32_t after = paragraph[i];
    // In "ab  cd" only index 4 is a break, so both spaces stay with "ab".
    if (IsBreakingSpace(after)) continue;  // spaces hang at the end of the line they follow
    // Tested before the punctuation rules, so a space allows a break even in front of a closing
    // mark.
    if (IsBreakingSpace(before) || before == kZeroWidthSpace) {
      breaks[i] = true;
      continue;
    }
    // One CJK neighbour is enough, so a Latin word may break next to an ideograph. The cluster
    // test keeps a combining voiced mark, which the tables do not list, with its kana.
    if ((IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before) &&
        IsClusterBoundary(paragraph, i))
      breaks[i] = true;
  }
  return breaks;
}

}  // namespace engine
