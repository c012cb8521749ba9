/*
 * Turns level counts and progress into page numbers and button looks, working on its arguments
 * alone with no stored state. Main pages count from 1 and side-mode pages from 0, so the two sets
 * of helpers must not be mixed. An empty list still gives a valid page.
 */
#include "game/menus/LevelPages.h"

#include <algorithm>

namespace game::pages {

int TotalPages(int total, int perPage) {
  if (perPage <= 0 || total <= 0) return 1;
  // Rounds up: 25 levels at 12 a page give 36 / 12 = 3 pages.
  return (total + perPage - 1) / perPage;
}

int ClampChapter(int chapter, int totalChap) { return std::clamp(chapter, 1, std::max(1, totalChap)); }

int PrevChap(int chapter, int totalChap) { return chapter <= 1 ? std::max(1, totalChap) : chapter - 1; }

int NextChap(int chapter, int totalChap) { return chapter >= totalChap ? 1 : chapter + 1; }

MainPages OpenMainPages(int total, int unlocked) {
  MainPages p;
  p.totalChap = TotalPages(total, kMainPerPage);
  const int u = std::clamp(unlocked, 0, std::max(0, total));
  p.currentLevel = u;
  // Rounding up keeps a page's last level on it: 12 unlocked opens page 1, 13 opens page 2. With 0
  // unlocked the division gives 0, which the clamp raises to 1.
  p.chapter = ClampChapter((u + kMainPerPage - 1) / kMainPerPage, p.totalChap);
  p.prevChap = PrevChap(p.chapter, p.totalChap);
  p.nextChap = NextChap(p.chapter, p.totalChap);
  return p;
}

int FirstLevelOfChap(int chapter, int perPage) { return perPage * chapter - perPage + 1; }

Look MainLook(int level, int total, int unlocked) {
  if (level > total) return Look::Hidden;
  // Capped at the total, so an unlocked count of 51 with 50 levels leaves level 50 current.
  const int l = std::min(total, unlocked);
  if (level > l) return Look::Locked;
  return level == l ? Look::Current : Look::Done;
}

int ChallengeOpenPage(int unlocked, int count, int maxLevel, int perPage) {
  if (perPage <= 0) return 0;
  // The floor of 1 keeps m - 1 from going negative: 20 playable levels open page 0, 21 open page
  // 1.
  const int m = std::max(1, std::min({unlocked, count, maxLevel}));
  return std::min((m - 1) / perPage, ChallengeLastPage(count, perPage));
}

int ChallengeLastPage(int count, int perPage) {
  if (perPage <= 0 || count <= 0) return 0;
  return (count - 1) / perPage;
}

int ChallengeStep(int page, int step, int count, int perPage) {
  const int last = ChallengeLastPage(count, perPage);
  const int next = page + step;
  if (next > last) return 0;
  if (next < 0) return last;
  return next;
}

ChallengeLook ChallengeButton(int index, int unlocked, int count, int maxLevel, bool unlockAll) {
  ChallengeLook look;
  if (index < 0 || index + 1 > count) return look;
  const int m = std::min({unlocked, count, maxLevel});
  look.shown = true;
  look.selected = index + 1 == m;
  look.unlocked = unlockAll || index + 1 <= m;
  return look;
}

}  // namespace game::pages
