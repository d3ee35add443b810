/*
 * Tests BitmapCache with a fake bitmap type: one load per id, null loads never cached, and
 * disposal on remove or overwrite only of a bitmap that nothing else still holds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corvel/BitmapCache.hpp"

namespace {

struct FakeBitmap {
  std::string id;
  bool disposed = false;
};

class BitmapCacheTest : public ::testing::Test {
 protected:
  int loads = 0;
  std::vector<std::string> disposed;
  // The loader counts real loads and returns null for "missing"; the disposer marks the bitmap and
  // records its id.
  corvel::BitmapCache<FakeBitmap> cache{[this](const std::string& id) -> std::shared_ptr<FakeBitmap> {
                                          if (id == "missing") return nullptr;
                                          ++loads;
                                          return std::make_shared<FakeBitmap>(FakeBitmap{id});
                                        },
                                        [this](FakeBitmap& b) {
                                          b.disposed = true;
                                          disposed.push_back(b.id);
                                        }};
};

TEST_F(BitmapCacheTest, SameIdGivesTheSameBitmap) {
  auto a = cache.get("player");
  EXPECT_EQ(cache.get("player"), a);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(cache.get("missing"), nullptr);
  EXPECT_FALSE(cache.contains("missing"));
}

TEST_F(BitmapCacheTest, RemovedBitmapIsDisposedWhenNothingElseHoldsIt) {
  // Only a weak pointer is kept, so removal disposes the bitmap and frees it, and a later get
  // loads it afresh.
  std::weak_ptr<FakeBitmap> weak = cache.get("player");
  EXPECT_TRUE(cache.remove("player"));
  EXPECT_EQ(disposed, std::vector<std::string>{"player"});
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(cache.remove("player"));
  cache.get("player");
  EXPECT_EQ(loads, 2);
}

TEST_F(BitmapCacheTest, BitmapInUseIsNeverDisposed) {
  auto drawing = cache.get("player");  // an image or atlas still draws from it
  EXPECT_TRUE(cache.remove("player"));
  EXPECT_FALSE(drawing->disposed);
  // The entry is gone, so get loads a new bitmap while the one still in use stays undisposed.
  EXPECT_NE(cache.get("player"), drawing);
}

TEST_F(BitmapCacheTest, OverwriteKeepsTheCachedBitmapItself) {
  cache.get("player");
  auto same = cache.entries["player"];
  cache.overwrite("player", same);
  EXPECT_FALSE(same->disposed);
  EXPECT_EQ(cache.get("player"), same);
  // Dropping the test's copy leaves the cache as the only holder, so overwriting disposes player.
  same.reset();
  cache.overwrite("player", std::make_shared<FakeBitmap>(FakeBitmap{"other"}));
  EXPECT_EQ(disposed, std::vector<std::string>{"player"});
  EXPECT_EQ(cache.get("player")->id, "other");
}

}  // namespace
