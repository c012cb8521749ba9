// Unicode analysis of label text before it is shaped: UTF-8, scripts, bidirectional levels,
// the visual order of runs and where lines may break. Pure functions; no fonts involved.
#pragma once

#include "engine/text/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An ISO 15924 script tag packed big-endian ("Latn"), the form HarfBuzz and SDL2_ttf use.
using ScriptTag = uint32_t;

constexpr ScriptTag MakeScriptTag(const char (&name)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(name[3]));
}
inline constexpr ScriptTag kScriptCommon = MakeScriptTag("Zyyy");
inline constexpr ScriptTag kScriptInherited = MakeScriptTag("Zinh");
inline constexpr ScriptTag kScriptUnknown = MakeScriptTag("Zzzz");

std::string ScriptName(ScriptTag tag);

// Invalid sequences decode to U+FFFD, one per offending byte.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

// The script Unicode gives the character (Common, Inherited and Unknown included).
ScriptTag CharScript(char32_t c);
bool IsNeutralScript(ScriptTag tag);  // Common, Inherited or Unknown

// The script of each character, with neutral ones (spaces, digits, punctuation, combining
// marks) taking the script of the character before them, or at the start the one after.
std::vector<ScriptTag> ResolveScripts(std::u32string_view text);

struct BidiParagraph {
  std::vector<uint8_t> levels;  // embedding level per character; odd runs right to left
  uint8_t baseLevel = 0;        // 0 for a left-to-right paragraph, 1 for right to left
};

// One paragraph (no line breaks inside) through the Unicode bidirectional algorithm.
BidiParagraph ResolveBidi(std::u32string_view paragraph, TextDirection direction);

// Whitespace at the end of a line goes back to the paragraph level, so that it stays at the
// line's trailing edge instead of inside a reversed run.
void ResetTrailingWhitespace(std::u32string_view line, std::vector<uint8_t>& levels, uint8_t baseLevel);

// Given the levels of a line's runs in logical order, the run indices from left to right.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& runLevels);

// How a paragraph's lines may break. Normal is the Unicode line breaking rules for every
// script; Phrase breaks Japanese between phrases rather than between any two characters;
// KeepAll keeps Korean words whole, breaking only where spaces and punctuation allow.
enum class LineBreakStyle { Normal, Phrase, KeepAll };

// Phrase for text with kana, KeepAll for text with hangul, Normal otherwise.
LineBreakStyle LineBreakStyleFor(std::u32string_view paragraph);

// breaks[i] is true when a line may start at paragraph[i], by ICU's line breaker. breaks[0]
// is false.
std::vector<bool> LineBreakOpportunities(std::u32string_view paragraph, LineBreakStyle style = LineBreakStyle::Normal);

// Whether a word may be cut before text[i] when it is too long for a line: never inside a
// cluster (before a mark or joiner, or after a virama).
bool IsClusterBoundary(std::u32string_view text, size_t i);

// Spaces that a line break swallows; a no-break space is not one of them.
bool IsBreakingSpace(char32_t c);

// Invisible format characters (joiners, direction marks, soft hyphen) that the shaper hides;
// they stay in their neighbour's run instead of starting a run of their own.
bool IsDefaultIgnorable(char32_t c);

}  // namespace engine
