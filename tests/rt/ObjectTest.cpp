/*
 * Tests the object model's reflection. Thing exposes one member, x, with two paths: the property
 * path runs get_x, which adds 100, and set_x, which counts its calls, while the plain path reads
 * and writes `stored` directly. The tests also cover unknown names on objects and on Records,
 * instance checks and creation through a class's factory, cast, calling an empty Fn, and the
 * ClassRegistry running static initialisers. The registry tests clear its shared global state
 * before and after they run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Error.hpp"
#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace {

// A class with one property whose accessor differs from its storage.
class Thing : public rt::Object {
  RT_CLASS
 public:
  double stored = 0;
  int setterCalls = 0;
  // The offset lets tests tell the two paths apart: after a property write of 5, the property read
  // gives 105 and the plain read gives 5.
  double get_x() const { return stored + 100; }  // the accessor adds an offset
  void set_x(double v) {
    ++setterCalls;
    stored = v;
  }
};

class SubThing : public Thing {
  RT_CLASS
};

const rt::ClassInfo& Thing::staticClassInfo() {
  // The third argument is the factory that create() uses. SubThing's info passes none, which is
  // why creating a SubThing throws.
  static const rt::ClassInfo info(
      "test.Thing", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return std::make_shared<Thing>(); },
      [](rt::ClassInfo& c) {
        rt::Member m = rt::propertyMember<Thing>([](Thing& t) { return t.get_x(); },
                                                 [](Thing& t, const rt::Value& v) { t.set_x(v.toReal()); });
        // The plain accessors skip get_x and set_x, so they neither add the offset nor count a
        // call.
        m.plainGet = [](rt::Object& o) { return rt::Value(static_cast<Thing&>(o).stored); };
        m.plainSet = [](rt::Object& o, const rt::Value& v) { static_cast<Thing&>(o).stored = v.toReal(); };
        c.addMember("x", m);
      });
  return info;
}

const rt::ClassInfo& SubThing::staticClassInfo() {
  static const rt::ClassInfo info("test.SubThing", &Thing::staticClassInfo());
  return info;
}

TEST(Object, PropertyModeRunsAccessorsAndPlainModeUsesStorage) {
  SubThing t;
  // SubThing registers no members of its own, so x is found through Thing's info.
  rt::setField(t, "x", 5.0);
  EXPECT_EQ(t.setterCalls, 1);
  EXPECT_DOUBLE_EQ(rt::getField(t, "x").toReal(), 105);
  EXPECT_DOUBLE_EQ(rt::getField(t, "x", rt::Access::Plain).toReal(), 5);
  // The plain write bypasses the setter, so the call count stays at 1.
  rt::setField(t, "x", 7.0, rt::Access::Plain);
  EXPECT_EQ(t.setterCalls, 1);
  EXPECT_DOUBLE_EQ(t.stored, 7);
}

TEST(Object, UnknownNamesReadAsNoneAndRefuseWritesButRecordsGainFields) {
  Thing t;
  EXPECT_TRUE(rt::getField(t, "nope").isNull());
  // Objects refuse writes to unknown names, while Records create the field.
  EXPECT_THROW(rt::setField(t, "nope", 1.0), rt::Error);
  rt::Record r;
  rt::setField(r, "nope", 1.0);
  EXPECT_DOUBLE_EQ(rt::getField(r, "nope").toReal(), 1);
}

TEST(Object, ClassValuesTestInstancesAndConstruct) {
  SubThing s;
  EXPECT_TRUE(Thing::staticClassInfo().isInstance(&s));
  EXPECT_FALSE(SubThing::staticClassInfo().isInstance(nullptr));
  Thing t;
  // An instance of a base class is not an instance of its subclass, and null is an instance of
  // nothing.
  EXPECT_FALSE(SubThing::staticClassInfo().isInstance(&t));
  EXPECT_EQ(Thing::staticClassInfo().create()->classInfo().name(), "test.Thing");
  EXPECT_THROW(SubThing::staticClassInfo().create(), rt::Error);
}

TEST(Object, CastRaisesInvalidCastOnAnotherClassAndKeepsNone) {
  std::shared_ptr<rt::Object> thing = std::make_shared<Thing>();
  EXPECT_NE(rt::cast<Thing>(thing), nullptr);
  try {
    // Casting to a class the object does not belong to raises Invalid Cast, while a null pointer
    // casts to null without error.
    rt::cast<SubThing>(thing);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Invalid Cast");
  }
  EXPECT_EQ(rt::cast<SubThing>(std::shared_ptr<rt::Object>()), nullptr);
}

TEST(Object, EmptyFunctionSlotRaisesNullFunctionPointer) {
  rt::Fn<int(int)> f;
  try {
    f(1);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Null Function Pointer");
  }
  f = [](int v) { return v + 1; };
  EXPECT_EQ(f(1), 2);
}

TEST(ClassRegistry, StaticInitialisersRunInReverseSoBasesComeFirst) {
  rt::ClassRegistry::clear();
  std::vector<std::string> order;
  // Registered leaf first, then mid, then base; because initialisers run in reverse, base runs
  // first. The objects are static, so they outlive this test body.
  static rt::ClassInfo base("test.Base", nullptr), mid("test.Mid", &base), leaf("test.Leaf", &mid);
  for (rt::ClassInfo* c : {&leaf, &mid, &base}) {
    c->initStatics = [&order, c] { order.push_back(c->name()); };
    rt::ClassRegistry::add(*c);
  }
  rt::ClassRegistry::runStaticInitialisers();
  EXPECT_EQ(order, (std::vector<std::string>{"test.Base", "test.Mid", "test.Leaf"}));
  EXPECT_EQ(rt::ClassRegistry::find("test.Mid"), &mid);
  // Class names are looked up case-sensitively.
  EXPECT_EQ(rt::ClassRegistry::find("test.mid"), nullptr);
  rt::ClassRegistry::clear();
}

TEST(ClassRegistry, AnInitialiserThatRegistersAClassDoesNotDisturbTheRun) {
  rt::ClassRegistry::clear();
  std::vector<std::string> order;
  static rt::ClassInfo late("test.Late", nullptr), first("test.First", nullptr),
      second("test.Second", nullptr);
  late.initStatics = [&order] { order.push_back("test.Late"); };
  second.initStatics = [&order] { order.push_back("test.Second"); };
  first.initStatics = [&order] {
    order.push_back("test.First");
    // `late` is added 64 times while the run is under way. The run still visits only the two
    // classes present when it started, in reverse order (first, then second), and late's
    // initialiser never runs.
    for (int i = 0; i < 64; ++i) rt::ClassRegistry::add(late);
  };
  rt::ClassRegistry::add(second);
  rt::ClassRegistry::add(first);
  rt::ClassRegistry::runStaticInitialisers();
  EXPECT_EQ(order, (std::vector<std::string>{"test.First", "test.Second"}));
  rt::ClassRegistry::clear();
}

}  // namespace

// Overwriting alpha keeps the place it took when first written; only new names go to the end.
TEST(Record, FieldsKeepTheOrderTheyWereFirstWritten) {
  rt::Record r;
  for (const char* name : {"zeta", "alpha", "mid"}) rt::setField(r, name, 1.0);
  rt::setField(r, "alpha", 2.0);
  std::vector<std::string> names;
  for (auto& [name, value] : r.fields) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_DOUBLE_EQ(rt::getField(r, "alpha").toReal(), 2);
}
