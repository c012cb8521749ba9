#include "engine/text/RichText.h"

#include "engine/text/TextAnalysis.h"

namespace engine {
namespace {

// Sizes outside this range are typos, not intentions; such a tag shows as text.
constexpr int kMaxTagSize = 1000;

char32_t Lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

// Matches an ASCII word case-insensitively at text[pos]; returns the position after it or npos.
size_t Match(std::u32string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return std::u32string_view::npos;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[pos + i]) != static_cast<char32_t>(word[i])) return std::u32string_view::npos;
  return pos + word.size();
}

// "<size=N>" or "<size="N">" at pos: the size and the position after the tag.
bool MatchOpen(std::u32string_view text, size_t pos, int& size, size_t& end) {
  size_t p = Match(text, pos, "<size=");
  if (p == std::u32string_view::npos) return false;
  bool quoted = p < text.size() && text[p] == U'"';
  if (quoted) ++p;
  int value = 0;
  size_t digits = 0;
  while (p < text.size() && text[p] >= U'0' && text[p] <= U'9') {
    value = value * 10 + static_cast<int>(text[p] - U'0');
    if (value > kMaxTagSize) return false;
    ++p;
    ++digits;
  }
  if (digits == 0 || value < 1) return false;
  if (quoted) {
    if (p >= text.size() || text[p] != U'"') return false;
    ++p;
  }
  if (p >= text.size() || text[p] != U'>') return false;
  size = value;
  end = p + 1;
  return true;
}

}  // namespace

RichText ParseRichText(std::string_view utf8, int baseSize) {
  const std::u32string decoded = DecodeUtf8(utf8);
  std::u32string_view in(decoded);
  RichText out;
  out.text.reserve(in.size());
  out.sizes.reserve(in.size());
  std::vector<int> stack{baseSize};
  size_t i = 0;
  while (i < in.size()) {
    char32_t c = in[i];
    if (c == U'<') {
      int size = 0;
      size_t end = 0;
      if (MatchOpen(in, i, size, end)) {
        stack.push_back(size);
        i = end;
        continue;
      }
      size_t close = Match(in, i, "</size>");
      if (close != std::u32string_view::npos && stack.size() > 1) {
        stack.pop_back();
        i = close;
        continue;
      }
    }
    ++i;
    if (c == U'\t') c = U' ';
    if ((c < 0x20 && c != U'\n') || c == 0x7F) continue;  // fonts have no glyphs for controls
    out.text.push_back(c);
    out.sizes.push_back(stack.back());
  }
  return out;
}

}  // namespace engine
