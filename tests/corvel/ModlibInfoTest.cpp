/*
 * Checks that ModlibInfo's statics, once initialised, hold the engine's version, name, license,
 * tags and contributors, plus install and dependency records whose entries are names with
 * empty-string values, in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvel/CV.hpp"
#include "corvel/utils/ModlibInfo.hpp"

using corvel::utils::ModlibInfo;

TEST(ModlibInfoTest, InitialisedRecordMatchesTheEngine) {
  const rt::ClassInfo& c = ModlibInfo::staticClassInfo();
  c.initStatics();
  EXPECT_EQ(std::string(ModlibInfo::version), corvel::CV::VERSION);
  EXPECT_EQ(c.getStatic("name"), rt::Value("Corvel"));
  EXPECT_EQ(c.getStatic("license"), rt::Value("MIT"));
  EXPECT_EQ(c.getStatic("releasenote"), rt::Value("See CHANGELOG"));
  EXPECT_EQ(ModlibInfo::tags, (std::vector<std::string>{"desktop", "game", "torvan", "plinth"}));
  EXPECT_EQ(ModlibInfo::contributors.size(), 2u);
  auto names = [](const std::shared_ptr<rt::Record>& r) {
    std::vector<std::string> out;
    for (const auto& [k, v] : r->fields) {
      EXPECT_EQ(v, rt::Value(""));
      out.push_back(k);
    }
    return out;
  };
  EXPECT_EQ(names(ModlibInfo::install), (std::vector<std::string>{"plinth-tools", "plinth-gamepad"}));
  EXPECT_EQ(names(ModlibInfo::dependencies), (std::vector<std::string>{"plinth", "plinth-native"}));

  auto replaced = std::make_shared<rt::Record>();
  // Setting a static by name writes through to the C++ member; the closing initStatics runs
  // initialisation again so later tests see the initial record.
  c.setStatic("install", rt::Value(replaced));
  EXPECT_EQ(ModlibInfo::install, replaced);
  c.initStatics();
}
