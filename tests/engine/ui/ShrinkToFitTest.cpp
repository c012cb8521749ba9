// A dialog kept whole on a short screen: scaled down only as far as the room between the margins
// needs, then moved in from the margin it crosses; left alone where it fits.
#include "engine/ui/ShrinkToFit.h"
#include "tests/engine/ui/UiFixture.h"

#include <ostream>

namespace uitest {
namespace {

using engine::ShrinkToFit;
using engine::UiRect;
using engine::Vec2;

struct FitCase {
  const char* name;
  float parentHeight;  // the parent is 1080 wide from (0, 0)
  Vec2 pivot;
  UiRect local;
  float scale;
  Vec2 shift;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public testing::TestWithParam<FitCase> {};

// Margins: 150 at the foot (the banner), 20 at the head.
TEST_P(Fit, ShrinksAndMovesOnlyAsFarAsTheRoomNeeds) {
  const FitCase& c = GetParam();
  ShrinkToFit shrink;
  shrink.bottom = 150;
  shrink.top = 20;
  const ShrinkToFit::Fit f = shrink.FitIn({{0, 0}, {1080, c.parentHeight}}, c.pivot, c.local);
  EXPECT_FLOAT_EQ(f.scale, c.scale);
  EXPECT_FLOAT_EQ(f.shift.x, c.shift.x);
  EXPECT_FLOAT_EQ(f.shift.y, c.shift.y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Fit,
    testing::Values(
        FitCase{"fits_tall_phone", 2400, {540, 1200}, {{-450, -870}, {450, 870}}, 1, {0, 0}},
        // 1740 high at 9:16 fits the 1750 of room but reaches 90 into the banner: up by 60.
        FitCase{"fits_but_under_the_banner", 1920, {540, 960}, {{-450, -870}, {450, 870}}, 1, {0, 60}},
        // 3:4: 1270 of room for 1740, so 0.7299 of it, centred on 720: 85 too low.
        FitCase{"too_tall_for_3x4", 1440, {540, 720}, {{-450, -870}, {450, 870}}, 1270.0f / 1740.0f,
                {0, 150 - (720 - 870 * 1270.0f / 1740.0f)}},
        FitCase{"too_wide", 1920, {540, 960}, {{-600, -100}, {600, 100}}, 0.9f, {0, 0}},
        FitCase{"pushed_past_the_head", 1920, {540, 1850}, {{-100, -100}, {100, 100}}, 1, {0, -50}},
        FitCase{"empty_rectangle_untouched", 1440, {540, 0}, {{0, 0}, {0, 0}}, 1, {0, 0}}));

}  // namespace
}  // namespace uitest
