/*
 * Tests rt::Value on its own and through reflected members. Value is checked for truthiness,
 * numeric views, text and object views that refuse other kinds, text output, and equality that
 * keeps kinds apart. Holder registers four typed fields plus a getter-only member, so writes
 * through setField are converted to each field's own type. The last test checks that read-only
 * members and class statics refuse writes, while a static with a setter accepts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "rt/Error.hpp"
#include "rt/Object.hpp"
#include "rt/Value.hpp"
#include "support/ErrorText.hpp"

namespace {

using testing_support::errorText;

class Holder : public rt::Object {
  RT_CLASS
 public:
  double real = 0;
  int32_t whole = 0;
  bool flag = false;
  std::string text;
};

const rt::ClassInfo& Holder::staticClassInfo() {
  static const rt::ClassInfo info("test.Holder", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMember("real", rt::fieldMember(&Holder::real));
    c.addMember("whole", rt::fieldMember(&Holder::whole));
    c.addMember("flag", rt::fieldMember(&Holder::flag));
    c.addMember("text", rt::fieldMember(&Holder::text));
    // A member with only a getter: its empty setter slots make writes fail in both property and
    // plain mode.
    c.addMember("readOnly", rt::Member{[](rt::Object&) { return rt::Value(int32_t{1}); }, {}, {}, {}});
  });
  return info;
}

TEST(Value, NumbersAsBooleansAreTrueUnlessZero) {
  struct Case {
    rt::Value in;
    bool out;
  };
  // Only null, false and numeric zeros (including -0.0) are false; any object is true.
  const Case cases[] = {
      {rt::Value(), false},
      {rt::Value(false), false},
      {rt::Value(true), true},
      {rt::Value(int32_t{0}), false},
      {rt::Value(int32_t{-1}), true},
      {rt::Value(int32_t{2}), true},
      {rt::Value(0.0), false},
      {rt::Value(-0.0), false},
      {rt::Value(0.5), true},
      {rt::Value(-0.25), true},
      {rt::Value(1e-300), true},
      {rt::Value(INT32_MIN), true},
      {rt::Value(std::make_shared<Holder>()), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in.toBool(), c.out) << c.in.toString();
}

TEST(Value, NumericViews) {
  struct Case {
    rt::Value in;
    double real;
    int32_t whole;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Text gives 0 rather than being parsed, so "12" reads as 0. The int view truncates like
  // toInt32, so 3e9 gives INT32_MIN.
  const Case cases[] = {
      {rt::Value(true), 1, 1},
      {rt::Value(false), 0, 0},
      {rt::Value(), 0, 0},
      {rt::Value("12"), 0, 0},
      {rt::Value(int32_t{-7}), -7, -7},
      {rt::Value(INT32_MIN), -2147483648.0, INT32_MIN},
      {rt::Value(2.9), 2.9, 2},
      {rt::Value(-2.9), -2.9, -2},
      {rt::Value(-0.5), -0.5, 0},
      {rt::Value(3e9), 3e9, INT32_MIN},
      {rt::Value(-inf), -inf, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.in.toReal(), c.real) << c.in.toString();
    EXPECT_EQ(c.in.toInt(), c.whole) << c.in.toString();
  }
  rt::Value nan(std::nan(""));
  EXPECT_TRUE(std::isnan(nan.toReal()));
  EXPECT_EQ(nan.toInt(), INT32_MIN);
}

TEST(Value, TextAndObjectViewsRefuseOtherKinds) {
  EXPECT_EQ(rt::Value("abc").str(), "abc");
  // str() only works on text; an int or null raises Invalid Cast.
  EXPECT_EQ(errorText([] { (void)rt::Value(int32_t{1}).str(); }), rt::kInvalidCast);
  EXPECT_EQ(errorText([] { (void)rt::Value().str(); }), rt::kInvalidCast);
  // object() returns null for a null Value, but raises Invalid Cast for other non-object kinds.
  EXPECT_EQ(rt::Value().object(), nullptr);
  auto holder = std::make_shared<Holder>();
  EXPECT_EQ(rt::Value(holder).object(), holder);
  EXPECT_EQ(errorText([] { (void)rt::Value(0.5).object(); }), rt::kInvalidCast);
  EXPECT_EQ(errorText([] { (void)rt::Value("x").object(); }), rt::kInvalidCast);
  EXPECT_TRUE(rt::Value(std::shared_ptr<Holder>()).isNull());
}

TEST(Value, TextOfValues) {
  struct Case {
    rt::Value in;
    const char* out;
  };
  rt::Record record;
  record.fields["b"] = int32_t{1};
  record.fields["a"] = "x";
  // A whole-valued real prints without decimals. A Record prints its fields in first-written order
  // as "{ name : value, ... }".
  const Case cases[] = {
      {rt::Value(), "null"},
      {rt::Value(0.5), "0.5"},
      {rt::Value(int32_t{3}), "3"},
      {rt::Value(int32_t{-12}), "-12"},
      {rt::Value(4.0), "4"},
      {rt::Value(true), "true"},
      {rt::Value(false), "false"},
      {rt::Value("text"), "text"},
      {rt::Value(std::make_shared<Holder>()), "[object test.Holder]"},
      {rt::Value(std::make_shared<rt::Record>(record)), "{ b : 1, a : x }"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in.toString(), c.out);
}

TEST(Value, KindsStayApart) {
  EXPECT_TRUE(rt::Value(int32_t{1}).isInt());
  EXPECT_FALSE(rt::Value(int32_t{1}).isReal());
  EXPECT_TRUE(rt::Value(1.0).isReal());
  EXPECT_TRUE(rt::Value(1.0).isNumber());
  EXPECT_FALSE(rt::Value(true).isNumber());
  // Equality compares kind as well as value, so int 1 and real 1.0 are not equal.
  EXPECT_FALSE(rt::Value(int32_t{1}) == rt::Value(1.0));
  EXPECT_TRUE(rt::Value("a") == rt::Value(std::string("a")));
  EXPECT_TRUE(rt::Value(nullptr).isNull());
}

// Fields registered by name convert what is written to their own type.
TEST(Value, NamedFieldsConvertWrittenValues) {
  Holder h;
  rt::setField(h, "real", int32_t{3});
  EXPECT_EQ(h.real, 3.0);
  rt::setField(h, "real", true);
  EXPECT_EQ(h.real, 1.0);
  // Writing a real to the int field truncates toward zero (-2.7 gives -2); the bool field takes
  // the truthiness of what is written; the text field refuses a number.
  rt::setField(h, "whole", -2.7);
  EXPECT_EQ(h.whole, -2);
  rt::setField(h, "whole", 2.7);
  EXPECT_EQ(h.whole, 2);
  rt::setField(h, "flag", 0.5);
  EXPECT_TRUE(h.flag);
  rt::setField(h, "flag", int32_t{0});
  EXPECT_FALSE(h.flag);
  rt::setField(h, "text", "hi");
  EXPECT_EQ(h.text, "hi");
  EXPECT_EQ(errorText([&] { rt::setField(h, "text", 1.0); }), rt::kInvalidCast);
  EXPECT_EQ(rt::getField(h, "whole"), rt::Value(int32_t{2}));
  EXPECT_EQ(rt::getField(h, "real", rt::Access::Plain), rt::Value(1.0));
  EXPECT_TRUE(rt::hasField(h, "flag"));
  // Field names are matched case-sensitively.
  EXPECT_FALSE(rt::hasField(h, "Flag"));
}

TEST(Value, ReadOnlyMembersAndStaticsRefuseWrites) {
  Holder h;
  EXPECT_EQ(rt::getField(h, "readOnly"), rt::Value(int32_t{1}));
  // The error message is "Invalid field:" followed by the name, in both access modes.
  EXPECT_EQ(errorText([&] { rt::setField(h, "readOnly", 2.0); }), "Invalid field:readOnly");
  EXPECT_EQ(errorText([&] { rt::setField(h, "readOnly", 2.0, rt::Access::Plain); }),
            "Invalid field:readOnly");

  double stored = 1;
  rt::ClassInfo statics("test.Statics", nullptr);
  statics.addStatic("fixed", [] { return rt::Value(int32_t{5}); });
  statics.addStatic(
      "free", [&stored] { return rt::Value(stored); },
      [&stored](const rt::Value& v) { stored = v.toReal(); });
  // The setter converts through toReal, so int 4 is stored and read back as the real 4.0.
  statics.setStatic("free", int32_t{4});
  EXPECT_EQ(stored, 4.0);
  EXPECT_EQ(statics.getStatic("free"), rt::Value(4.0));
  EXPECT_EQ(statics.getStatic("fixed"), rt::Value(int32_t{5}));
  // A missing static reads as null, but writing to it is refused.
  EXPECT_TRUE(statics.getStatic("missing").isNull());
  EXPECT_EQ(errorText([&] { statics.setStatic("fixed", 1.0); }), "Invalid field:fixed");
  EXPECT_EQ(errorText([&] { statics.setStatic("missing", 1.0); }), "Invalid field:missing");
  // Static names come back in the order they were added.
  EXPECT_EQ(statics.staticNames(), (std::vector<std::string>{"fixed", "free"}));
}

}  // namespace
