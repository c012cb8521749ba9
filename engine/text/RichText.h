// Rich-text markup of labels: <size=N>…</size> (N in pixels, nestable) over UTF-8 text.
// Anything that is not a well-formed size tag, including an unmatched </size>, stays as text,
// so an authoring slip shows on screen instead of silently eating characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichText {
  std::u32string text;     // code points with the tags removed
  std::vector<int> sizes;  // pixel size of each code point of text
};

// Invalid UTF-8 becomes U+FFFD; tabs become spaces and other control characters but "\n" go.
RichText ParseRichText(std::string_view utf8, int baseSize);

}  // namespace engine
