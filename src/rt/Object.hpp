#pragma once
// Classes as run-time values and members by name.
//
// Every class the system reaches by name or tests by class has one ClassInfo:
// its dotted name, its base, an optional factory, and the table of members
// reachable by name, chained to the base class. A member read or written
// in the property mode runs its accessor; in the plain mode a member with
// storage of its own name is read or written directly, and one without such
// storage still runs its accessor. Reading an unknown name gives none;
// writing one raises an error (a Record gains the field instead).
//
// Methods reached by name are a separate table, chained the same way: calling
// a name the class does not have raises "Null Function Pointer", as calling an
// absent function value does.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/FieldMap.hpp"
#include "rt/Value.hpp"

namespace rt {

class Object;

enum class Access { Property, Plain };

struct Member {
  std::function<Value(Object&)> get;               // accessor (property mode)
  std::function<void(Object&, const Value&)> set;  // accessor (property mode); empty: read-only
  std::function<Value(Object&)> plainGet;          // own storage; empty: no storage
  std::function<void(Object&, const Value&)> plainSet;
};

// A method reached by name: the receiver and the argument list.
using Method = std::function<Value(Object&, const std::vector<Value>&)>;

class ClassInfo {
 public:
  using Factory = std::function<std::shared_ptr<Object>(const std::vector<Value>&)>;

  ClassInfo(std::string name, const ClassInfo* base, Factory factory = {},
            const std::function<void(ClassInfo&)>& setup = {});
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  // True when this class is `other` or derives from it.
  bool isSubclassOf(const ClassInfo& other) const;
  bool isInstance(const Object* object) const;

  // Constructs an instance from an argument list; an error when the class has no factory.
  std::shared_ptr<Object> create(const std::vector<Value>& args = {}) const;
  bool canCreate() const { return static_cast<bool>(factory_); }

  void addMember(const std::string& name, Member member);
  // Looks the name up here, then in the base classes.
  const Member* findMember(const std::string& name) const;

  void addMethod(const std::string& name, Method method);
  // Looks the name up here, then in the base classes.
  const Method* findMethod(const std::string& name) const;

  // Names of static members in their recorded order, with their values by name.
  void addStatic(const std::string& name, std::function<Value()> get,
                 std::function<void(const Value&)> set = {});
  const std::vector<std::string>& staticNames() const { return staticOrder_; }
  Value getStatic(const std::string& name) const;
  void setStatic(const std::string& name, const Value& value) const;

  // The class's static initialiser, run by runStaticInitialisers().
  std::function<void()> initStatics;

 private:
  struct Static {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
  };
  std::string name_;
  const ClassInfo* base_;
  Factory factory_;
  std::map<std::string, Member> members_;
  std::map<std::string, Method> methods_;
  std::map<std::string, Static> statics_;
  std::vector<std::string> staticOrder_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  virtual const ClassInfo& classInfo() const;
  virtual std::string toString() const;

  // The base class info every class chains to.
  static const ClassInfo& staticClassInfo();
};

// Declares a class's run-time class value. The .cpp defines staticClassInfo().
#define RT_CLASS                                   \
 public:                                           \
  static const ::rt::ClassInfo& staticClassInfo(); \
  const ::rt::ClassInfo& classInfo() const override { return staticClassInfo(); }

// An anonymous object: any field can be written and is then read back.
class Record : public Object {
 public:
  const ClassInfo& classInfo() const override;
  FieldMap fields;
  std::string toString() const override;
};

Value getField(Object& object, const std::string& name, Access access = Access::Property);
void setField(Object& object, const std::string& name, const Value& value, Access access = Access::Property);
bool hasField(Object& object, const std::string& name);

// Calls the method of that name; "Null Function Pointer" when the object's class has none.
Value callMethod(Object& object, const std::string& name, const std::vector<Value>& args = {});
bool hasMethod(const Object& object, const std::string& name);

// Helpers to register a plain data member (storage and accessor are the same).
template <class C, class T>
Member fieldMember(T C::*field) {
  auto get = [field](Object& o) { return Value(static_cast<C&>(o).*field); };
  auto set = [field](Object& o, const Value& v) {
    if constexpr (std::is_same_v<T, double>)
      static_cast<C&>(o).*field = v.toReal();
    else if constexpr (std::is_same_v<T, int32_t>)
      static_cast<C&>(o).*field = v.toInt();
    else if constexpr (std::is_same_v<T, bool>)
      static_cast<C&>(o).*field = v.toBool();
    else if constexpr (std::is_same_v<T, std::string>)
      static_cast<C&>(o).*field = v.str();
  };
  return Member{get, set, get, set};
}

// A property: accessor in both modes unless plain storage is given separately.
template <class C, class Getter, class Setter>
Member propertyMember(Getter getter, Setter setter) {
  Member m;
  m.get = [getter](Object& o) { return Value(getter(static_cast<C&>(o))); };
  m.set = [setter](Object& o, const Value& v) { setter(static_cast<C&>(o), v); };
  return m;
}

// The global list of classes, in registration order.
class ClassRegistry {
 public:
  static void add(const ClassInfo& info);
  static const ClassInfo* find(const std::string& name);
  static const std::vector<const ClassInfo*>& all();
  // Runs every registered class's static initialiser in the reverse of the
  // registration order, so a base (registered after its subclasses) runs first.
  static void runStaticInitialisers();
  // Tests only: forget every registration.
  static void clear();
};

}  // namespace rt
