// The paging rules of the level lists: which page opens, which pages sit either side (they wrap),
// and which look each level's button takes. Plain arithmetic, so the panels stay thin.
#pragma once

namespace game::pages {

// Main levels per page of the selection panel.
inline constexpr int kMainPerPage = 12;
// Side-mode levels per page of the challenge list.
inline constexpr int kChallengePerPage = 20;

// Pages needed for `total` levels, never fewer than one so the wrap always has a page to land on.
int TotalPages(int total, int perPage);
// `chapter` held to [1, totalChap].
int ClampChapter(int chapter, int totalChap);
// The pages either side; the last page's next is the first, the first page's previous the last.
int PrevChap(int chapter, int totalChap);
int NextChap(int chapter, int totalChap);

// Where the selection panel opens for `total` main levels with `unlocked` of them unlocked.
struct MainPages {
  int totalChap = 1;
  int chapter = 1;
  int prevChap = 1;
  int nextChap = 1;
  int currentLevel = 0;  // the furthest unlocked level, which the play button starts
};
MainPages OpenMainPages(int total, int unlocked);

// The first level on 1-based page `chapter`.
int FirstLevelOfChap(int chapter, int perPage);

enum class Look { Hidden, Done, Current, Locked };
// A main level's button: hidden past the last level, the furthest unlocked level current, the
// ones before it done, the ones after it locked.
Look MainLook(int level, int total, int unlocked);

// The 0-based page a side mode's list opens on: the page of its highest playable level.
int ChallengeOpenPage(int unlocked, int count, int maxLevel, int perPage);
// The last 0-based page of a side mode's list.
int ChallengeLastPage(int count, int perPage);
// Step to the next or previous 0-based page, wrapping at both ends.
int ChallengeStep(int page, int step, int count, int perPage);

// A side mode's button for 0-based level `index`.
struct ChallengeLook {
  bool shown = false;
  bool selected = false;  // the highest playable level
  bool unlocked = false;
};
ChallengeLook ChallengeButton(int index, int unlocked, int count, int maxLevel, bool unlockAll);

}  // namespace game::pages
