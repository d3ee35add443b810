/*
 * Checks that corvel::SolidType holds either a single name (the Left alternative) or a shared list
 * of names (the Right alternative, index 1). It also checks that a string, a shared list or a
 * braced list of names converts implicitly wherever a std::optional<SolidType> is expected.
 */
#include <gtest/gtest.h>

#include <optional>

#include "corvel/SolidType.hpp"

namespace {

// Returns its argument unchanged, so each call site shows which argument types convert implicitly
// into std::optional<SolidType>.
std::optional<corvel::SolidType> pass(const std::optional<corvel::SolidType>& t) { return t; }

TEST(SolidTypeTest, NameIsLeftAndListIsRightOfTheSameList) {
  corvel::SolidType one = "solide";
  ASSERT_TRUE(one.get_type().isLeft());
  EXPECT_EQ(one.get_type().left(), "solide");
  EXPECT_STREQ(one.get_type().name(), "Left");
  auto names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  corvel::SolidType many = names;
  ASSERT_TRUE(many.get_type().isRight());
  EXPECT_EQ(many.get_type().right(), names);
  EXPECT_EQ(many.get_type().index(), 1);
}

TEST(SolidTypeTest, ConvertsWhereAnOptionalSolidTypeIsExpected) {
  EXPECT_FALSE(pass(std::nullopt).has_value());
  EXPECT_TRUE(pass("solid")->get_type().isLeft());
  // A braced list of two names builds the Right alternative, so the shared vector holds exactly
  // two entries.
  EXPECT_EQ(pass(corvel::SolidType{"a", "b"})->get_type().right()->size(), 2u);
  EXPECT_EQ(corvel::ds::eitherIndexFromName("Right"), 1);
}

}  // namespace
