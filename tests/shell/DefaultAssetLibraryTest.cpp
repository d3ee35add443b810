/*
 * Tests the default asset library against its built-in catalogue of 28 embedded assets, and the
 * front-end Assets functions that reach a library by the name "default". Each test gets a fresh
 * library and a trace handler that collects messages, so warnings can be counted. ManifestTest
 * adds a per-process temporary program folder where a manifest and the files it names are written
 * before loadManifest reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"
#include "shell/DefaultAssetLibrary.hpp"
#include "shell/EmbeddedAssets.hpp"
#include "support/EmbeddedAssets.hpp"
#include "support/ErrorText.hpp"
#include "support/FakePlatform.hpp"

using plinth::AssetType;
namespace fs = std::filesystem;

namespace {

class DefaultAssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the message text is kept, and the previous handler is restored in TearDown, so the
    // collected traces belong to this test alone.
    previous =
        rt::setTraceHandler([this](const std::string&, int, const std::string& m) { traces.push_back(m); });
  }
  void TearDown() override { rt::setTraceHandler(previous); }

  std::shared_ptr<DefaultAssetLibrary> library = std::make_shared<DefaultAssetLibrary>();
  std::vector<std::string> traces;
  rt::TraceHandler previous;
};
}  // namespace

// Kinds are not matched one to one: SOUND and MUSIC each accept the other's ids, every entry
// counts as BINARY, and no type means any kind. Ids are case sensitive, so "Graphics/" misses.
TEST_F(DefaultAssetLibraryTest, ExistsMatchesKindsAsTheCatalogueSays) {
  struct Case {
    const char* id;
    std::optional<AssetType> type;
    bool expected;
  };
  const Case cases[] = {
      {"audio/the-end.wav", AssetType::MUSIC, true},
      {"audio/ambiance-IN-part2.ogg", AssetType::SOUND, true},
      {"audio/ambiance-IN-part2.ogg", AssetType::MUSIC, true},
      {"graphics/player.png", AssetType::IMAGE, true},
      {"graphics/player.png", AssetType::SOUND, false},
      {"graphics/player.png", AssetType::TEXT, false},
      {"graphics/player.png", AssetType::FONT, false},
      {"graphics/player.png", AssetType::BINARY, true},
      {"graphics/player.png", std::nullopt, true},
      {"font/04B_03__.ttf", AssetType::FONT, true},
      {"font/04B_03__.ttf", AssetType::IMAGE, false},
      {"Graphics/player.png", std::nullopt, false},
      {"nothing", AssetType::BINARY, false},
      {"nothing", std::nullopt, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(library->exists(c.id, c.type), c.expected)
        << c.id << " as " << (c.type ? plinth::assetTypeName(*c.type) : "none");
}

// The counts come from the 28 catalogue entries: 15 images, 2 fonts, and the same 11 audio entries
// (9 sounds plus 2 music tracks) for both SOUND and MUSIC.
TEST_F(DefaultAssetLibraryTest, ListCountsPerKind) {
  struct Case {
    std::optional<AssetType> type;
    size_t count;
  };
  const Case cases[] = {{std::nullopt, 28},     {AssetType::IMAGE, 15},     {AssetType::FONT, 2},
                        {AssetType::SOUND, 11}, {AssetType::MUSIC, 11},     {AssetType::BINARY, 28},
                        {AssetType::TEXT, 0},   {AssetType::MOVIE_CLIP, 0}, {AssetType::TEMPLATE, 0}};
  for (const Case& c : cases) EXPECT_EQ(library->list(c.type).size(), c.count);
}

// Embedded assets have no file path and count as local whatever kind is asked for, and so does an
// unknown id.
TEST_F(DefaultAssetLibraryTest, NoPathsAndEverythingIsLocal) {
  for (const auto& id : library->list(std::nullopt)) {
    EXPECT_EQ(library->getPath(id), std::nullopt);
    EXPECT_TRUE(library->isLocal(id, AssetType::TEXT));
  }
  EXPECT_TRUE(library->isLocal("nothing", std::nullopt));
  EXPECT_EQ(library->getPath("nothing"), std::nullopt);
}

// Both getters build the asset's own generated class, and that class leaves isMusic false even
// when reached through getMusic.
TEST_F(DefaultAssetLibraryTest, MusicTracksComeFromTheirClassNotForcedToMusic) {
  for (auto sound :
       {library->getSound("audio/ambiance-IN-part2.ogg"), library->getMusic("audio/ambiance-IN-part2.ogg")}) {
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->classInfo().name(), "__ASSET__audio_ambiance_in_part2_ogg");
    EXPECT_FALSE(sound->isMusic());
  }
}

// The library itself caches nothing: two requests give two distinct bitmaps of the same size.
TEST_F(DefaultAssetLibraryTest, EveryRequestBuildsANewAsset) {
  auto a = library->getBitmapData("graphics/player.png");
  auto b = library->getBitmapData("graphics/player.png");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->width(), b->width());
  EXPECT_EQ(a->height(), b->height());
}

// A result type that the id's kind can't give raises "Invalid Cast", through loadText as well as
// the getters.
TEST_F(DefaultAssetLibraryTest, WrongResultTypeRaisesInvalidCast) {
  EXPECT_EQ(testing_support::errorText([&] { library->getBytes("graphics/player.png"); }), "Invalid Cast");
  EXPECT_EQ(testing_support::errorText([&] { library->getText("graphics/player.png"); }), "Invalid Cast");
  EXPECT_EQ(testing_support::errorText(
                [&] { library->loadText("graphics/player.png", [](std::optional<std::string>) {}); }),
            "Invalid Cast");
  EXPECT_EQ(testing_support::errorText([&] { library->getBitmapData("audio/wave-up.wav"); }), "Invalid Cast");
  EXPECT_EQ(testing_support::errorText([&] { library->getFont("graphics/player.png"); }), "Invalid Cast");
}

// An unknown id is not an error: the getters give null or an empty optional.
TEST_F(DefaultAssetLibraryTest, UnknownIdsGiveNone) {
  EXPECT_EQ(library->getBitmapData("nothing"), nullptr);
  EXPECT_EQ(library->getSound("nothing"), nullptr);
  EXPECT_EQ(library->getFont("nothing"), nullptr);
  EXPECT_EQ(library->getText("nothing"), std::nullopt);
}

// The handler has already run when loadBitmapData returns, so the result can be checked on the
// next line.
TEST_F(DefaultAssetLibraryTest, LoadersHandOverBeforeReturning) {
  std::shared_ptr<plinth::display::BitmapData> loaded;
  library->loadBitmapData("graphics/logo-intro1.png", [&](auto bitmap) { loaded = bitmap; });
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), 278);
}

// The null handler is reported only after the font was built and registered, which is why one font
// is listed.
TEST_F(DefaultAssetLibraryTest, MissingHandlerRaisesAfterTheGetterRan) {
  EXPECT_EQ(testing_support::errorText([&] { library->loadFont("font/04B_03__.ttf", nullptr); }),
            "Null Function Pointer");
  EXPECT_EQ(plinth::text::Font::enumerateFonts().size(), 1u);
  EXPECT_EQ(testing_support::errorText([&] { library->loadSound("audio/wave-up.wav", nullptr); }),
            "Null Function Pointer");
}

TEST_F(DefaultAssetLibraryTest, GetFontRegistersTheFamily) {
  auto font = library->getFont("font/uni0553-webfont.ttf");
  ASSERT_TRUE(font);
  EXPECT_TRUE(plinth::text::Font::registeredFontData(font->fontName));
}

TEST_F(DefaultAssetLibraryTest, FrontCreatesTheCatalogueOnFirstUse) {
  auto front = plinth::Assets::getLibrary("default");
  EXPECT_TRUE(std::dynamic_pointer_cast<DefaultAssetLibrary>(front));
  EXPECT_EQ(plinth::Assets::getLibrary("default"), front);
}

// Through the front end, a wrong kind gives an empty result and one trace, where the library
// itself raises.
TEST_F(DefaultAssetLibraryTest, FrontTextRequestForAnImageGivesNoneWithAWarning) {
  EXPECT_EQ(plinth::Assets::getText("graphics/player.png"), std::nullopt);
  EXPECT_EQ(traces.size(), 1u);
}

// A second request for a font or a sound gives the same object, while getBitmapData called with
// false builds a new bitmap each time.
TEST_F(DefaultAssetLibraryTest, FrontCachesFontsAndSoundsButTheBitmapCacheAsksWithout) {
  auto font = plinth::Assets::getFont("font/04B_03__.ttf");
  EXPECT_EQ(plinth::Assets::getFont("font/04B_03__.ttf"), font);
  auto sound = plinth::Assets::getSound("audio/ambiance-PropyleneV2-minimod.ogg");
  ASSERT_TRUE(sound);
  EXPECT_EQ(plinth::Assets::getSound("audio/ambiance-PropyleneV2-minimod.ogg"), sound);
  auto a = plinth::Assets::getBitmapData("graphics/player.png", false);
  EXPECT_NE(plinth::Assets::getBitmapData("graphics/player.png", false), a);
  EXPECT_TRUE(traces.empty());
}

namespace {
// The program folder sits one level below a temporary parent, so that escaping paths have a file
// to reach; TearDown removes the whole parent.
class ManifestTest : public DefaultAssetLibraryTest {
 protected:
  void SetUp() override {
    DefaultAssetLibraryTest::SetUp();
    folder = fs::temp_directory_path() / ("brimvex-manifest-" + std::to_string(getpid()));
    fs::create_directories(folder / "program");
    folder /= "program";
  }
  void TearDown() override {
    fs::remove_all(folder.parent_path());
    DefaultAssetLibraryTest::TearDown();
  }
  // The temporary stream is closed at the end of the statement, so loadManifest sees the full
  // text.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  // This is the state when a manifest added nothing: no paths and the 28 catalogue types.
  void expectCatalogueOnly() {
    EXPECT_TRUE(library->path.empty());
    EXPECT_EQ(library->type.size(), 28u);
  }

  fs::path folder;
};
}  // namespace

TEST_F(ManifestTest, MissingManifestWarnsAndChangesNothing) {
  library->loadManifest(folder);
  EXPECT_EQ(traces, std::vector<std::string>{"Warning: Could not load asset manifest (bytes was null)"});
  expectCatalogueOnly();
}

// Without a folder named, the manifest is read from the program's folder as
// the platform gives it, or from the current folder when it gives none.
TEST_F(ManifestTest, TheManifestIsReadFromTheProgramsFolder) {
  write("notes.txt", "hello");
  write("manifest", R"([{"id": "notes", "path": "notes.txt", "type": "TEXT"}])");
  auto desktop = std::make_shared<testing_support::FakeDesktop>();
  testing_support::ScopedPlatform withDesktop([&](plinth::platform::Platform& p) { p.desktop = desktop; });
  desktop->program = folder;
  library->loadManifest();
  EXPECT_EQ(library->getText("notes"), "hello");

  auto other = std::make_shared<DefaultAssetLibrary>();
  // With no program folder given, the current folder is used; it is switched only for this call
  // and then restored.
  desktop->program.clear();
  fs::path before = fs::current_path();
  fs::current_path(folder);
  other->loadManifest();
  fs::current_path(before);
  EXPECT_EQ(other->getText("notes"), "hello");
  EXPECT_TRUE(traces.empty());
}

TEST_F(ManifestTest, EmptyManifestEndsQuietly) {
  write("manifest", "");
  library->loadManifest(folder);
  EXPECT_TRUE(traces.empty());
  expectCatalogueOnly();
}

// Records are read in order. A catalogue id keeps IMAGE and gets no path, extra keys are ignored,
// and the unknown kind stops reading with one warning, so "after" is never added.
TEST_F(ManifestTest, RecordsAddFilesUntilABadKind) {
  write("notes.txt", "hello");
  write("manifest", R"([
    {"id": "graphics/player.png", "path": "notes.txt", "type": "TEXT"},
    {"id": "notes", "path": "notes.txt", "type": "TEXT", "extra": 1, "__class": "Anything"},
    {"id": "bad", "path": "notes.txt", "type": "NOT_A_KIND"},
    {"id": "after", "path": "notes.txt", "type": "TEXT"}
  ])");
  library->loadManifest(folder);
  ASSERT_EQ(traces.size(), 1u);
  // rfind at position 0 checks only the prefix of the warning.
  EXPECT_EQ(traces[0].rfind("Warning: Could not load asset manifest (", 0), 0u) << traces[0];
  EXPECT_EQ(library->type.at("graphics/player.png"), AssetType::IMAGE);
  EXPECT_EQ(library->getPath("graphics/player.png"), std::nullopt);
  EXPECT_EQ(library->getText("notes"), "hello");
  EXPECT_TRUE(library->exists("notes", AssetType::TEXT));
  EXPECT_FALSE(library->exists("bad", std::nullopt));
  EXPECT_FALSE(library->exists("after", std::nullopt));
}

// These cover a parent step, an absolute path, a step back through a subfolder, a link to the
// outside file, an empty path and the folder itself. Each gives one warning and no entry.
TEST_F(ManifestTest, PathsOutsideTheProgramFolderAreRefused) {
  std::ofstream(folder.parent_path() / "outside.txt") << "secret";
  fs::create_symlink(folder.parent_path() / "outside.txt", folder / "link.txt");
  const std::vector<std::string> paths = {"../outside.txt",
                                          (folder.parent_path() / "outside.txt").string(),
                                          "sub/../../outside.txt",
                                          "link.txt",
                                          "",
                                          "."};
  for (const std::string& path : paths) {
    traces.clear();
    write("manifest", R"([{"id": "x", "path": ")" + path + R"(", "type": "TEXT"}])");
    library->loadManifest(folder);
    EXPECT_EQ(traces.size(), 1u) << path;
    EXPECT_FALSE(library->exists("x", std::nullopt)) << path;
  }
}

// The cases are non-JSON text, an object, a list of non-records, and a numeric path; each gives
// one warning and leaves the catalogue unchanged.
TEST_F(ManifestTest, TextThatIsNoListOfRecordsIsRefused) {
  for (const char* text :
       {"not json", R"({"id": "x"})", R"([1])", R"([{"id": "x", "path": 3, "type": "TEXT"}])"}) {
    traces.clear();
    write("manifest", text);
    library->loadManifest(folder);
    EXPECT_EQ(traces.size(), 1u) << text;
    expectCatalogueOnly();
  }
}
