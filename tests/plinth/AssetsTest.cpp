/*
 * Tests Assets, which resolves ids through registered libraries, using a FakeLibrary that records
 * every call it receives. A request asks exists, then isLocal, then the matching getter. Bitmaps
 * and sounds are cached but texts are not. An unknown, wrong-kind or non-local id, or an
 * unregistered "name:" prefix, gives nothing and one trace line. A library's change event empties
 * the cache. Trace messages are collected by swapping the rt trace handler in SetUp and restoring
 * it in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Trace.hpp"

using plinth::AssetLibrary;
using plinth::Assets;
using plinth::AssetType;

namespace {
// Holds "a.png" (IMAGE), "b.wav" (SOUND) and "c.txt" (TEXT); records every call.
class FakeLibrary : public AssetLibrary {
 public:
  std::vector<std::string> calls;
  bool local = true;

  bool exists(const std::string& id, std::optional<AssetType> type) override {
    calls.push_back("exists " + id);
    // Any id other than the first two counts as TEXT, but only "c.txt" is known.
    auto kind = id == "a.png" ? AssetType::IMAGE : id == "b.wav" ? AssetType::SOUND : AssetType::TEXT;
    bool known = id == "a.png" || id == "b.wav" || id == "c.txt";
    // With no type given, any known id exists; with a type, it must match the id's kind.
    return known && (!type || *type == kind);
  }
  bool isLocal(const std::string& id, std::optional<AssetType>) override {
    calls.push_back("isLocal " + id);
    return local;
  }
  std::shared_ptr<plinth::display::BitmapData> getBitmapData(const std::string& id) override {
    calls.push_back("getBitmapData " + id);
    return std::make_shared<plinth::display::BitmapData>(1, 1);
  }
  std::shared_ptr<plinth::media::Sound> getSound(const std::string& id) override {
    calls.push_back("getSound " + id);
    return std::make_shared<plinth::media::Sound>();
  }
  std::shared_ptr<plinth::utils::ByteArray> getBytes(const std::string& id) override {
    calls.push_back("getBytes " + id);
    return plinth::utils::ByteArray::fromBytes({'t', 'x', 't'});
  }
};

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::getLibrary("default");  // first use: no DefaultAssetLibrary class in these tests
    // Each test replaces the "default" library with its own fresh fake.
    Assets::registerLibrary("default", library);
    previous =
        rt::setTraceHandler([this](const std::string&, int, const std::string& m) { traces.push_back(m); });
  }
  // The handler captures this, so it must be restored before the fixture and its traces vector are
  // destroyed.
  void TearDown() override { rt::setTraceHandler(previous); }

  std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
  std::vector<std::string> traces;
  rt::TraceHandler previous;
};
}  // namespace

TEST_F(AssetsTest, AsksExistsThenIsLocalThenTheGetter) {
  auto bitmap = Assets::getBitmapData("a.png");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(library->calls,
            (std::vector<std::string>{"exists a.png", "isLocal a.png", "getBitmapData a.png"}));
  EXPECT_TRUE(traces.empty());
}

TEST_F(AssetsTest, CacheServesRepeatedRequestsUnlessTurnedOff) {
  auto first = Assets::getBitmapData("a.png");
  EXPECT_EQ(Assets::getBitmapData("a.png"), first);
  // Passing false skips the cache, and the fake builds a new object on every call.
  EXPECT_NE(Assets::getBitmapData("a.png", false), first);
  Assets::cache().enabled = false;
  EXPECT_NE(Assets::getBitmapData("a.png"), first);
  // The cache is global, so it is switched back on before later requests and later tests.
  Assets::cache().enabled = true;
  auto sound = Assets::getSound("b.wav");
  EXPECT_EQ(Assets::getSound("b.wav"), sound);
}

TEST_F(AssetsTest, UnknownOrWrongKindGivesNoneWithAWarning) {
  // exists is asked with the IMAGE type, which "b.wav" fails, so the getter is never called and a
  // trace names the id.
  EXPECT_EQ(Assets::getBitmapData("b.wav"), nullptr);
  EXPECT_EQ(Assets::getSound("nothing"), nullptr);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("b.wav"), std::string::npos);
  EXPECT_EQ(std::count(library->calls.begin(), library->calls.end(), "getBitmapData b.wav"), 0);
}

TEST_F(AssetsTest, TextsAreNeverKept) {
  EXPECT_EQ(Assets::getText("c.txt"), "txt");
  EXPECT_EQ(Assets::getText("c.txt"), "txt");
  // getBytes is called on both requests, so texts are fetched fresh every time.
  EXPECT_EQ(std::count(library->calls.begin(), library->calls.end(), "getBytes c.txt"), 2);
}

TEST_F(AssetsTest, AssetNotLocalIsRefused) {
  library->local = false;
  EXPECT_EQ(Assets::getBitmapData("a.png"), nullptr);
  EXPECT_EQ(traces.size(), 1u);
}

TEST_F(AssetsTest, LibraryPrefixChoosesTheLibrary) {
  auto other = std::make_shared<FakeLibrary>();
  Assets::registerLibrary("other", other);
  EXPECT_TRUE(Assets::getBitmapData("other:a.png"));
  // The prefix selects the library and is stripped before the id reaches it. An unregistered
  // prefix gives nullptr and the test's one trace line.
  EXPECT_EQ(other->calls.back(), "getBitmapData a.png");
  EXPECT_EQ(Assets::getBitmapData("missing:a.png"), nullptr);
  EXPECT_EQ(traces.size(), 1u);
}

TEST_F(AssetsTest, ChangeEventFromALibraryEmptiesTheCache) {
  auto first = Assets::getBitmapData("a.png");
  // The change event is sent straight through the library's callback, so the next request builds a
  // new bitmap.
  library->eventCallback(*library, "change");
  EXPECT_NE(Assets::getBitmapData("a.png"), first);
}

// The base library calls load back at once with itself and calls loadMovieClip back at once with
// null. loadBitmapData throws rt::Error.
TEST(AssetLibraryTest, BaseLoadersHandOverAtOnce) {
  auto library = std::make_shared<AssetLibrary>();
  std::shared_ptr<AssetLibrary> loaded;
  library->load([&](std::shared_ptr<AssetLibrary> l) { loaded = l; });
  EXPECT_EQ(loaded, library);
  bool called = false;
  library->loadMovieClip("x", [&](std::shared_ptr<rt::Object> clip) {
    called = true;
    EXPECT_EQ(clip, nullptr);
  });
  EXPECT_TRUE(called);
  EXPECT_THROW(library->loadBitmapData("x", nullptr), rt::Error);
}
