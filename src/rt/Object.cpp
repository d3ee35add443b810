/*
 * Implements run-time class values and by-name access. Each ClassInfo holds maps of members,
 * methods and statics, and member and method lookups walk from the class up its base chain, so a
 * subclass entry hides a base one. getField, setField, hasField and callMethod route by-name
 * access through the object's classInfo(), except that field access on a Record uses its own
 * FieldMap. A process-wide registry keeps the classes in registration order and the layers'
 * resetters; resetStatics clears it, registers the class list again through the stored callback,
 * runs the resetters, then the static initialisers.
 */
#include "rt/Object.hpp"

#include <algorithm>
#include <cstdio>

#include "rt/Error.hpp"
#include "rt/Resource.hpp"

namespace rt {

ClassInfo::ClassInfo(std::string name, const ClassInfo* base, Factory factory,
                     const std::function<void(ClassInfo&)>& setup)
    : name_(std::move(name)), base_(base), factory_(std::move(factory)) {
  // setup runs after name, base and factory are set, so it can add members, methods and statics to
  // a complete object.
  if (setup) setup(*this);
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
  // The walk ends at the null base of the root; Record is a subclass of Object, but Object is not
  // one of Record.
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &other) return true;
  return false;
}

bool ClassInfo::isInstance(const Object* object) const {
  // A null object is an instance of no class.
  return object && object->classInfo().isSubclassOf(*this);
}

std::shared_ptr<Object> ClassInfo::create(const std::vector<Value>& args) const {
  if (!factory_) fail("Class " + name_ + " cannot be constructed by name");
  return factory_(args);
}

void ClassInfo::addMember(const std::string& name, Member member) { members_[name] = std::move(member); }

const Member* ClassInfo::findMember(const std::string& name) const {
  // The first class up the chain that defines the name wins.
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->members_.find(name);
    if (it != c->members_.end()) return &it->second;
  }
  return nullptr;
}

void ClassInfo::addMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }

const Method* ClassInfo::findMethod(const std::string& name) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->methods_.find(name);
    if (it != c->methods_.end()) return &it->second;
  }
  return nullptr;
}

void ClassInfo::addStatic(const std::string& name, std::function<Value()> get,
                          std::function<void(const Value&)> set) {
  // A name takes its place in the order only the first time; adding it again replaces its
  // accessors but keeps that place.
  if (!statics_.count(name)) staticOrder_.push_back(name);
  statics_[name] = Static{std::move(get), std::move(set)};
}

Value ClassInfo::getStatic(const std::string& name) const {
  auto it = statics_.find(name);
  // An unknown name and a static without a getter both read as none.
  if (it == statics_.end() || !it->second.get) return {};
  return it->second.get();
}

void ClassInfo::setStatic(const std::string& name, const Value& value) const {
  auto it = statics_.find(name);
  // Writing an unknown or read-only static raises the same error as writing an unknown field.
  if (it == statics_.end() || !it->second.set) fail("Invalid field:" + name);
  it->second.set(value);
}

const ClassInfo& Object::staticClassInfo() {
  static const ClassInfo info("Object", nullptr);
  return info;
}

const ClassInfo& Object::classInfo() const { return staticClassInfo(); }

std::string Object::toString() const { return "[object " + classInfo().name() + "]"; }

const ClassInfo& Record::classInfo() const {
  static const ClassInfo info("Record", &Object::staticClassInfo());
  return info;
}

std::string Record::toString() const {
  std::string s = "{ ";
  bool first = true;
  for (auto& [k, v] : fields) {
    if (!first) s += ", ";
    s += k + " : " + v.toString();
    first = false;
  }
  return s + " }";
}

Value getField(Object& object, const std::string& name, Access access) {
  // A Record never consults its class table: any name reads its stored value, or none.
  if (auto* record = dynamic_cast<Record*>(&object)) {
    auto it = record->fields.find(name);
    return it == record->fields.end() ? Value() : it->second;
  }
  const Member* m = object.classInfo().findMember(name);
  if (!m) return {};
  // Plain mode uses the member's own storage when it has one and otherwise falls back to the
  // accessor; a member with no getter reads as none.
  if (access == Access::Plain && m->plainGet) return m->plainGet(object);
  return m->get ? m->get(object) : Value();
}

void setField(Object& object, const std::string& name, const Value& value, Access access) {
  if (auto* record = dynamic_cast<Record*>(&object)) {
    record->fields[name] = value;
    return;
  }
  const Member* m = object.classInfo().findMember(name);
  if (!m) fail("Invalid field:" + name);
  // A plain setter runs even when the property setter is empty, so plain mode can write a field
  // that is read-only as a property.
  if (access == Access::Plain && m->plainSet) return m->plainSet(object, value);
  if (!m->set) fail("Invalid field:" + name);
  m->set(object, value);
}

bool hasField(Object& object, const std::string& name) {
  if (auto* record = dynamic_cast<Record*>(&object)) return record->fields.count(name) > 0;
  return object.classInfo().findMember(name) != nullptr;
}

Value callMethod(Object& object, const std::string& name, const std::vector<Value>& args) {
  const Method* m = object.classInfo().findMethod(name);
  // A name bound to an empty function counts as absent, like an unknown name.
  if (!m || !*m) fail(kNullFunctionPointer);
  return (*m)(object, args);
}

bool hasMethod(const Object& object, const std::string& name) {
  const Method* m = object.classInfo().findMethod(name);
  return m && *m;
}

namespace {
struct Registry {
  std::vector<const ClassInfo*> classes;
  std::vector<void (*)()> resetters;  // the lowest layer first
  std::function<void()> classList;
};

Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void ClassRegistry::add(const ClassInfo& info) { registry().classes.push_back(&info); }

void ClassRegistry::addLayers(const std::vector<const LayerClasses*>& topFirst,
                              const std::vector<const ClassInfo*>& between) {
  // Each layer's classes first, top layer first; then between; then every late class, so the
  // application chain ends the list.
  for (const LayerClasses* layer : topFirst)
    for (const ClassInfo* c : layer->classes) add(*c);
  for (const ClassInfo* c : between) add(*c);
  for (const LayerClasses* layer : topFirst)
    for (const ClassInfo* c : layer->late) add(*c);
  auto& resetters = registry().resetters;
  // Walked bottom up so the lowest layer's resetter comes first; a resetter already kept, compared
  // by function pointer, is not added again when the layers register again.
  for (auto layer = topFirst.rbegin(); layer != topFirst.rend(); ++layer)
    if ((*layer)->resetState &&
        std::find(resetters.begin(), resetters.end(), (*layer)->resetState) == resetters.end())
      resetters.push_back((*layer)->resetState);
}

const ClassInfo* ClassRegistry::find(const std::string& name) {
  // A linear scan; with two classes of one name, the one registered first wins.
  for (const ClassInfo* c : registry().classes)
    if (c->name() == name) return c;
  return nullptr;
}

const std::vector<const ClassInfo*>& ClassRegistry::all() { return registry().classes; }

void ClassRegistry::runStaticInitialisers() {
  // By index over the classes registered when the run began: an initialiser
  // that registers a class must not invalidate the walk.
  const auto& list = registry().classes;
  // The countdown runs i from size-1 to 0 without stepping below zero; with classes registered as
  // [Sub, Base], Base's initialiser runs first.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i]->initStatics) list[i]->initStatics();
}

void ClassRegistry::clear() {
  registry().classes.clear();
  registry().resetters.clear();
  // Dropping the resource table makes getResource return none until a table is registered again.
  registerResources(nullptr);
}

void ClassRegistry::setClassList(std::function<void()> registerList) {
  registry().classList = std::move(registerList);
}

void ClassRegistry::resetStatics() {
  clear();
  // The class-list callback registers the classes and the layers' resetters again.
  if (registry().classList) registry().classList();
  // A copy: a resetter may register again.
  const std::vector<void (*)()> resetters = registry().resetters;
  // The resetters run before any static initialiser, so initialisers see the layers' state already
  // restored.
  for (auto reset : resetters) reset();
  runStaticInitialisers();
}

}  // namespace rt
