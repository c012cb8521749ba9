// The paging rules of both level lists, as tables.
#include "game/menus/LevelPages.h"

#include <gtest/gtest.h>

namespace {

using namespace game::pages;

TEST(LevelPages, TheSelectionOpensOnThePageOfTheFurthestLevelWithItsNeighboursWrapping) {
  struct Case {
    int total, unlocked;
    int totalChap, chapter, prevChap, nextChap, currentLevel;
  };
  const Case cases[] = {
      {100, 30, 9, 3, 2, 4, 30},     // levels 25 to 36
      {100, 1, 9, 1, 9, 2, 1},       // the first page's previous is the last
      {100, 100, 9, 9, 8, 1, 100},   // the last page's next is the first
      {100, 500, 9, 9, 8, 1, 100},   // an unlocked count past the levels is held to them
      {100, 0, 9, 1, 9, 2, 0},       // nothing unlocked still opens page 1
      {25, 30, 3, 3, 2, 1, 25},
      {12, 12, 1, 1, 1, 1, 12},      // one page is its own neighbour
      {0, 5, 1, 1, 1, 1, 0},         // no levels: still a page to stand on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " levels, " << c.unlocked << " unlocked");
    const MainPages p = OpenMainPages(c.total, c.unlocked);
    EXPECT_EQ(p.totalChap, c.totalChap);
    EXPECT_EQ(p.chapter, c.chapter);
    EXPECT_EQ(p.prevChap, c.prevChap);
    EXPECT_EQ(p.nextChap, c.nextChap);
    EXPECT_EQ(p.currentLevel, c.currentLevel);
  }
}

TEST(LevelPages, ChaptersAreHeldToTheirRange) {
  const int cases[][3] = {{0, 9, 1}, {-4, 9, 1}, {10, 9, 9}, {5, 9, 5}, {3, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(ClampChapter(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST(LevelPages, EachLevelTakesOneLook) {
  struct Case {
    int level, total, unlocked;
    Look look;
  };
  const Case cases[] = {
      {25, 100, 30, Look::Done},    {29, 100, 30, Look::Done},     {30, 100, 30, Look::Current},
      {31, 100, 30, Look::Locked},  {36, 100, 30, Look::Locked},   {97, 100, 30, Look::Locked},
      {100, 100, 30, Look::Locked}, {101, 100, 30, Look::Hidden},  {108, 100, 30, Look::Hidden},
      {100, 100, 100, Look::Current}, {99, 100, 100, Look::Done},  // all unlocked: none locked
      {25, 25, 30, Look::Current},  {26, 25, 30, Look::Hidden},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainLook(c.level, c.total, c.unlocked), c.look)
        << "level " << c.level << " of " << c.total << ", " << c.unlocked << " unlocked";
  EXPECT_EQ(FirstLevelOfChap(3, kMainPerPage), 25);
  EXPECT_EQ(FirstLevelOfChap(9, kMainPerPage), 97);
}

TEST(LevelPages, ASideModeOpensOnThePageOfItsHighestPlayableLevel) {
  struct Case {
    int unlocked, count, maxLevel, page;
  };
  const Case cases[] = {
      {1, 40, 10, 0},    {20, 40, 20, 0},  // level 20 is the last of page 0
      {21, 40, 30, 1},   {25, 40, 20, 0},  // the band caps the page, not the stored count
      {40, 40, 40, 1},   {60, 40, 40, 1},  // past the levels: the last page
      {0, 40, 0, 0},     {5, 0, 0, 0},     // nothing playable, or no levels: page 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChallengeOpenPage(c.unlocked, c.count, c.maxLevel, kChallengePerPage), c.page)
        << c.unlocked << " unlocked, " << c.count << " levels, max " << c.maxLevel;
}

TEST(LevelPages, SideModePagesWrapBothWays) {
  EXPECT_EQ(ChallengeStep(0, 1, 45, 20), 1);
  EXPECT_EQ(ChallengeStep(2, 1, 45, 20), 0);
  EXPECT_EQ(ChallengeStep(0, -1, 45, 20), 2);
  EXPECT_EQ(ChallengeStep(0, 1, 20, 20), 0);
  EXPECT_EQ(ChallengeStep(0, -1, 0, 20), 0);
}

TEST(LevelPages, SideModeButtonsMarkTheHighestPlayableLevel) {
  struct Case {
    int index, unlocked, count, maxLevel;
    bool unlockAll;
    ChallengeLook look;
  };
  const Case cases[] = {
      {0, 1, 10, 10, false, {true, true, true}},
      {0, 5, 10, 10, false, {true, false, true}},
      {4, 5, 10, 10, false, {true, true, true}},
      {5, 5, 10, 10, false, {true, false, false}},
      {5, 8, 10, 5, false, {true, false, false}},   // past the band's max: locked
      {9, 3, 10, 10, true, {true, false, true}},    // unlock-all opens every button
      {10, 3, 10, 10, false, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.unlocked << " unlocked");
    const ChallengeLook l = ChallengeButton(c.index, c.unlocked, c.count, c.maxLevel, c.unlockAll);
    EXPECT_EQ(l.shown, c.look.shown);
    EXPECT_EQ(l.selected, c.look.selected);
    EXPECT_EQ(l.unlocked, c.look.unlocked);
  }
}

}  // namespace
