#include "engine/text/TextLayout.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr ScriptTag kHan = MakeScriptTag("Hani");
constexpr ScriptTag kHiragana = MakeScriptTag("Hira");
constexpr ScriptTag kKatakana = MakeScriptTag("Kana");
constexpr ScriptTag kHangul = MakeScriptTag("Hang");

// Han characters look different in Japanese, Korean and Chinese, so which face shows them
// depends on the kana or hangul around them.
std::string HanHint(std::u32string_view text) {
  bool hangul = false;
  for (char32_t c : text) {
    ScriptTag s = CharScript(c);
    if (s == kHiragana || s == kKatakana) return "Jpan";
    if (s == kHangul) hangul = true;
  }
  return hangul ? "Kore" : "";
}

// Fallback chain keys for a script, most specific first; "*" always comes last.
std::vector<std::string> FallbackKeys(ScriptTag script, const std::string& hanHint) {
  std::vector<std::string> keys;
  if (script == kHiragana || script == kKatakana) keys.push_back("Jpan");
  if (script == kHangul) keys.push_back("Kore");
  if (script == kHan && !hanHint.empty()) keys.push_back(hanHint);
  keys.push_back(ScriptName(script));
  keys.push_back("*");
  return keys;
}

// A span of a paragraph that one font shapes in one go.
struct Item {
  size_t start = 0;
  size_t end = 0;
};

class ParagraphLayout {
 public:
  ParagraphLayout(FontLibrary& fonts, const TextStyle& style, std::u32string_view text, const int* sizes,
                  const std::string& hanHint)
      : fonts_(fonts), style_(style), text_(text), sizes_(sizes) {
    bidi_ = ResolveBidi(text, style.direction);
    scripts_ = ResolveScripts(text);
    ChooseFonts(hanHint);
    SplitItems();
  }

  std::vector<TextLine> Lines(int maxWidth) {
    std::vector<TextLine> lines;
    for (auto [start, end] : BreakLines(maxWidth)) lines.push_back(MakeLine(start, end));
    return lines;
  }

 private:
  const std::string& FontName(size_t i) const { return fontNames_[fontOf_[i]]; }

  bool Covers(const std::string& name, size_t i) {
    TTF_Font* font = fonts_.Get(name, sizes_[i]);
    return font && TTF_GlyphIsProvided32(font, text_[i]);
  }

  size_t FontIndex(const std::string& name) {
    auto found = std::find(fontNames_.begin(), fontNames_.end(), name);
    if (found != fontNames_.end()) return static_cast<size_t>(found - fontNames_.begin());
    fontNames_.push_back(name);
    return fontNames_.size() - 1;
  }

  // The label's own font when it has the character, else the first of its fallbacks that
  // does. Marks and joiners stay with their base, whatever the fonts have.
  void ChooseFonts(const std::string& hanHint) {
    fontNames_ = {style_.font};
    fontOf_.assign(text_.size(), 0);
    for (size_t i = 0; i < text_.size(); ++i) {
      if (i > 0 && (CharScript(text_[i]) == kScriptInherited || IsDefaultIgnorable(text_[i])))
        fontOf_[i] = fontOf_[i - 1];
      else if (!Covers(style_.font, i))
        fontOf_[i] = FallbackFont(i, hanHint);
    }
  }

  // The first font of the label's fallback chains that has the character; the label's own
  // font (showing a missing-glyph box) when none has it.
  size_t FallbackFont(size_t i, const std::string& hanHint) {
    for (const std::string& key : FallbackKeys(scripts_[i], hanHint))
      for (const std::string& name : fonts_.Fallbacks(style_.font, key))
        if (Covers(name, i)) return FontIndex(name);
    return 0;
  }

  void SplitItems() {
    itemOf_.assign(text_.size(), 0);
    for (size_t i = 0; i < text_.size(); ++i) {
      if (i == 0 || bidi_.levels[i] != bidi_.levels[i - 1] || scripts_[i] != scripts_[i - 1] ||
          fontOf_[i] != fontOf_[i - 1] || sizes_[i] != sizes_[i - 1])
        items_.push_back({i, i + 1});
      else
        items_.back().end = i + 1;
      itemOf_[i] = items_.size() - 1;
    }
  }

  int Measure(size_t start, size_t end, bool rightToLeft) {
    TTF_Font* font = fonts_.Get(FontName(start), sizes_[start]);
    if (!font || start >= end) return 0;
    SetRunShaping(font, scripts_[start], rightToLeft);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, EncodeUtf8(text_.substr(start, end - start)).c_str(), &w, &h) != 0) return 0;
    return w;
  }

  // Width of [start, end) as the sum of its items' pieces (kerning across a piece boundary
  // is lost, which only matters at script, font or size changes).
  int Width(size_t start, size_t end) {
    int width = 0;
    while (start < end) {
      const Item& item = items_[itemOf_[start]];
      size_t pieceEnd = std::min(end, item.end);
      width += Measure(start, pieceEnd, bidi_.levels[start] % 2 == 1);
      start = pieceEnd;
    }
    return width;
  }

  // Greedy breaking at opportunities. A wrapped line drops the spaces it breaks at; the
  // paragraph's last line keeps what the author wrote. A candidate line is measured whole:
  // summing its words' rounded widths comes out a few pixels short of the drawn line.
  std::vector<std::pair<size_t, size_t>> BreakLines(int maxWidth) {
    const size_t n = text_.size();
    std::vector<std::pair<size_t, size_t>> lines;
    if (maxWidth <= 0 || n == 0) {
      lines.emplace_back(0, n);
      return lines;
    }
    // Japanese phrases and Korean words hold together; one wider than the whole line is cut
    // where the plain Unicode rules allow before it is cut between any two clusters.
    const LineBreakStyle style = LineBreakStyleFor(text_);
    const std::vector<bool> breaks = LineBreakOpportunities(text_, style);
    const std::vector<bool> inner =
        style == LineBreakStyle::Normal ? std::vector<bool>(n, false) : LineBreakOpportunities(text_);
    size_t lineStart = 0;
    size_t contentEnd = 0;
    int pendingSpaces = 0;
    bool empty = true;
    size_t pos = 0;
    while (pos < n) {
      size_t unitEnd = pos + 1;
      while (unitEnd < n && !breaks[unitEnd]) ++unitEnd;
      size_t wordEnd = unitEnd;
      while (wordEnd > pos && IsBreakingSpace(text_[wordEnd - 1])) --wordEnd;
      const int wordWidth = Width(pos, wordEnd);
      const int spaceWidth = Width(wordEnd, unitEnd);
      if (!empty && contentEnd == lineStart && pendingSpaces + wordWidth > maxWidth) {
        // Leading spaces that push the first word off the line go, instead of making a blank line.
        lineStart = pos;
        pendingSpaces = 0;
        empty = true;
      }
      if (!empty && Width(lineStart, wordEnd) > maxWidth) {
        lines.emplace_back(lineStart, contentEnd);
        lineStart = pos;
        pendingSpaces = 0;
        empty = true;
      }
      if (empty && wordWidth > maxWidth) {
        size_t cut = pos;
        while (cut < wordEnd && Width(cut, wordEnd) > maxWidth) {
          size_t fit = 0;
          for (size_t k = cut + 1; k < wordEnd && Width(cut, k) <= maxWidth; ++k)
            if (inner[k]) fit = k;
          if (fit != 0) {
            lines.emplace_back(cut, fit);
            cut = fit;
            continue;
          }
          size_t firstCluster = 0;
          for (size_t k = cut + 1; k <= wordEnd; ++k) {
            if (!IsClusterBoundary(text_, k) && k != wordEnd) continue;
            if (firstCluster == 0) firstCluster = k;
            if (Width(cut, k) > maxWidth) break;
            fit = k;
          }
          if (fit == 0) fit = firstCluster;  // a cluster wider than the line still takes one line
          if (fit == wordEnd) break;         // that last cluster stays on the current line
          lines.emplace_back(cut, fit);
          cut = fit;
        }
        lineStart = cut;
      }
      pendingSpaces = spaceWidth;
      contentEnd = wordEnd;
      empty = false;
      pos = unitEnd;
    }
    lines.emplace_back(lineStart, n);
    return lines;
  }

  TextLine MakeLine(size_t start, size_t end) {
    TextLine line;
    std::vector<uint8_t> levels(bidi_.levels.begin() + static_cast<std::ptrdiff_t>(start),
                                bidi_.levels.begin() + static_cast<std::ptrdiff_t>(end));
    ResetTrailingWhitespace(text_.substr(start, end - start), levels, bidi_.baseLevel);

    struct Piece {
      size_t start, end;
      uint8_t level;
    };
    std::vector<Piece> pieces;
    for (size_t i = start; i < end; ++i) {
      const uint8_t level = levels[i - start];
      if (pieces.empty() || itemOf_[i] != itemOf_[i - 1] || level != pieces.back().level)
        pieces.push_back({i, i + 1, level});
      else
        pieces.back().end = i + 1;
    }
    std::vector<uint8_t> pieceLevels;
    for (const Piece& p : pieces) pieceLevels.push_back(p.level);

    int x = 0;
    for (size_t index : VisualOrder(pieceLevels)) {
      const Piece& p = pieces[index];
      TextRun run;
      run.text = EncodeUtf8(text_.substr(p.start, p.end - p.start));
      run.font = FontName(p.start);
      run.size = sizes_[p.start];
      run.script = scripts_[p.start];
      run.rightToLeft = p.level % 2 == 1;
      run.x = x;
      run.width = Measure(p.start, p.end, run.rightToLeft);
      x += run.width;
      if (TTF_Font* font = fonts_.Get(run.font, run.size)) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        line.descent = std::max(line.descent, -TTF_FontDescent(font));
      }
      line.runs.push_back(std::move(run));
    }
    line.width = x;
    return line;
  }

  FontLibrary& fonts_;
  const TextStyle& style_;
  std::u32string_view text_;
  const int* sizes_;
  BidiParagraph bidi_;
  std::vector<ScriptTag> scripts_;
  std::vector<std::string> fontNames_;
  std::vector<size_t> fontOf_;
  std::vector<Item> items_;
  std::vector<size_t> itemOf_;
};

}  // namespace

void SetRunShaping(TTF_Font* font, ScriptTag script, bool rightToLeft) {
  TTF_SetFontScriptName(font, ScriptName(script).c_str());
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

TextLayout LayoutText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8, int maxWidth) {
  TextLayout layout;
  if (utf8.empty() || !fonts.Get(style.font, style.size)) return layout;
  const RichText rich = ParseRichText(utf8, style.size);
  if (rich.text.empty()) return layout;
  const std::string hanHint = HanHint(rich.text);

  size_t start = 0;
  while (start <= rich.text.size()) {
    size_t end = rich.text.find(U'\n', start);
    if (end == std::u32string::npos) end = rich.text.size();
    const std::u32string_view paragraph(rich.text.data() + start, end - start);
    if (paragraph.empty()) {
      // An empty line is as tall as the label's font at the size in force there.
      const int size = rich.sizes[std::min(start, rich.sizes.size() - 1)];
      TextLine line;
      if (TTF_Font* font = fonts.Get(style.font, size)) {
        line.ascent = TTF_FontAscent(font);
        line.descent = -TTF_FontDescent(font);
      }
      layout.lines.push_back(std::move(line));
    } else {
      ParagraphLayout p(fonts, style, paragraph, rich.sizes.data() + start, hanHint);
      for (TextLine& line : p.Lines(maxWidth)) layout.lines.push_back(std::move(line));
    }
    start = end + 1;
  }

  const float spacing = std::max(0.0f, style.lineSpacing);
  int y = 0;
  for (TextLine& line : layout.lines) {
    layout.width = std::max(layout.width, line.width);
    line.y = y;
    const int height = line.ascent + line.descent;
    layout.height = std::max(layout.height, y + height);
    y += static_cast<int>(std::lround(static_cast<float>(height) * spacing));
  }
  for (TextLine& line : layout.lines) {
    const int slack = layout.width - line.width;
    const int offset = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Right ? slack : slack / 2;
    for (TextRun& run : line.runs) run.x += offset;
  }
  return layout;
}

}  // namespace engine
