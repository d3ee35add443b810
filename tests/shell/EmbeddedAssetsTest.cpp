/*
 * Checks the embedded-asset classes and the resource table that start-up registers: the table's
 * names and their order, each class's name and resource name, the copies that lookup returns, and
 * what creating each class yields. kResourceOrder lists the 28 ids with their kinds in table
 * order, and classNameOf and resourceNameOf rebuild the expected names from it by one rule. Some
 * tests change a class's resourceName static or decode sounds and register fonts, and the start-up
 * check runs in a death-test child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/platform/AudioDevice.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Resource.hpp"
#include "shell/EmbeddedAssets.hpp"
#include "support/EmbeddedAssets.hpp"
#include "support/ErrorText.hpp"

using plinth::AssetType;

namespace {
// An asset id paired with the kind its class is generated for.
struct Asset {
  const char* id;
  AssetType kind;
};

// The resource table's order.
const Asset kResourceOrder[] = {
    {"graphics/gameLogo2.png", AssetType::IMAGE},
    {"graphics/debug/console_output.png", AssetType::IMAGE},
    {"graphics/debug/console_play.png", AssetType::IMAGE},
    {"font/04B_03__.ttf", AssetType::FONT},
    {"font/04B_03__.ttf.png", AssetType::IMAGE},
    {"graphics/gameLogo1.png", AssetType::IMAGE},
    {"graphics/player.png", AssetType::IMAGE},
    {"graphics/debug/console_logo.png", AssetType::IMAGE},
    {"graphics/debug/console_step.png", AssetType::IMAGE},
    {"audio/ambiance-IN-part2.ogg", AssetType::MUSIC},
    {"audio/wave-down-after-badam1.wav", AssetType::SOUND},
    {"graphics/logo-intro2.png", AssetType::IMAGE},
    {"graphics/preloader/corvel.png", AssetType::IMAGE},
    {"audio/piou4b-down.wav", AssetType::SOUND},
    {"audio/wave-down.wav", AssetType::SOUND},
    {"audio/wave-down-after-piou5.wav", AssetType::SOUND},
    {"graphics/debug/console_visible.png", AssetType::IMAGE},
    {"audio/piou6-haut1.wav", AssetType::SOUND},
    {"graphics/debug/console_hidden.png", AssetType::IMAGE},
    {"graphics/debug/console_pause.png", AssetType::IMAGE},
    {"audio/ambiance-PropyleneV2-minimod.ogg", AssetType::MUSIC},
    {"audio/the-end.wav", AssetType::SOUND},
    {"graphics/debug/console_debug.png", AssetType::IMAGE},
    {"audio/piou6-propre-yeaaaah.wav", AssetType::SOUND},
    {"audio/piou6-bas1.wav", AssetType::SOUND},
    {"audio/wave-up.wav", AssetType::SOUND},
    {"graphics/logo-intro1.png", AssetType::IMAGE},
    {"font/uni0553-webfont.ttf", AssetType::FONT},
};

// Slash, dot and hyphen become underscores and every other character is lowered. For example,
// "font/04B_03__.ttf" gives "__ASSET__font_04b_03___ttf": the two existing underscores plus the
// dot's make three.
std::string classNameOf(const std::string& id) {
  std::string name = "__ASSET__";
  for (char c : id) name += (c == '/' || c == '.' || c == '-') ? '_' : static_cast<char>(std::tolower(c));
  return name;
}

// Images and fonts have their own prefixes, and both SOUND and MUSIC take the sound prefix, which
// is followed by the class name.
std::string resourceNameOf(const Asset& a) {
  const char* prefix = a.kind == AssetType::IMAGE  ? "__ASSET__:bitmap_"
                       : a.kind == AssetType::FONT ? "PLINTH_font_"
                                                   : "__ASSET__:sound_";
  return prefix + classNameOf(a.id);
}

// Searches the registered assets for an exact id and throws when there is none, so a mistyped id
// fails the test instead of returning a bad reference.
const EmbeddedAsset& asset(const std::string& id) {
  for (const auto& a : embeddedAssets())
    if (a.id == id) return a;
  throw std::runtime_error("no asset " + id);
}

// The program's start-up has run: every asset class is registered, with its
// resource name, and the resource table with it.
class EmbeddedAssetsTest : public ::testing::Test {};
}  // namespace

// Both the names and their order must match kResourceOrder, so reordering the registration breaks
// this test.
TEST_F(EmbeddedAssetsTest, ResourceTableHoldsTheAssetsInItsOrder) {
  std::vector<std::string> expected;
  for (const Asset& a : kResourceOrder) expected.push_back(resourceNameOf(a));
  EXPECT_EQ(rt::resourceNames(), expected);
}

// Each class must be in the registry as the very same ClassInfo and carry its resource name as a
// static. The two explicit names check the rule on a font and on the image that shares its stem.
TEST_F(EmbeddedAssetsTest, EveryClassIsNamedAfterItsIdAndRegistered) {
  ASSERT_EQ(embeddedAssets().size(), 28u);
  for (const Asset& a : kResourceOrder) {
    const EmbeddedAsset& e = asset(a.id);
    EXPECT_EQ(e.kind, a.kind) << a.id;
    EXPECT_EQ(e.className, classNameOf(a.id));
    EXPECT_EQ(rt::ClassRegistry::find(e.className), e.classInfo.get());
    EXPECT_EQ(e.classInfo->getStatic("resourceName").str(), resourceNameOf(a));
  }
  EXPECT_EQ(asset("font/04B_03__.ttf").resourceName, "PLINTH_font___ASSET__font_04b_03___ttf");
  EXPECT_EQ(asset("font/04B_03__.ttf.png").resourceName, "__ASSET__:bitmap___ASSET__font_04b_03___ttf_png");
}

// Each lookup gives its own copy: writing into the first leaves the second and a fresh lookup
// unchanged. Names match exactly, so a change of letter case or the bare id finds nothing.
TEST_F(EmbeddedAssetsTest, LookupGivesIndependentCopiesByExactName) {
  const std::string name = "__ASSET__:bitmap___ASSET__graphics_player_png";
  auto first = rt::getResource(name);
  auto second = rt::getResource(name);
  ASSERT_TRUE(first && second);
  // These eight bytes are checked before one of them is overwritten.
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(first->size(), signature.size());
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), first->begin()));
  (*first)[0] = 0;
  EXPECT_EQ((*second)[0], 0x89);
  EXPECT_EQ((*rt::getResource(name))[0], 0x89);
  EXPECT_FALSE(rt::getResource("__ASSET__:bitmap___ASSET__graphics_PLAYER_png"));
  EXPECT_FALSE(rt::getResource("__asset__:bitmap___asset__graphics_player_png"));
  EXPECT_FALSE(rt::getResource("graphics/player.png"));
}

// Creating an image class gives a bitmap of the PNG's own size that is an instance of that class.
TEST_F(EmbeddedAssetsTest, ImagesTakeThePngsOwnSize) {
  struct Size {
    const char* id;
    int32_t w, h;
  };
  const Size sizes[] = {
      {"graphics/gameLogo2.png", 800, 144},
      {"graphics/debug/console_output.png", 20, 20},
      {"graphics/debug/console_play.png", 20, 20},
      {"font/04B_03__.ttf.png", 314, 25},
      {"graphics/gameLogo1.png", 800, 80},
      {"graphics/player.png", 960, 720},
      {"graphics/debug/console_logo.png", 256, 256},
      {"graphics/debug/console_step.png", 20, 20},
      {"graphics/logo-intro2.png", 278, 25},
      {"graphics/preloader/corvel.png", 274, 362},
      {"graphics/debug/console_visible.png", 20, 20},
      {"graphics/debug/console_hidden.png", 20, 20},
      {"graphics/debug/console_pause.png", 20, 20},
      {"graphics/debug/console_debug.png", 20, 20},
      {"graphics/logo-intro1.png", 278, 45},
  };
  for (const Size& s : sizes) {
    auto bitmap = rt::cast<plinth::display::BitmapData>(asset(s.id).classInfo->create({}));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), s.w) << s.id;
    EXPECT_EQ(bitmap->height(), s.h) << s.id;
    EXPECT_TRUE(asset(s.id).classInfo->isInstance(bitmap.get()));
  }
  // The size arguments to create are ignored: asked for 10 by 10, the player image still comes out
  // 960 by 720.
  auto player = rt::cast<plinth::display::BitmapData>(
      rt::ClassRegistry::find("__ASSET__graphics_player_png")->create({10, 10}));
  EXPECT_EQ(player->width(), 960);
  EXPECT_EQ(player->height(), 720);
  EXPECT_EQ(player->classInfo().name(), "__ASSET__graphics_player_png");
}

// Each audio class decodes when it is created. It counts as loaded, is not music, reports the
// resource's byte count as both total and loaded, and has a positive length. The 11 matches
// kResourceOrder's audio entries.
TEST_F(EmbeddedAssetsTest, SoundsDecodeAndAreNotForcedToMusic) {
  int count = 0;
  for (const auto& a : embeddedAssets()) {
    if (a.kind != AssetType::SOUND && a.kind != AssetType::MUSIC) continue;
    ++count;
    auto sound = rt::cast<plinth::media::Sound>(a.classInfo->create({}));
    EXPECT_TRUE(sound->isLoaded()) << a.id;
    EXPECT_FALSE(sound->isMusic()) << a.id;
    auto size = static_cast<int32_t>(rt::getResource(a.resourceName)->size());
    EXPECT_EQ(sound->get_bytesTotal(), size);
    EXPECT_EQ(sound->get_bytesLoaded(), size);
    EXPECT_GT(sound->get_length(), 0) << a.id;
  }
  EXPECT_EQ(count, 11);
}

// The music tracks (32 s loops) are decoded beside the caller: the sound
// counts as loaded at once, and waiting for its PCM gives all of it.
TEST_F(EmbeddedAssetsTest, MusicTracksAreLoadedAtOnceAndDecodeWhole) {
  // get_length is in milliseconds, so a 32 s loop is 32000 within 1; a non-null chunk shows the
  // PCM is present.
  for (const char* id : {"audio/ambiance-IN-part2.ogg", "audio/ambiance-PropyleneV2-minimod.ogg"}) {
    auto sound = rt::cast<plinth::media::Sound>(asset(id).classInfo->create({}));
    EXPECT_TRUE(sound->isLoaded()) << id;
    EXPECT_NE(sound->chunk(), nullptr) << id;
    EXPECT_NEAR(sound->get_length(), 32000, 1) << id;
  }
}

// Only the first 120 bytes are kept, so the headers can't be read: the load raises with that
// length and the sound stays unloaded.
TEST_F(EmbeddedAssetsTest, OggDataWhoseHeadersDoNotReadRaisesAtOnce) {
  auto bytes = rt::getResource(asset("audio/ambiance-IN-part2.ogg").resourceName);
  bytes->resize(120);
  plinth::utils::ByteArray head(*bytes);
  plinth::media::Sound sound;
  EXPECT_EQ(testing_support::errorText([&] { sound.loadCompressedDataFromByteArray(head, 120); }),
            "Could not load buffer with length: 120");
  EXPECT_FALSE(sound.isLoaded());
}

// One sound is destroyed just after its load starts, and the other loads the track and then a WAV.
// Both must end without fault, and the second must end up holding the short effect, under 5000 ms.
TEST_F(EmbeddedAssetsTest, ASoundDroppedOrReloadedWhileDecodingEndsCleanly) {
  auto bytes = rt::getResource(asset("audio/ambiance-IN-part2.ogg").resourceName);
  plinth::utils::ByteArray data(*bytes);
  {
    plinth::media::Sound dropped;
    dropped.loadCompressedDataFromByteArray(data, data.get_length());
  }
  plinth::media::Sound reloaded;
  reloaded.loadCompressedDataFromByteArray(data, data.get_length());
  auto wav = rt::getResource(asset("audio/wave-up.wav").resourceName);
  plinth::utils::ByteArray effect(*wav);
  reloaded.loadCompressedDataFromByteArray(effect, effect.get_length());
  ASSERT_NE(reloaded.chunk(), nullptr);
  EXPECT_LT(reloaded.get_length(), 5000);
}

// A stream and a loader context passed to create still give a loaded sound that is not marked as
// music.
TEST_F(EmbeddedAssetsTest, StreamAndLoaderContextArgumentsChangeNothing) {
  auto stream = std::make_shared<rt::Record>();
  auto sound = rt::cast<plinth::media::Sound>(
      asset("audio/ambiance-IN-part2.ogg").classInfo->create({stream, stream}));
  EXPECT_TRUE(sound->isLoaded());
  EXPECT_FALSE(sound->isMusic());
}

// Each font takes its family from its own data, is EMBEDDED with a style, and keeps the resource's
// exact bytes. The two families must differ.
TEST_F(EmbeddedAssetsTest, FontsReadTheirFamilyFromTheirData) {
  std::vector<std::string> families;
  for (const char* id : {"font/04B_03__.ttf", "font/uni0553-webfont.ttf"}) {
    auto font = rt::cast<plinth::text::Font>(asset(id).classInfo->create({}));
    EXPECT_FALSE(font->fontName.empty()) << id;
    EXPECT_EQ(font->fontType, plinth::text::FontType::EMBEDDED);
    EXPECT_TRUE(font->fontStyle.has_value());
    ASSERT_TRUE(font->bytes());
    EXPECT_EQ(*font->bytes(), *rt::getResource(asset(id).resourceName));
    families.push_back(font->fontName);
  }
  EXPECT_NE(families[0], families[1]);
}

// registerFont takes the ClassInfo rather than an instance; the single listed font's data must
// equal the resource under its name.
TEST_F(EmbeddedAssetsTest, RegisterFontKeepsTheDataUnderTheFamilyName) {
  plinth::text::Font::registerFont(*asset("font/uni0553-webfont.ttf").classInfo);
  auto fonts = plinth::text::Font::enumerateFonts();
  ASSERT_EQ(fonts.size(), 1u);
  auto data = plinth::text::Font::registeredFontData(fonts[0]->fontName);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, *rt::getResource("PLINTH_font___ASSET__font_uni0553_webfont_ttf"));
}

// Pointing the resourceName static at an absent name makes creation fail with that name in the
// message, for an image, a sound and a font class alike.
TEST_F(EmbeddedAssetsTest, MissingResourceFailsNamingIt) {
  for (const char* id : {"graphics/player.png", "audio/wave-up.wav", "font/04B_03__.ttf"}) {
    const rt::ClassInfo& c = *asset(id).classInfo;
    c.setStatic("resourceName", "__ASSET__:nothing_here");
    std::string message = testing_support::errorText([&] { c.create({}); });
    EXPECT_NE(message.find("__ASSET__:nothing_here"), std::string::npos) << id << ": " << message;
  }
}

// An image's bytes are not sound data, so creation raises with the byte count of that same
// resource.
TEST_F(EmbeddedAssetsTest, UndecodableSoundDataRaisesWithItsLength) {
  const rt::ClassInfo& c = *asset("audio/the-end.wav").classInfo;
  const std::string image = "__ASSET__:bitmap___ASSET__graphics_gamelogo1_png";
  c.setStatic("resourceName", image);
  EXPECT_EQ(testing_support::errorText([&] { c.create({}); }),
            "Could not load buffer with length: " + std::to_string(rt::getResource(image)->size()));
}

// Registering the embedded assets must decode nothing: in the child, no audio device is open and
// no font is listed, so it exits with 0. The threadsafe style re-runs the test binary for the
// child instead of forking in place.
TEST(EmbeddedAssetsStartUpTest, DecodesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing_support::useEmbeddedAssets();
        bool decoded =
            plinth::platform::current().audio->isOpen() || !plinth::text::Font::enumerateFonts().empty();
        std::exit(decoded ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}
