/*
 * Checks the game's static helpers: the colour styles and their cycling, random styles and
 * colours, the display factors from the layout unit and screen density, and the default drawing
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corvel/CV.hpp"
#include "engine/KP5.hpp"
#include "game/Main.hpp"
#include "rt/StdRandom.hpp"

namespace {

class MainTest : public ::testing::Test {
 protected:
};

// A style number and the six colours getStyle is expected to store; the -1 of style 4 is stored as
// it is.
struct StyleRow {
  int32_t style, bkg, platform, score, player, reveal, titre;
};

TEST_F(MainTest, EachStyleSetsItsSixColours) {
  const std::vector<StyleRow> table = {
      {1, 0xFFFFFF, 0x8D988A, 0xF8DF4E, 0x000000, 0xF8DF4E, 0x000000},
      {2, 0xFFFFFF, 0xFF6600, 0xFF6600, 0x26211F, 0xB6B9B5, 0x26211F},
      {3, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFF6600, 0xFF6600, 0x000000},
      {4, 0xFFFFFF, -1, -1, -1, -1, -1},
      {5, 0x103D20, 0x45E79D, 0x45E79D, 0xA9F4B1, 0xA9F4B1, 0x103D20},
  };
  for (const StyleRow& r : table) {
    Main::getStyle(r.style);
    EXPECT_EQ(Main::curStyle, r.style);
    EXPECT_EQ(Main::bkgColor, r.bkg) << r.style;
    EXPECT_EQ(Main::platformColor, r.platform) << r.style;
    EXPECT_EQ(Main::scoreColor, r.score) << r.style;
    EXPECT_EQ(Main::playerColor, r.player) << r.style;
    EXPECT_EQ(Main::revealColor, r.reveal) << r.style;
    EXPECT_EQ(Main::titreColor, r.titre) << r.style;
    EXPECT_EQ(Main::colorByName("revealColor"), r.reveal);
  }
  EXPECT_EQ(Main::colorByName("noSuchColor"), 0);
}

// Style 9 has no row: the number changes and style 3's colours stay.
TEST_F(MainTest, AStyleOutsideTheTableOnlyChangesTheNumber) {
  Main::getStyle(3);
  Main::getStyle(9);
  EXPECT_EQ(Main::curStyle, 9);
  EXPECT_EQ(Main::platformColor, 0xFFFFFF);
  EXPECT_EQ(Main::playerColor, 0xFF6600);
}

// After 5 comes 1 again, colours included.
TEST_F(MainTest, NextStyleWrapsFromTheLastToTheFirst) {
  Main::getStyle(4);
  Main::getNextStyle();
  EXPECT_EQ(Main::curStyle, 5);
  Main::getNextStyle();
  EXPECT_EQ(Main::curStyle, 1);
  EXPECT_EQ(Main::platformColor, 0x8D988A);
}

// Both an empty style and 0 give 1 plus the truncated 5r, r being the generator's next value, and
// advance the seed by exactly one step.
TEST_F(MainTest, NoStyleOrZeroDrawsOneFromTheSeededGenerator) {
  for (std::optional<int32_t> none : {std::optional<int32_t>(), std::optional<int32_t>(0)}) {
    corvel::CV::set_randomSeed(1234);
    double r = corvel::CV::get_random();
    int32_t expected = 1 + static_cast<int32_t>(5 * r);
    corvel::CV::set_randomSeed(1234);
    Main::getStyle(none);
    EXPECT_EQ(Main::curStyle, expected);
    int32_t after = corvel::CV::_seed;
    corvel::CV::set_randomSeed(1234);
    corvel::CV::get_random();
    EXPECT_EQ(after, corvel::CV::_seed);  // exactly one step
  }
}

// 0 and a positive colour pass unchanged; -1 becomes a value from 0 up to but below 0xFFFFFF drawn
// from rt::StdRandom, seeded here for repeatable runs.
TEST_F(MainTest, RandColorIfReplacesOnlyNegativeColours) {
  EXPECT_EQ(Main::randColorIf(0), 0);
  EXPECT_EQ(Main::randColorIf(0xFF6600), 0xFF6600);
  rt::StdRandom::seed(7);
  for (int i = 0; i < 50; ++i) {
    int32_t c = Main::randColorIf(-1);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 0xFFFFFF);
  }
}

struct ScaleRow {
  int32_t em;
  double dpi;
  double scale, minedScale, density, linearDensity;
};

// The rows fit: scale is the larger of scaleStep(em), at least 0.2, and density; density is
// dpi/120 above 100 DPI, else 1; linearDensity is √dpi; minedScale is max(scale, 1) except on a
// dense screen, where it is untouched. Example: em 16 at 144 DPI gives step 1.6, density 1.2,
// scale 1.6.
TEST_F(MainTest, DisplayFactorsFromTheLayoutUnitAndTheScreenDensity) {
  const std::vector<ScaleRow> table = {
      {10, 96, 1.0, 1.0, 1.0, 9.797958971132712},  // natural size, ordinary screen
      {15, 72, 1.4, 1.4, 1.0, 8.48528137423857},   // 1800 × 1050
      {5, 72, 0.4, 1.0, 1.0, 8.48528137423857},    // 600 × 350: text never shrinks below 1
      {11, 100, 1.0, 1.0, 1.0, 10.0},              // exactly 100 DPI counts as ordinary
      {10, 144, 1.2, 1.0, 1.2, 12.0},              // dense screen: minedScale untouched
      {16, 144, 1.6, 1.0, 1.2, 12.0},              // the larger of em and the density
      {1, 96, 0.2, 1.0, 1.0, 9.797958971132712},   // under a fifth of the natural size: the smallest step
      {0, 72, 0.2, 1.0, 1.0, 8.48528137423857},
  };
  for (const ScaleRow& r : table) {
    Main::initStatics();
    Main::applyDisplayFactors(r.em, r.dpi);
    EXPECT_DOUBLE_EQ(Main::scale, r.scale) << r.em << " " << r.dpi;
    EXPECT_DOUBLE_EQ(Main::minedScale, r.minedScale) << r.em << " " << r.dpi;
    EXPECT_DOUBLE_EQ(Main::density, r.density) << r.em << " " << r.dpi;
    EXPECT_DOUBLE_EQ(Main::linearDensity, r.linearDensity) << r.em << " " << r.dpi;
  }
}

TEST_F(MainTest, DenseScreenKeepsAMinedScaleSetEarlier) {
  Main::applyDisplayFactors(15, 72);
  Main::applyDisplayFactors(10, 144);
  EXPECT_DOUBLE_EQ(Main::minedScale, 1.4);
}

// scaleStep gives floor(em/2)/5: 15 → 7 → 1.4, 12.6 → 6 → 1.2, 1 → 0; the 0.2 floor belongs to
// applyDisplayFactors.
TEST_F(MainTest, ScaleStepsAreWholeEvenTenths) {
  EXPECT_DOUBLE_EQ(Main::scaleStep(10), 1.0);
  EXPECT_DOUBLE_EQ(Main::scaleStep(11), 1.0);
  EXPECT_DOUBLE_EQ(Main::scaleStep(15), 1.4);
  EXPECT_DOUBLE_EQ(Main::scaleStep(12.6), 1.2);
  EXPECT_DOUBLE_EQ(Main::scaleStep(1), 0.0);
}

}  // namespace

namespace {

using MainDrawing = MainTest;

// Thickness and modes are first set to other values so each change shows; the fill is style 2's
// platform colour.
TEST_F(MainDrawing, DefaultStyleFillsWithThePlatformColourAndCentres) {
  engine::KP5::strokeThickness = 1;
  engine::KP5::rectMode("corner");
  engine::KP5::ellipseMode("corner");
  Main::getStyle(2);
  Main::defaultStyle();
  EXPECT_EQ(engine::KP5::strokeThickness, 0);
  EXPECT_EQ(engine::KP5::fillColor, 0xFF6600);
  EXPECT_EQ(engine::KP5::rectMode_, "center");
  EXPECT_EQ(engine::KP5::ellipseMode_, "center");
}

}  // namespace
