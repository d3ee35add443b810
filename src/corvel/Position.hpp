#pragma once
// A view of any object with numeric fields "x" and "y" reached by name
// (an entity, a point, a record). Reads and writes run the object's accessors.
#include "rt/Object.hpp"

namespace corvel {

class Position {
 public:
  explicit Position(rt::Object& object) : object_(&object) {}

  static Position _new(rt::Object& object) { return Position(object); }
  static Position fromObject(rt::Object& object) { return Position(object); }
  template <class E>
  static Position fromEntity(E& entity) {
    return Position(static_cast<rt::Object&>(entity));
  }

  // A missing field reads as 0.
  double get_x() const { return rt::getField(*object_, "x").toReal(); }
  double get_y() const { return rt::getField(*object_, "y").toReal(); }
  double set_x(double value) const {
    rt::setField(*object_, "x", value);
    return value;
  }
  double set_y(double value) const {
    rt::setField(*object_, "y", value);
    return value;
  }

  rt::Object& object() const { return *object_; }

 private:
  rt::Object* object_;
};

}  // namespace corvel
