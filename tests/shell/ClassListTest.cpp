#include <gtest/gtest.h>

#include <algorithm>

#include "rt/Object.hpp"
#include "rt/Resource.hpp"
#include "shell/ApplicationMain.hpp"

// Static initialisers run in the reverse of registration, so each class must be
// registered before every one of its bases: then bases are initialised first.
TEST(ClassList, EveryClassStandsBeforeItsBasesAndTheShellIsLast) {
  rt::ClassRegistry::clear();
  shell::registerClasses();
  const auto& list = rt::ClassRegistry::all();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back()->name(), "ApplicationMain");
  for (size_t i = 0; i < list.size(); ++i)
    for (const rt::ClassInfo* base = list[i]->base(); base; base = base->base()) {
      auto at = std::find(list.begin(), list.end(), base);
      if (at != list.end()) {
        EXPECT_GT(at - list.begin(), static_cast<long>(i)) << list[i]->name() << " / " << base->name();
      }
    }
  for (const char* name :
       {"com.corvel.CV", "com.corvel.Engine", "Main", "DefaultAssetLibrary", "__ASSET__graphics_player_png"})
    EXPECT_NE(rt::ClassRegistry::find(name), nullptr) << name;
  rt::ClassRegistry::clear();
}

TEST(ClassList, RegistersTheResourceTableAndTheShellsStaticsByName) {
  rt::ClassRegistry::clear();
  rt::registerResources(nullptr);
  shell::registerClasses();
  EXPECT_EQ(rt::resourceNames().size(), 28u);
  const rt::ClassInfo* shell = rt::ClassRegistry::find("ApplicationMain");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->staticNames(),
            (std::vector<std::string>{"barA", "barB", "container", "forceWidth", "forceHeight"}));
  for (const char* sprite : {"barA", "barB", "container"}) EXPECT_TRUE(shell->getStatic(sprite).isNull());
  EXPECT_EQ(shell->getStatic("forceWidth"), rt::Value(int32_t{0}));
  EXPECT_EQ(shell->getStatic("forceHeight"), rt::Value(int32_t{0}));
  rt::ClassRegistry::clear();
}

TEST(ClassList, TheConsoleClassesStandTogetherBeforeTween) {
  rt::ClassRegistry::clear();
  shell::registerClasses();
  const auto& list = rt::ClassRegistry::all();
  std::vector<std::string> names;
  for (const rt::ClassInfo* c : list) names.push_back(c->name());
  auto at = std::find(names.begin(), names.end(), "com.corvel.debug.LayerList");
  ASSERT_NE(at, names.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 7),
            (std::vector<std::string>{"com.corvel.debug.LayerList", "com.corvel.debug.LayerLabel",
                                      "com.corvel.debug.MaskLabel", "com.corvel.debug.VisibleLabel",
                                      "com.corvel.debug.Console", "com.corvel.debug.TraceCapture",
                                      "com.corvel.Tween"}));
  rt::ClassRegistry::clear();
}
