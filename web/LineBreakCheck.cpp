// Prints ICU's line break opportunities for texts of every script the game is translated into,
// with the root rules and with Japanese phrases. scripts/web builds it natively (the system's ICU,
// all of its data) and for the browser (the cut-down data) and fails when the two disagree, so
// the browser's data is proven to hold everything the line breaker reads.
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>

int main() {
  const char* texts[] = {
      "Grab the gem before the guard turns round!",
      "Ergreife den Edelstein, bevor sich der Wächter umdreht.",
      "Хватай камень, пока охранник не обернулся.",
      "خذ الجوهرة قبل أن يستدير الحارس",
      "पहरेदार के मुड़ने से पहले रत्न पकड़ो।",
      "Lấy viên ngọc trước khi lính gác quay lại.",
      "警備員が振り向く前に宝石をつかめ！ステージ３をクリアしました。",
      "在警卫转身之前抓住宝石！第三关已通过。",
      "경비원이 돌아서기 전에 보석을 잡아라! 레벨 3 클리어.",
      "Level 12 \xF0\x9F\x92\x8E\xF0\x9F\x8F\x86 x3 (100%)",
  };
  const char* locales[] = {"", "ja@lw=phrase"};
  int failures = 0;
  for (const char* name : locales) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createLineInstance(icu::Locale(name), status));
    if (U_FAILURE(status) || !b) {
      std::printf("%s: no line breaker: %s\n", name, u_errorName(status));
      ++failures;
      continue;
    }
    for (const char* text : texts) {
      const icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
      b->setText(s);
      std::printf("%s|", name);
      for (int32_t at = b->first(); at != icu::BreakIterator::DONE; at = b->next()) std::printf(" %d", at);
      std::printf("\n");
    }
  }
  return failures;
}
