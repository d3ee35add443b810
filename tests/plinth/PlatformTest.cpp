// The model reaches the platform only through the installed platform's parts:
// what it asks of them and what it makes of their answers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plinth/Capabilities.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/URLRequest.hpp"
#include "plinth/system/System.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "support/ErrorText.hpp"
#include "support/FakePlatform.hpp"

using plinth::Capabilities;
using plinth::Lib;
using plinth::display::BitmapData;
using testing_support::FakeDesktop;
using testing_support::FakeImageCodec;
using testing_support::FakeWindow;
using testing_support::ScopedPlatform;

namespace {

// Each test runs with a FakeDesktop installed as the platform's desktop for the fixture's
// lifetime. TearDown puts back the global state the tests change (Lib's stage, the URL opener and
// the fixed DPI) so that no setting carries into the next test.
class PlatformTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Lib::reset();
    Lib::setURLOpener(nullptr);
    Capabilities::setScreenDPI(std::nullopt);
  }

  std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
  // Declared after desktop because members are initialised in declaration order, and this lambda
  // reads desktop through this.
  ScopedPlatform withDesktop{[this](plinth::platform::Platform& p) { p.desktop = desktop; }};
  // Passed by reference to each FakeWindow, which appends its events here, so it must outlive the
  // windows.
  std::vector<std::string> log;
};

// The window is asked for the size and title given to create (1200x700, "Brimvex"), but the stage
// takes the size the window actually got (640x480). Both flag sets are checked.
TEST_F(PlatformTest, CreateShowsTheStageInTheWindowAtTheSizeTheWindowGot) {
  std::vector<std::string> requests;
  ScopedPlatform withWindow([&](plinth::platform::Platform& p) {
    p.windows = [&](const Lib::WindowRequest& r) {
      requests.push_back(std::to_string(r.width) + "x" + std::to_string(r.height) + " " + r.title);
      return std::make_unique<FakeWindow>(640, 480, log);
    };
  });
  // 0 attaches normally; FULLSCREEN | RESIZABLE makes the window log "attach full screen" instead.
  for (int flags : {0, Lib::FULLSCREEN | Lib::RESIZABLE}) {
    log.clear();
    Lib::create(
        [&] {
          log.push_back("ready " + std::to_string(Lib::stage()->stageWidth()) + "x" +
                        std::to_string(Lib::stage()->stageHeight()));
        },
        1200, 700, 30, 0x123456, flags, "Brimvex");
    std::string attach = flags & Lib::FULLSCREEN ? "attach full screen" : "attach";
    // The log holds all four events by the time create returns: attach, then the ready callback
    // seeing 640x480, then run, then closed.
    EXPECT_EQ(log, (std::vector<std::string>{attach, "ready 640x480", "run", "closed"})) << flags;
    ASSERT_NE(Lib::stage(), nullptr);  // the stage outlives the window
    EXPECT_EQ(Lib::stage()->frameRate(), 30);
    EXPECT_NE(Lib::current(), nullptr);
    // Clears the stage between iterations so the second create starts from nothing.
    Lib::reset();
  }
  EXPECT_EQ(requests, (std::vector<std::string>{"1200x700 Brimvex", "1200x700 Brimvex"}));
}

// A headless create never calls the platform's window factory, yet it still calls ready once and
// sizes the stage from its own arguments.
TEST_F(PlatformTest, CreateHeadlessNeverOpensThePlatformsWindow) {
  int opened = 0;
  ScopedPlatform withWindow([&](plinth::platform::Platform& p) {
    p.windows = [&](const Lib::WindowRequest&) {
      ++opened;
      return std::make_unique<FakeWindow>(640, 480, log);
    };
  });
  int ready = 0;
  Lib::createHeadless([&] { ++ready; }, 300, 200, 24);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(ready, 1);
  ASSERT_NE(Lib::stage(), nullptr);
  EXPECT_EQ(Lib::stage()->stageWidth(), 300);
  EXPECT_EQ(Lib::stage()->stageHeight(), 200);
  EXPECT_EQ(Lib::stage()->frameRate(), 24);
}

// The desktop's answer is used only when it is finite and between 1 and 10000 inclusive, otherwise
// 72. For example, 0.99 and 10000.5 fall back to 72, while 1 and 10000 are kept. An absent answer,
// NaN, infinity and negative values also give 72.
TEST_F(PlatformTest, ScreenDpiIsTheDesktopsFigureOnlyWhenItIsSensible) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::optional<double> answer;
    double expected;
  } const cases[] = {
      {std::nullopt, 72}, {0, 72},       {0.99, 72}, {1, 1},    {96, 96},
      {10000, 10000},     {10000.5, 72}, {-96, 72},  {nan, 72}, {inf, 72},
  };
  for (const auto& c : cases) {
    desktop->dpi = c.answer;
    // The streamed value identifies the failing case, with -1 standing for an absent answer.
    EXPECT_EQ(Capabilities::screenDPI(), c.expected) << c.answer.value_or(-1);
  }
  desktop->dpi = 96;
  // TearDown clears this with std::nullopt so later tests read the desktop again.
  Capabilities::setScreenDPI(250);  // a fixed answer wins over the desktop
  EXPECT_EQ(Capabilities::screenDPI(), 250);
}

// Only http and https addresses are passed on. The file: address and "-option" never reach the
// desktop, which is why opened holds just two entries. With opens set to false the address is
// still passed on, but getURL reports false.
TEST_F(PlatformTest, OnlyWebAddressesReachTheDesktopsBrowser) {
  EXPECT_TRUE(Lib::getURL(plinth::net::URLRequest("https://example.org/a?b=1")));
  EXPECT_FALSE(Lib::getURL(plinth::net::URLRequest("file:///etc/passwd")));
  EXPECT_FALSE(Lib::getURL(plinth::net::URLRequest("-option")));
  desktop->opens = false;
  EXPECT_FALSE(Lib::getURL(plinth::net::URLRequest("http://example.org")));
  EXPECT_EQ(desktop->opened, (std::vector<std::string>{"https://example.org/a?b=1", "http://example.org"}));

  std::vector<std::string> ownOpener;
  Lib::setURLOpener([&](const std::string& url) {
    ownOpener.push_back(url);
    return true;
  });
  // Once an opener is set, the desktop is not asked at all, so its opened list stays at 2.
  EXPECT_TRUE(Lib::getURL(plinth::net::URLRequest("https://example.org/b")));
  EXPECT_EQ(ownOpener, std::vector<std::string>{"https://example.org/b"});
  EXPECT_EQ(desktop->opened.size(), 2u);
}

// The folder is asked of the desktop once for a package.
TEST_F(PlatformTest, StoresLiveInTheDesktopsPreferenceFolderNamedAfterThePackage) {
  // Saved here and restored below so the rest of the suite sees the original package.
  Lib::Package saved = Lib::package();
  // The '/' in the company and the ':' in the package name reach the desktop percent-escaped, as
  // the asks checked below show.
  Lib::setPackage("Corvel Games/Ltd", "brimvex", "brim:vex", "1.0");
  EXPECT_EQ(plinth::net::SharedObject::storageRoot(), "/prefs/here");
  // The path is the root, then the folder "/a", then the name with ".json" added.
  EXPECT_EQ(plinth::net::SharedObject::fileFor("scores", std::string("/a")), "/prefs/here/a/scores.json");
  // An empty package name is asked for as "plinth". Clearing the desktop's preferences then makes
  // the desktop answer empty, so both the root and any file path come out empty.
  Lib::setPackage("", "brimvex", "", "1.0");
  desktop->preferences.clear();
  EXPECT_EQ(plinth::net::SharedObject::storageRoot(), "");
  EXPECT_EQ(plinth::net::SharedObject::fileFor("scores", std::nullopt), "");
  Lib::setPackage(saved.company, saved.file, saved.packageName, saved.version);
  using Ask = std::pair<std::string, std::string>;
  EXPECT_EQ(desktop->preferenceAsks,
            (std::vector<Ask>{{"Corvel Games%2FLtd", "brim%3Avex"}, {"", "plinth"}}));
}

TEST_F(PlatformTest, TheProgramFolderIsTheDesktops) {
  desktop->program = "/opt/brimvex/";
  EXPECT_EQ(plinth::system::System::programFolder(), "/opt/brimvex/");
}

TEST_F(PlatformTest, MemoryIsTheDesktopsFigure) {
  desktop->memory = 123456789;
  EXPECT_EQ(plinth::system::System::get_totalMemory(), 123456789);
}

// The fake codec returns a 2x1 picture and records the byte count of each decode.
TEST_F(PlatformTest, PicturesDecodeThroughThePlatformsCodec) {
  auto codec = std::make_shared<FakeImageCodec>();
  ScopedPlatform withCodec([&](plinth::platform::Platform& p) { p.images = codec; });
  codec->image = plinth::platform::ImageCodec::Image{{2, 1, {0x00112233, 0x80445566}}, false};
  // This 1x1 starting bitmap is replaced by the decoded picture's size.
  BitmapData bitmap(1, 1, true, 0xFF000000);
  bitmap.loadFromBytes(plinth::utils::ByteArray({1, 2, 3}));
  EXPECT_EQ(codec->sizes, std::vector<size_t>{3});
  EXPECT_EQ(bitmap.width(), 2);
  EXPECT_EQ(bitmap.height(), 1);
  EXPECT_FALSE(bitmap.transparent());
  // Because the decoded picture is not transparent, its alpha is forced to FF: 0x80445566 reads
  // back as 0xFF445566.
  EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFF112233u);  // an opaque picture's pixels are opaque
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0xFF445566u);

  codec->image->transparent = true;
  bitmap.loadFromBytes(plinth::utils::ByteArray({1, 2, 3, 4}));
  EXPECT_TRUE(bitmap.transparent());
  // A transparent picture keeps its alpha, so 0x80 survives.
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0x80445566u);

  codec->image.reset();
  // The version is captured to show that a failed decode leaves the bitmap untouched.
  uint32_t version = bitmap.version();
  EXPECT_EQ(testing_support::errorText([&] {
              bitmap.loadFromBytes(plinth::utils::ByteArray({1, 2, 3, 4, 5}));
            }),
            "Could not decode image from 5 bytes");
  EXPECT_EQ(bitmap.version(), version);
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0x80445566u);
}

}  // namespace
