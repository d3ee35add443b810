/*
 * Checks KLib's helpers against the plinth platform layer and CV's statics. These cover seeded
 * integer randoms, standard-generator floats and colours, screen density, URL opening, full
 * screen, mouse visibility, the platform name and quitting. randInt moves CV's seeded sequence by
 * one step per call, whatever the range. randFloat and randColor draw from rt::StdRandom and leave
 * the seed alone. TearDown undoes each platform hook a test may set (URL opener, forced DPI,
 * hidden mouse, headless library) and reinitialises CV.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "engine/KLib.hpp"
#include "plinth/Capabilities.hpp"
#include "plinth/Lib.hpp"
#include "plinth/LibState.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/ui/Mouse.hpp"
#include "rt/StdRandom.hpp"

namespace engine {
namespace {

using plinth::display::StageDisplayState;

class KLibTest : public ::testing::Test {
 protected:
  // CV's statics hold the seed and stage that all tests share, so each test begins from fresh
  // values.
  void SetUp() override { corvel::CV::initStatics(); }
  void TearDown() override {
    plinth::Lib::setURLOpener(nullptr);
    plinth::Capabilities::setScreenDPI(std::nullopt);
    plinth::ui::Mouse::show();
    plinth::Lib::reset();
    corvel::CV::initStatics();
  }
};

TEST_F(KLibTest, RandIntTakesOneStepOfTheSeededSequence) {
  corvel::CV::set_randomSeed(12345);
  int32_t before = corvel::CV::_seed;
  // With n = 1 and r below 1, trunc(r) + 0 is 0.
  EXPECT_EQ(KLib::randInt(0, 1), 0);
  EXPECT_NE(corvel::CV::_seed, before);
  int32_t afterOne = corvel::CV::_seed;
  // Even a range holding a single value uses up a step of the sequence.
  EXPECT_EQ(KLib::randInt(5, 5), 5);
  EXPECT_NE(corvel::CV::_seed, afterOne);

  // trunc(trunc(n × r) + a) with n = trunc(b − a), over the steps from seed 777:
  // 13059039, 439936479, 226205932, 797043934, 2061892399 (r = state / 2147483647).
  // Truncation toward zero shows where n × r or the sum is negative.
  corvel::CV::set_randomSeed(777);
  struct Case {
    double a, b;
    int32_t out;
  };
  for (const Case& c : {Case{-10, 30, -10},  // r 0.0061: trunc(0.24) − 10
                        Case{10, 5, 9},      // r 0.2049: trunc(−1.02) + 10
                        Case{-3.5, 3, -3},   // r 0.1053: trunc(0 − 3.5)
                        Case{0, 1000, 371},  // r 0.3712
                        Case{10, 5, 6}})     // r 0.9601: trunc(−4.80) + 10
    EXPECT_EQ(KLib::randInt(c.a, c.b), c.out) << c.a << ", " << c.b;
  // Five calls made five steps, so the seed now holds the last state listed above.
  EXPECT_EQ(corvel::CV::_seed, 2061892399);
  // b below a: values from a − |n| + 1 up to a.
  for (int i = 0; i < 200; ++i) {
    // Here n = trunc(5 − 10) = −5. With r below 1, trunc(n × r) runs from −4 to 0, so results fall
    // in 6..10.
    int32_t v = KLib::randInt(10, 5);
    EXPECT_GE(v, 6);
    EXPECT_LE(v, 10);
  }
}

TEST_F(KLibTest, TheSeededSequenceIgnoresTheStandardGenerator) {
  // Runs 20 randInt draws from seed 42, once with randFloat and randColor calls in between and
  // once without, under different standard seeds. Equal outputs show the two generators do not
  // interfere.
  auto run = [](bool interleave) {
    corvel::CV::set_randomSeed(42);
    rt::StdRandom::seed(interleave ? 1 : 2);
    std::vector<int32_t> out;
    for (int i = 0; i < 20; ++i) {
      if (interleave) {
        KLib::randFloat(0, 1);
        KLib::randColor();
      }
      out.push_back(KLib::randInt(0, 1000));
    }
    return out;
  };
  EXPECT_EQ(run(false), run(true));

  corvel::CV::set_randomSeed(42);
  KLib::randFloat(0, 1);
  KLib::randColor();
  // Neither standard draw moved CV's seed.
  EXPECT_EQ(corvel::CV::_seed, 42);
}

TEST_F(KLibTest, StandardRandomsStayInTheirRanges) {
  rt::StdRandom::seed(99);
  for (int i = 0; i < 500; ++i) {
    double f = KLib::randFloat(-2, 3);
    EXPECT_GE(f, -2);
    EXPECT_LT(f, 3);
    int32_t c = KLib::randColor();
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 0xFFFFFE);
  }
  rt::StdRandom::seed(5);
  double u = rt::StdRandom::next();
  rt::StdRandom::seed(5);
  // randFloat(a, b) is a + u × (b − a), where u is the next standard value, so here it is 10 + u ×
  // 10.
  EXPECT_DOUBLE_EQ(KLib::randFloat(10, 20), u * 10 + 10);
}

TEST_F(KLibTest, DensityClasses) {
  struct Case {
    double dpi, density;
  };
  // The density classes are: below 200 DPI gives 1, from 200 to below 300 gives 1.5, and 300 or
  // more gives 2.
  for (const Case& c :
       {Case{72, 1}, Case{199.9, 1}, Case{200, 1.5}, Case{299.9, 1.5}, Case{300, 2}, Case{480, 2}})
    EXPECT_EQ(KLib::densityOf(c.dpi), c.density) << c.dpi;
  // A forced DPI of 250 feeds both getScreenDPI and the density class. TearDown clears it again.
  plinth::Capabilities::setScreenDPI(250);
  EXPECT_EQ(KLib::getScreenDPI(), 250);
  EXPECT_EQ(KLib::getScreenDensity(), 1.5);
}

TEST_F(KLibTest, NoDisplayGivesTheDefaultDPI) {
  // With no headless stage created, the DPI falls back to kDefaultDPI.
  EXPECT_EQ(KLib::getScreenDPI(), plinth::Capabilities::kDefaultDPI);
}

TEST_F(KLibTest, OnlyWebAddressesReachTheBrowser) {
  std::vector<std::string> opened;
  // The opener records every address it is handed and reports success, so the list shows exactly
  // what passed KLib's filter.
  plinth::Lib::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // http and https pass in any letter case, with a path, a query and a target window argument.
  EXPECT_TRUE(KLib::getURL("https://example.org/about?a=1&b=2", "_blank"));
  EXPECT_TRUE(KLib::getURL("HTTP://example.org"));
  // These are rejected and never reach the opener: other schemes, option-like text, spaces or
  // newlines, a scheme with no host, a bare host, and the empty string.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@example.org", "--help",
                          "http://example.org/a b", "http://", "example.org", "http://a\n.example.org", ""})
    EXPECT_FALSE(KLib::getURL(url)) << url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/about?a=1&b=2", "HTTP://example.org"}));
}

TEST_F(KLibTest, FullScreenThroughTheStageDisplayState) {
  // A headless 100×100 library supplies a stage, and CV::stage is pointed at it so KLib works on
  // that stage.
  plinth::Lib::createHeadless([] {}, 100, 100);
  corvel::CV::stage = plinth::Lib::stage();
  auto state = [] { return plinth::Lib::stage()->displayState(); };

  KLib::toggleFullscreen();
  EXPECT_EQ(state(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
  KLib::toggleFullscreen();
  EXPECT_EQ(state(), StageDisplayState::NORMAL);
  // From the non-interactive full-screen state, toggling goes back to normal rather than to
  // interactive full screen.
  plinth::Lib::stage()->setDisplayState(StageDisplayState::FULL_SCREEN);
  KLib::toggleFullscreen();
  EXPECT_EQ(state(), StageDisplayState::NORMAL);
  KLib::goFullScreen();
  EXPECT_EQ(state(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
  KLib::quitFullScreen();
  EXPECT_EQ(state(), StageDisplayState::NORMAL);
}

TEST_F(KLibTest, MousePlatformAndQuit) {
  KLib::hideMouse();
  EXPECT_FALSE(plinth::ui::Mouse::isVisible());
  KLib::showMouse();
  EXPECT_TRUE(plinth::ui::Mouse::isVisible());
  EXPECT_EQ(KLib::getPlatform(), "Qel");
  KLib::quit();
  // quit shows up as a request flag in the library state.
  EXPECT_TRUE(plinth::LibState::get().quitRequested);
}

}  // namespace
}  // namespace engine
