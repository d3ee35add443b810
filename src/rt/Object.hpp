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

// One layer's share of the program's class list. Every layer exports one
// (rt::layerClasses(), plinth::layerClasses(), corvel::layerClasses(), ...);
// the shell builds the program's list from them, and a test binary builds the
// list of the layers it links the same way, so both hold the classes in the
// same order.
struct LayerClasses {
  // The layer's classes in registration order, each before its base.
  std::vector<const ClassInfo*> classes;
  // The layer's link in the application's class chain (DocumentClass, Main,
  // KEngine, Engine): registered after every other class of every layer.
  std::vector<const ClassInfo*> late;
  // Puts back the layer's state that is no class's statics (the runtime's
  // trace handler, the platform kit's stage, libraries, fonts, stores ...).
  // Only ClassRegistry::resetStatics() runs it; start-up finds that state new.
  void (*resetState)() = nullptr;
};

// The global list of classes, in registration order.
class ClassRegistry {
 public:
  static void add(const ClassInfo& info);
  // Registers the classes of the given layers, the top layer first: every
  // layer's classes, then `between`, then every layer's late classes. Keeps
  // the layers' resetters for resetStatics().
  static void addLayers(const std::vector<const LayerClasses*>& topFirst,
                        const std::vector<const ClassInfo*>& between = {});
  static const ClassInfo* find(const std::string& name);
  static const std::vector<const ClassInfo*>& all();
  // Runs every registered class's static initialiser in the reverse of the
  // registration order, so a base (registered after its subclasses) runs first.
  static void runStaticInitialisers();
  // Forgets every registration: the classes, the layers' resetters and the
  // embedded resource table.
  static void clear();

  // The function that registers this process's class list (in a test binary,
  // the lists of the layers it links). clear() keeps it.
  static void setClassList(std::function<void()> registerList);
  // Puts the process back to what it is just after the class start-up: every
  // registration is forgotten and the class list registered again, every
  // layer's resetter runs (the lowest layer first), then every class's static
  // initialiser in the start-up order. A class's static initialiser is thus
  // the one place that gives its statics their start values, at start-up and
  // between tests.
  static void resetStatics();
};

}  // namespace rt
