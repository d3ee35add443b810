/*
 * Provides helpers that build and read a collider's data record, and registers the methods and
 * members that the shape classes share. Each collider class calls registerColliderMembers with its
 * own name for the switch-off method. The registered closures cast the runtime object to that
 * shape and forward the call.
 */
#pragma once
// The members both collider shapes answer by name, registered on each class.
#include <string>
#include <vector>

#include "engine/KEntity.hpp"
#include "rt/Error.hpp"
#include "rt/Object.hpp"

namespace engine::detail {

// Missing arguments read as 0, so moveTo called with one argument moves to (x, 0).
inline double arg(const std::vector<rt::Value>& args, size_t i) {
  return i < args.size() ? args[i].toReal() : 0;
}

// The data record of a collider: {forme, actif}.
inline rt::Value colliderData(const std::string& forme) {
  auto record = std::make_shared<rt::Record>();
  record->fields["forme"] = forme;
  record->fields["actif"] = true;
  return rt::Value(record);
}

inline void setActif(const rt::Value& data, bool actif) {
  // Data that is not an object is left unchanged.
  if (data.isObject()) rt::setField(*data.object(), "actif", actif);
}

inline std::string forme(const rt::Value& data) {
  // When the data is not an object, the shape name is the empty text; a non-text forme is
  // converted to text.
  if (!data.isObject()) return "";
  rt::Value v = rt::getField(*data.object(), "forme");
  return v.isString() ? v.str() : v.toString();
}

template <class Shape>
void registerColliderMembers(rt::ClassInfo& c, const char* switchOffName, void (Shape::*switchOff)()) {
  auto self = [](rt::Object& o) -> Shape& { return static_cast<Shape&>(o); };
  c.addMethod(switchOffName, [self, switchOff](rt::Object& o, const std::vector<rt::Value>&) {
    (self(o).*switchOff)();
    return rt::Value();
  });
  c.addMethod("reactive", [self](rt::Object& o, const std::vector<rt::Value>&) {
    self(o).reactive();
    return rt::Value();
  });
  c.addMethod("setParent", [self](rt::Object& o, const std::vector<rt::Value>& a) {
    // With no argument, the parent is set to null.
    auto e = a.empty() ? nullptr : rt::cast<KEntity>(a[0].object());
    self(o).setParent(e.get());
    return rt::Value();
  });
  c.addMethod("moveTo", [self](rt::Object& o, const std::vector<rt::Value>& a) {
    self(o).moveTo(arg(a, 0), arg(a, 1));
    return rt::Value();
  });
  c.addMethod("moveBy", [self](rt::Object& o, const std::vector<rt::Value>& a) {
    self(o).moveBy(arg(a, 0), arg(a, 1));
    return rt::Value();
  });
  c.addMethod("rotate", [self](rt::Object& o, const std::vector<rt::Value>& a) {
    self(o).rotate(arg(a, 0));
    return rt::Value();
  });
  c.addMethod("getForme",
              [self](rt::Object& o, const std::vector<rt::Value>&) { return rt::Value(self(o).getForme()); });
  rt::Member parent;
  // The link is locked on each read, so a destroyed parent reads as null.
  parent.get = [self](rt::Object& o) { return rt::Value(self(o).parent.lock()); };
  c.addMember("parent", parent);
  rt::Member data;
  // Data has only a getter, so it cannot be assigned through the runtime.
  data.get = [self](rt::Object& o) { return self(o).data; };
  c.addMember("data", data);
}

}  // namespace engine::detail
