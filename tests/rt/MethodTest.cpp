/*
 * Tests calling methods by name through class metadata. Counter registers addTo and name in its
 * ClassInfo, and LoudCounter's info points to Counter's as its base, re-registering name while
 * inheriting addTo. Calling an absent method, or a Record field, raises the null-function-pointer
 * error, and a method name does not read as a field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Error.hpp"
#include "rt/Object.hpp"
#include "support/ErrorText.hpp"

namespace {

class Counter : public rt::Object {
  RT_CLASS
 public:
  int32_t count = 0;
};

class LoudCounter : public Counter {
  RT_CLASS
};

// A function-local static, so the info and its methods are built once, on first use.
const rt::ClassInfo& Counter::staticClassInfo() {
  static const rt::ClassInfo info("test.Counter", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMethod("addTo", [](rt::Object& o, const std::vector<rt::Value>& args) {
      auto& self = static_cast<Counter&>(o);
      // Each argument is converted with toInt and added in turn; the call returns the new total.
      for (const auto& a : args) self.count += a.toInt();
      return rt::Value(self.count);
    });
    c.addMethod("name", [](rt::Object&, const std::vector<rt::Value>&) { return rt::Value("counter"); });
  });
  return info;
}

const rt::ClassInfo& LoudCounter::staticClassInfo() {
  // Lookups that miss here fall through to Counter's info through the base pointer, which is how
  // addTo is inherited.
  static const rt::ClassInfo info("test.LoudCounter", &Counter::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMethod("name", [](rt::Object&, const std::vector<rt::Value>&) { return rt::Value("COUNTER"); });
  });
  return info;
}

using testing_support::errorText;

TEST(Method, CallsByNameWithArgumentsAndResult) {
  Counter c;
  EXPECT_EQ(rt::callMethod(c, "addTo", {int32_t{2}, int32_t{3}}), rt::Value(int32_t{5}));
  EXPECT_EQ(c.count, 5);
  EXPECT_TRUE(rt::hasMethod(c, "addTo"));
}

TEST(Method, SubclassOverridesAndInheritsByName) {
  LoudCounter c;
  EXPECT_EQ(rt::callMethod(c, "name"), rt::Value("COUNTER"));
  rt::callMethod(c, "addTo", {int32_t{4}});
  EXPECT_EQ(c.count, 4);
}

TEST(Method, MissingMethodIsANullFunctionPointer) {
  Counter c;
  EXPECT_EQ(errorText([&] { rt::callMethod(c, "missing"); }), rt::kNullFunctionPointer);
  EXPECT_FALSE(rt::hasMethod(c, "missing"));
  // A method is not a field, and a field is not a method.
  EXPECT_TRUE(rt::getField(c, "addTo").isNull());
  rt::Record r;
  r.fields["f"] = int32_t{1};
  // A Record field, even one that holds a value, cannot be called as a method.
  EXPECT_EQ(errorText([&] { rt::callMethod(r, "f"); }), rt::kNullFunctionPointer);
}

}  // namespace
