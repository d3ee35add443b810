/*
 * Tests the static members reached through CV: defaults, the seeded generator, numeric, angle,
 * distance and colour helpers, list utilities, sound settings, the console, the bitmap cache,
 * screen sizing, tweens and access to members by name. Every test starts and ends with
 * initStatics, so no static value carries over from one test to the next. Several expected numbers
 * are traced by hand from the generator and rounding rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/tweens/misc/Alarm.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "plinth/geom/Point.hpp"
#include "rt/StdRandom.hpp"
#include "support/ErrorText.hpp"

using corvel::CV;

namespace {

class CVTest : public ::testing::Test {
 protected:
  void SetUp() override { CV::initStatics(); }
  void TearDown() override { CV::initStatics(); }
};

TEST_F(CVTest, DefaultsBeforeAnEngine) {
  EXPECT_FALSE(CV::renderMode.has_value());
  EXPECT_EQ(CV::screen, nullptr);
  EXPECT_EQ(CV::engine, nullptr);
  EXPECT_EQ(CV::stage, nullptr);
  EXPECT_EQ(CV::entity, nullptr);
  EXPECT_EQ(CV::bounds, nullptr);
  EXPECT_EQ(CV::width, 0);
  EXPECT_EQ(CV::height, 0);
  EXPECT_EQ(CV::rate, 1);
  EXPECT_EQ(CV::defaultFont, "font/04B_03__.ttf");
  ASSERT_NE(CV::camera, nullptr);
  EXPECT_EQ(CV::camera->x, 0);
  ASSERT_NE(CV::tweener, nullptr);
  EXPECT_TRUE(CV::tweener->active);
  EXPECT_EQ(CV::get_volume(), 1);
  EXPECT_EQ(CV::get_pan(), 0);
  EXPECT_EQ(CV::randomSeed, 0);
  EXPECT_EQ(CV::get_NUMBER_MAX_VALUE(), 1.79e308);
  // Both factors are negative: DEG = -180/π and RAD = -π/180.
  EXPECT_DOUBLE_EQ(CV::get_DEG() * std::numbers::pi, -180);
  EXPECT_DOUBLE_EQ(CV::get_RAD() * -180, std::numbers::pi);
}

TEST_F(CVTest, InitStaticsReplacesTheSharedObjects) {
  auto camera = CV::camera;
  CV::camera->x = 5;
  CV::width = 9;
  CV::initStatics();
  // initStatics makes a new camera rather than resetting the old one.
  EXPECT_NE(CV::camera, camera);
  EXPECT_EQ(CV::camera->x, 0);
  EXPECT_EQ(CV::width, 0);
}

TEST_F(CVTest, GeneratorFollowsTheMinimalStandardSequence) {
  CV::set_randomSeed(1);
  // Seed 1 times 16807 gives 16807, and each draw is the new seed divided by 2^31 - 1.
  EXPECT_DOUBLE_EQ(CV::random(), 16807 / 2147483647.0);
  EXPECT_EQ(CV::_seed, 16807);
  CV::random();
  EXPECT_EQ(CV::_seed, 282475249);  // 16807^2
  CV::random();
  EXPECT_EQ(CV::_seed, 1622650073);  // 16807^3 mod 2^31-1
  CV::set_randomSeed(1);
  // After seed 1 the first draw is about 0.0000078, so rand(10) floors to 0; rand(0) is 0 for any
  // draw.
  EXPECT_EQ(CV::rand(10), 0);
  EXPECT_EQ(CV::rand(0), 0);
}

TEST_F(CVTest, UnseededGeneratorDrawsZero) {
  // A seed of 0 stays 0 under multiplication, so every draw is 0.
  EXPECT_EQ(CV::random(), 0);
  EXPECT_EQ(CV::rand(10), 0);
}

TEST_F(CVTest, SeedIsClampedToTheGeneratorRange) {
  struct Case {
    int32_t in, out;
  } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {42, 42}};
  for (auto c : cases) {
    // Seeds below 1 become 1 and 2^31 - 1 becomes 2^31 - 2, which keeps the seed inside 1..2^31 -
    // 2.
    EXPECT_EQ(CV::set_randomSeed(c.in), c.out) << c.in;
    EXPECT_EQ(CV::randomSeed, c.out);
    EXPECT_EQ(CV::_seed, c.out);
  }
}

TEST_F(CVTest, RandomizeSeedStaysInRange) {
  rt::StdRandom::seed(7);
  CV::randomizeSeed();
  EXPECT_GE(CV::randomSeed, 1);
  EXPECT_LE(CV::randomSeed, 2147483646);
}

TEST_F(CVTest, ChoosePicksOneAndRefusesEmptyLists) {
  CV::set_randomSeed(3);
  EXPECT_EQ(CV::choose(7), 7);
  // 3 × 16807 × 16807 = 847425747: the second draw is 0.39..., so rand(3) is 1.
  EXPECT_EQ(CV::choose(std::vector<int>{1, 2, 3}), 2);
  int32_t seed = CV::_seed;
  EXPECT_EQ(testing_support::errorText([] { CV::choose(std::vector<int>{}); }),
            "Can't choose a random element on an empty array");
  EXPECT_EQ(testing_support::errorText([] { CV::choose(); }),
            "Can't choose a random element on an empty array");
  EXPECT_EQ(CV::_seed, seed);  // no draw for a refused choice
}

TEST_F(CVTest, ShuffleDrawsOncePerStep) {
  CV::set_randomSeed(42);
  std::vector<int> v{1, 2, 3, 4, 5};
  CV::shuffle(v);
  // Draws 705894, 1126542223, ... give j = 0, 2, 2, 0 for i = 4, 3, 2, 1.
  EXPECT_EQ(v, (std::vector<int>{2, 5, 4, 3, 1}));
  // Shuffling five elements takes four draws, one for each i from 4 down to 1, so the seed ends
  // where four plain draws leave it.
  CV::set_randomSeed(42);
  for (int i = 0; i < 4; ++i) CV::random();
  int32_t afterFour = CV::_seed;
  CV::set_randomSeed(42);
  CV::shuffle(v);
  EXPECT_EQ(CV::_seed, afterFour);
}

TEST_F(CVTest, ClampAcceptsReversedBounds) {
  // With the bounds given high first, 10 then 0, the value is still held within 0..10.
  EXPECT_EQ(CV::clamp(5, 10, 0), 5);
  EXPECT_EQ(CV::clamp(-3, 10, 0), 0);
  EXPECT_EQ(CV::clamp(12, 10, 0), 10);
  EXPECT_EQ(CV::clamp(12, 0, 10), 10);
  EXPECT_EQ(CV::clamp(-1, 0, 10), 0);
}

TEST_F(CVTest, RoundTakesHalvesUpward) {
  struct Case {
    double num;
    int32_t precision;
    double out;
  };
  // Halves go up, so -2.5 rounds to -2. 1.005 is stored just below 1.005, so it gives 1. A
  // negative precision rounds to tens or hundreds, so 1250 at -2 gives 1300.
  const Case cases[] = {{2.5, 0, 3},      {-2.5, 0, -2},      {-1.5, 0, -1},     {-0.6, 0, -1},
                        {-0.5, 0, 0},     {1.005, 2, 1},      {1.2345, 2, 1.23}, {-1.26, 1, -1.3},
                        {1250, -2, 1300}, {-1250, -2, -1200}, {0.45, 1, 0.5}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CV::round(c.num, c.precision), c.out) << c.num << " " << c.precision;
}

TEST_F(CVTest, AnglesTurnCounterClockwiseOnScreen) {
  // Screen y grows downward, so a point straight up at (0, -1) lies at 90 degrees.
  EXPECT_DOUBLE_EQ(CV::angle(0, 0, 0, -1), 90);
  EXPECT_DOUBLE_EQ(CV::angle(0, 0, -1, 0), 180);
  EXPECT_DOUBLE_EQ(CV::angle(0, 0, 1, 0), 0);
  EXPECT_DOUBLE_EQ(CV::angle(0, 0, 0, 1), 270);
  // The difference is the signed shortest turn: from 350 to 10 is +20, not -340.
  EXPECT_DOUBLE_EQ(CV::angleDifference(350, 10), 20);
  EXPECT_DOUBLE_EQ(CV::angleDifference(10, 350), -20);
  EXPECT_TRUE(std::isinf(CV::angleDifference(0, INFINITY)));
}

TEST_F(CVTest, ScaleOfAnEmptySourceRangeGivesTheTargetStart) {
  EXPECT_DOUBLE_EQ(CV::scale(5, 0, 10, 0, 100), 50);
  // The source range 3..3 is empty, so the result is the target start, 10.
  EXPECT_EQ(CV::scale(5, 3, 3, 10, 20), 10);
  EXPECT_EQ(CV::scaleClamp(20, 0, 10, 0, 100), 100);
  EXPECT_EQ(CV::scaleClamp(20, 0, 10, 100, 0), 0);
  EXPECT_EQ(CV::scaleClamp(-5, 0, 10, 100, 0), 100);
  EXPECT_EQ(CV::scaleClamp(-5, 0, 10, 0, 100), 0);
  // A reversed target range works too: 2 of 0..10 maps to 100 - 20 = 80.
  EXPECT_EQ(CV::scaleClamp(2, 0, 10, 100, 0), 80);
  EXPECT_EQ(CV::scale(2, 10, 0, 0, 100), 80);
}

TEST_F(CVTest, SmallNumericHelpers) {
  EXPECT_EQ(CV::sign(-0.1), -1);
  EXPECT_EQ(CV::sign(0.1), 1);
  EXPECT_EQ(CV::sign(0), 0);
  // NaN is neither above nor below zero, so sign gives 0.
  EXPECT_EQ(CV::sign(NAN), 0);
  EXPECT_EQ(CV::approach(0, 10, 3), 3);
  // approach moves by at most the step and never overshoots, so 9 toward 10 stops at 10.
  EXPECT_EQ(CV::approach(9, 10, 3), 10);
  EXPECT_EQ(CV::approach(10, 0, 3), 7);
  EXPECT_EQ(CV::approach(2, 0, 3), 0);
  EXPECT_EQ(CV::lerp(2, 4, 0.5), 3);
  // Without t, lerp returns the end value.
  EXPECT_EQ(CV::lerp(2, 4), 4);
  EXPECT_EQ(CV::lerp(4, 2, 0.25), 3.5);
  EXPECT_EQ(CV::distance(0, 0, 3, 4), 5);
  EXPECT_EQ(CV::distance(3, 4), 5);
  EXPECT_EQ(CV::distance(1, 1, 4, -3), 5);
  EXPECT_EQ(CV::distanceSquared(3, 4), 25);
  EXPECT_EQ(CV::distanceSquared(1, 2, 4, 6), 25);
}

// Every side and every corner of the rectangle (0, 0, 10, 10), each at a 3-4-5 distance.
TEST_F(CVTest, DistancesBetweenRectanglesAndPoints) {
  struct PointCase {
    double px, py, out;
  };
  const PointCase points[] = {
      {5, 5, 0},  {10, 10, 0}, {0, 5, 0},   {5, 0, 0},   {5, 12, 2},  {5, -2, 2},  {-3, 5, 3},
      {13, 5, 3}, {13, 14, 5}, {13, -4, 5}, {-3, 14, 5}, {-3, -4, 5}, {10, 13, 3}, {-4, 10, 4},
  };
  for (const PointCase& c : points)
    EXPECT_EQ(CV::distanceRectPoint(c.px, c.py, 0, 0, 10, 10), c.out) << c.px << "," << c.py;

  struct RectCase {
    double x1, y1, w1, h1, out;
  };
  // Gaps are measured edge to edge. The rectangle at x = 20 starts 10 to the right of the
  // reference, one at x = -14 with width 4 ends 10 to its left, and touching rectangles are 0
  // apart.
  const RectCase rects[] = {
      {5, 5, 10, 10, 0}, {0, 15, 10, 10, 5}, {0, -15, 10, 10, 5}, {20, 0, 10, 10, 10}, {-14, 2, 4, 4, 10},
      {13, 14, 5, 5, 5}, {13, -9, 5, 5, 5},  {-8, 14, 5, 5, 5},   {-8, -9, 5, 5, 5},   {10, 0, 5, 5, 0},
  };
  for (const RectCase& c : rects) {
    EXPECT_EQ(CV::distanceRects(c.x1, c.y1, c.w1, c.h1, 0, 0, 10, 10), c.out) << c.x1 << "," << c.y1;
    // Swapping the two rectangles must give the same distance.
    EXPECT_EQ(CV::distanceRects(0, 0, 10, 10, c.x1, c.y1, c.w1, c.h1), c.out)
        << "swapped " << c.x1 << "," << c.y1;
  }
}

TEST_F(CVTest, ObjectsAreMovedThroughTheirXAndYFields) {
  plinth::geom::Point p(0, 0), anchor(10, 0);
  // The target (6, 8) is 10 away, so a step of 5 goes halfway along the 3-4-5 line, to (3, 4).
  CV::stepTowards(p, 6, 8, 5);
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, 4);
  // A step longer than the remaining distance stops on the target.
  CV::stepTowards(p, 10, 0, 100);
  EXPECT_DOUBLE_EQ(p.x, 10);
  EXPECT_DOUBLE_EQ(p.y, 0);
  plinth::geom::Point far(16, 8);
  // (16, 8) is 10 from the anchor (10, 0), past the limit of 5, so it is pulled back along that
  // line to the point 5 away, (13, 4).
  CV::anchorTo(far, anchor, 5);
  EXPECT_DOUBLE_EQ(far.x, 13);
  EXPECT_DOUBLE_EQ(far.y, 4);
  plinth::geom::Point near(12, 1);
  // (12, 1) is already within 5 of the anchor and is left alone.
  CV::anchorTo(near, anchor, 5);
  EXPECT_DOUBLE_EQ(near.x, 12);
  EXPECT_DOUBLE_EQ(near.y, 1);
  plinth::geom::Point out(0, 0);
  CV::angleXY(out, 270, 2, 5, 5);  // 270 points straight down the screen
  EXPECT_NEAR(out.x, 5, 1e-12);
  EXPECT_NEAR(out.y, 7, 1e-12);
  plinth::geom::Point q(20, 0);
  CV::rotateAround(q, anchor, 90);
  EXPECT_NEAR(q.x, 10, 1e-9);
  EXPECT_NEAR(q.y, -10, 1e-9);  // counter-clockwise on a y-down screen
  plinth::geom::Point r(-5, 50);
  // Clamping with a padding of 2 keeps the point within 2..18 on each axis of the 20 by 20
  // rectangle.
  CV::clampInRect(r, 0, 0, 20, 20, 2);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 18);
  CV::setCamera(3, 4);
  EXPECT_EQ(CV::camera->x, 3);
  CV::resetCamera();
  EXPECT_EQ(CV::camera->y, 0);
}

TEST_F(CVTest, ColourConversions) {
  struct HsvCase {
    double h, s, v;
    int32_t out;
  };
  // One hue in each of the six sectors, off its middle so that q and t differ
  // (0.2085 and 0.7085 are 75 and 255 degrees once truncated).
  const HsvCase hsv[] = {
      {0, 1, 1, 0xFF0000},      {1.0 / 3, 1, 1, 0x00FF00}, {1, 1, 1, 0xFF0000},     {-0.5, 1, 1, 0},
      {0.125, 1, 1, 0xFFBF00},  {0.2085, 1, 1, 0xBFFF00},  {0.375, 1, 1, 0x00FF3F}, {0.625, 1, 1, 0x003FFF},
      {0.7085, 1, 1, 0x3F00FF}, {0.875, 1, 1, 0xFF00BF},   {0.5, 1, 1, 0x00FFFF},   {0, 0.5, 0.5, 0x7F3F3F},
  };
  // Channels are truncated, so s = 0.5 and v = 0.5 give 127.5 → 0x7F and 63.75 → 0x3F. A hue below
  // 0 gives black.
  for (const HsvCase& c : hsv)
    EXPECT_EQ(CV::getColorHSV(c.h, c.s, c.v), c.out) << c.h << " " << c.s << " " << c.v;
  EXPECT_DOUBLE_EQ(CV::getColorHue(0xFF00FF), 300.0 / 360);
  EXPECT_DOUBLE_EQ(CV::getColorHue(0xFFFF00), 60.0 / 360);
  EXPECT_DOUBLE_EQ(CV::getColorHue(0x00FFFF), 180.0 / 360);
  EXPECT_DOUBLE_EQ(CV::getColorHue(0x0000FF), 240.0 / 360);
  // For 0xFF8040 the channel range is 255 - 64 = 191, and the hue is (128 - 64) / 191 × 60 =
  // 3840/191 degrees, divided by 360.
  EXPECT_NEAR(CV::getColorHue(0xFF8040), 3840.0 / 191 / 360, 1e-12);
  EXPECT_NEAR(CV::getColorHue(0x40FF80), (3840.0 / 191 + 120) / 360, 1e-12);
  EXPECT_DOUBLE_EQ(CV::getColorSaturation(0xFF8040), 191.0 / 255);
  // Saturation is the range over the maximum: (128 - 32) / 128 = 0.75.
  EXPECT_DOUBLE_EQ(CV::getColorSaturation(0x804020), 0.75);
  EXPECT_DOUBLE_EQ(CV::getColorValue(0x408020), 128.0 / 255);
  EXPECT_DOUBLE_EQ(CV::getColorHue(0x00FF00), 1.0 / 3);
  // A grey has no channel range, so its hue comes out as 0.
  EXPECT_EQ(CV::getColorHue(0x808080), 0);
  EXPECT_EQ(CV::getColorSaturation(0), 0);
  EXPECT_DOUBLE_EQ(CV::getColorValue(0x00FF00), 1);
  EXPECT_EQ(CV::getColorRGB(0x12, 0x34, 0x56), 0x123456);
  EXPECT_EQ(CV::getRed(0x123456), 0x12);
  EXPECT_EQ(CV::getGreen(0x123456), 0x34);
  EXPECT_EQ(CV::getBlue(0x123456), 0x56);
  // The alpha byte is ignored, and red is still bits 16 to 23.
  EXPECT_EQ(CV::getRed(static_cast<int32_t>(0xFF8899AAu)), 0x88);
}

TEST_F(CVTest, ColorLerpTruncatesEachChannel) {
  int32_t black = static_cast<int32_t>(0xFF000000u), blue = static_cast<int32_t>(0xFF0000FFu);
  // Each channel moves by its difference times t, truncated. Blue rises by 127.5, which truncates
  // to 127 (0x7F). In the 0.25 case alpha falls by 63.75, which truncates to 63, taking 0xFF to
  // 0xC0.
  EXPECT_EQ(static_cast<uint32_t>(CV::colorLerp(black, blue, 0.5)), 0xFF00007Fu);
  EXPECT_EQ(CV::colorLerp(black, blue), blue);
  // A t below 0 gives the start colour.
  EXPECT_EQ(CV::colorLerp(black, blue, -1), black);
  EXPECT_EQ(CV::colorLerp(0x0000FF, 0x000000, 0.5), 0x000080);  // toward zero for a falling channel
  // Alpha is an unsigned byte; each channel moves on its own.
  EXPECT_EQ(static_cast<uint32_t>(CV::colorLerp(static_cast<int32_t>(0xFF10A030u), 0x00305110, 0.25)),
            0xC0188D28u);
  EXPECT_EQ(CV::colorLerp(black, blue, 1), blue);
  EXPECT_EQ(CV::colorLerp(black, blue, 0), black);
}

TEST_F(CVTest, NextAndPrevWrapOrStop) {
  std::vector<int> list{1, 2, 3};
  // next wraps from the last element to the first unless wrapping is turned off, and then it stays
  // on the last.
  EXPECT_EQ(CV::next(3, list), 1);
  EXPECT_EQ(CV::next(3, list, false), 3);
  EXPECT_EQ(CV::prev(1, list), 3);
  EXPECT_EQ(CV::prev(1, list, false), 1);
  EXPECT_EQ(CV::next(1, list), 2);
  EXPECT_EQ(CV::next(2, list, false), 3);
  EXPECT_EQ(CV::prev(3, list), 2);
  EXPECT_EQ(CV::prev(2, list, false), 1);
  // A value not in the list gives the first element either way.
  EXPECT_EQ(CV::next(9, list), 1);
  EXPECT_EQ(CV::next(9, list, false), 1);
  std::vector<int> empty;
  // An empty list gives no value.
  EXPECT_FALSE(CV::next(1, empty).has_value());
  EXPECT_FALSE(CV::prev(1, empty).has_value());
  // swap returns whichever of the two values the first argument is not.
  EXPECT_EQ(CV::swap(1, 1, 2), 2);
  EXPECT_EQ(CV::swap(2, 1, 2), 1);
}

TEST_F(CVTest, InsertSortedKeyAndFrames) {
  auto cmp = [](int a, int b) { return a - b; };
  std::vector<int> v{1, 3, 5};
  CV::insertSortedKey(v, 4, cmp);
  EXPECT_EQ(v, (std::vector<int>{1, 3, 4, 5}));
  // A value already present is not inserted again.
  CV::insertSortedKey(v, 3, cmp);
  EXPECT_EQ(v, (std::vector<int>{1, 3, 4, 5}));
  std::vector<int> e;
  CV::insertSortedKey(e, 2, cmp);
  EXPECT_EQ(e, (std::vector<int>{2}));
  CV::insertSortedKey(v, 0, cmp);
  EXPECT_EQ(v, (std::vector<int>{0, 1, 3, 4, 5}));
  CV::insertSortedKey(v, 9, cmp);
  EXPECT_EQ(v, (std::vector<int>{0, 1, 3, 4, 5, 9}));
  CV::insertSortedKey(v, 2, cmp);
  EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 9}));
  // The third argument counts skipped frames, so the step is skip + 1: going from 5 to 1 in steps
  // of 2 gives 5, 3, 1.
  EXPECT_EQ(CV::frames(5, 1, 1), (std::vector<int32_t>{5, 3, 1}));
  EXPECT_EQ(CV::frames(1, 4), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(CV::frames(0, 7, 2), (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(CV::frames(3, 0), (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_EQ(CV::frames(2, 2), (std::vector<int32_t>{2}));
  EXPECT_EQ(CV::frames(1, 3, -3), (std::vector<int32_t>{1, 2, 3}));  // a step below 1 still ends
}

TEST_F(CVTest, VolumeAndPanClamp) {
  // Volume has only a lower bound, 0, so 3 is kept as given.
  EXPECT_EQ(CV::set_volume(-2), 0);
  EXPECT_EQ(CV::_volume, 0);
  EXPECT_EQ(CV::_soundTransform->volume, 0);
  EXPECT_EQ(CV::set_volume(3), 3);
  EXPECT_EQ(CV::_soundTransform->volume, 3);
  // Pan is clamped to -1..1.
  EXPECT_EQ(CV::set_pan(5), 1);
  EXPECT_EQ(CV::set_pan(-5), -1);
  EXPECT_EQ(CV::_soundTransform->pan, -1);
  CV::_soundTransform->pan = 0.25;  // a repeated value leaves the transform untouched
  CV::set_pan(-1);
  EXPECT_EQ(CV::_soundTransform->pan, 0.25);
}

TEST_F(CVTest, LoggingCreatesNoConsoleButReachesOneOnceRead) {
  // The first log call leaves no line in the console; the log lines checked below come only from
  // later calls.
  CV::log("x", 1, 2.5);
  CV::watch({"a"});
  EXPECT_FALSE(CV::consoleEnabled());
  EXPECT_EQ(CV::_console, nullptr);
  auto console = CV::get_console();
  EXPECT_TRUE(CV::consoleEnabled());
  EXPECT_EQ(CV::get_console(), console);
  CV::log("x", 1, 2.5, nullptr);
  CV::log("two\nlines");
  // null is written as "null", and a string with a newline becomes two lines.
  EXPECT_EQ(console->logLines(), (std::vector<std::string>{"x 1 2.5 null", "two", "lines"}));
  CV::watch({"a", "b"});
  CV::watch({"c"});
  EXPECT_EQ(console->watchList(), (std::vector<std::string>{"x", "y", "a", "b", "c"}));
}

TEST_F(CVTest, UnknownBitmapIsNotCached) {
  EXPECT_EQ(CV::getBitmap("graphics/none.png"), nullptr);
  // A failed load is not stored, so removal reports false.
  EXPECT_FALSE(CV::_bitmap.contains("graphics/none.png"));
  EXPECT_FALSE(CV::removeBitmap("graphics/none.png"));
}

TEST_F(CVTest, ResizeDividesTheWindowByTheFullScale) {
  CV::screen = std::make_shared<corvel::Screen>();
  CV::bounds = std::make_shared<plinth::geom::Rectangle>();
  CV::screen->set_scale(2);
  CV::screen->set_scaleX(1.5);
  EXPECT_EQ(CV::screen->fullScaleX, 3);
  EXPECT_TRUE(CV::screen->needsResize);
  // The full x scale is 2 × 1.5 = 3, so the width is 1000 / 3, truncated to 333. The height is 700
  // / 2 = 350, and halfWidth is 333 / 2 = 166.5.
  CV::resize(1000, 700);
  EXPECT_EQ(CV::width, 333);
  EXPECT_EQ(CV::height, 350);
  EXPECT_EQ(CV::halfWidth, 166.5);
  EXPECT_EQ(CV::bounds->width, 333);
  EXPECT_EQ(CV::screen->width, 333);
  EXPECT_FALSE(CV::screen->needsResize);
}

TEST_F(CVTest, SetRenderModeMakesOrResetsTheScreen) {
  CV::set_renderMode(corvel::RenderMode::HARDWARE);
  ASSERT_NE(CV::screen, nullptr);
  auto screen = CV::screen;
  screen->set_x(7);
  // Setting the same mode again keeps the screen object but resets its position.
  CV::set_renderMode(corvel::RenderMode::HARDWARE);
  EXPECT_EQ(CV::screen, screen);
  EXPECT_EQ(screen->x, 0);
}

TEST_F(CVTest, AlarmFiresOnceOnTheEngineTweener) {
  int fired = 0;
  auto alarm = CV::alarm(0.1, [&](plinth::events::Event&) { ++fired; });
  EXPECT_TRUE(alarm->active);
  EXPECT_EQ(CV::tweener->_tween, alarm);
  CV::elapsed = 0.06;
  CV::tweener->updateTweens();
  EXPECT_EQ(fired, 0);
  // With 0.06 per update, 0.1 - 0.06 leaves 0.04. The next update finishes the alarm, and the
  // tweener then holds no tween.
  EXPECT_DOUBLE_EQ(alarm->get_remaining(), 0.04);
  CV::tweener->updateTweens();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(CV::tweener->get_hasTween());
}

TEST_F(CVTest, TweenMovesNamedFieldsAndDelayLeavesTheOptionsAlone) {
  auto p = std::make_shared<plinth::geom::Point>(0, 0);
  auto values = std::make_shared<rt::Record>();
  values->fields["x"] = 100.0;
  values->fields["y"] = 50.0;
  auto t = CV::tween(p, rt::Value(values), 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->_type, corvel::TweenType::OneShot);
  CV::elapsed = 0.5;
  // A 1-second tween at 0.5 per update is halfway after one update: x is 50 and y is 25.
  CV::tweener->updateTweens();
  EXPECT_DOUBLE_EQ(p->x, 50);
  EXPECT_DOUBLE_EQ(p->y, 25);
  CV::tweener->updateTweens();
  EXPECT_DOUBLE_EQ(p->x, 100);
  EXPECT_FALSE(CV::tweener->get_hasTween());

  corvel::TweenOptions options;
  options.delay = 0.5;
  auto q = std::make_shared<plinth::geom::Point>(0, 0);
  // With a delay, the call returns null and leaves the options untouched, and the tween starts
  // only once the delay is used up.
  EXPECT_EQ(CV::tween(q, rt::Value(values), 1, options), nullptr);
  EXPECT_TRUE(options.delay.has_value());
  CV::tweener->updateTweens();  // the delay runs out; the tween is added
  CV::tweener->updateTweens();
  EXPECT_DOUBLE_EQ(q->x, 50);
}

TEST_F(CVTest, TweenRefusesValuesThatAreNoObject) {
  auto p = std::make_shared<plinth::geom::Point>(0, 0);
  EXPECT_EQ(testing_support::errorText([&] { CV::tween(p, rt::Value(3), 1); }),
            "Unsupported MultiVar properties container - use Object containing key/value pairs.");
  // The refused tween is never added to the tweener.
  EXPECT_FALSE(CV::tweener->get_hasTween());
}

}  // namespace

namespace {

TEST_F(CVTest, SceneNeedsAnEngine) {
  // With no engine made, reaching the scene or the world throws.
  EXPECT_THROW(CV::get_scene(), rt::Error);
  EXPECT_THROW(CV::set_world(nullptr), rt::Error);
}

TEST_F(CVTest, MembersByNameRunTheirAccessors) {
  const rt::ClassInfo& cv = CV::staticClassInfo();
  // setStatic goes through the setters, so -2 is clamped to 0 just as set_volume does.
  cv.setStatic("volume", -2.0);
  EXPECT_EQ(CV::_volume, 0);
  cv.setStatic("pan", 5.0);
  EXPECT_EQ(CV::_soundTransform->pan, 1);
  // Seed 0 is clamped to 1, and reading random by name makes a draw, which moves the seed on to
  // 16807.
  cv.setStatic("randomSeed", 0);
  EXPECT_EQ(cv.getStatic("_seed").toInt(), 1);
  EXPECT_DOUBLE_EQ(cv.getStatic("random").toReal(), 16807 / 2147483647.0);
  EXPECT_EQ(CV::_seed, 16807);
  cv.setStatic("time", 4.5);
  EXPECT_EQ(CV::_time, 4.5);
  EXPECT_TRUE(cv.getStatic("time").isNull());  // written only
  cv.setStatic("width", 320);
  EXPECT_EQ(CV::width, 320);
  EXPECT_EQ(cv.getStatic("defaultFont").str(), "font/04B_03__.ttf");
  EXPECT_EQ(cv.getStatic("camera").object(), CV::camera);
  EXPECT_EQ(cv.getStatic("NUMBER_MAX_VALUE").toReal(), 1.79e308);
  EXPECT_TRUE(cv.getStatic("engine").isNull());
  EXPECT_THROW(cv.getStatic("scene"), rt::Error);  // forwards to an engine not yet made
  // Assigning the rect value to camera fails the type check.
  EXPECT_EQ(testing_support::errorText([&] { cv.setStatic("camera", cv.getStatic("rect")); }),
            "Invalid Cast");
}

TEST_F(CVTest, ClassValueRunsInitStatics) {
  EXPECT_EQ(CV::staticClassInfo().name(), "com.corvel.CV");
  CV::width = 12;
  // initStatics run through the class info resets the fields just as the direct call does.
  CV::staticClassInfo().initStatics();
  EXPECT_EQ(CV::width, 0);
}

}  // namespace
