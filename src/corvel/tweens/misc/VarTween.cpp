/*
 * Moves one named numeric field of an object. tween() keeps a weak link to the object and the
 * ease, rejects a null object, and records the property name. It reads the start value through
 * numericField, which MultiVarTween also uses, and stores the distance to the target, then calls
 * start(). update() writes range times _t plus start through the object's setter, only while the
 * object lives and a property is set. The class info exposes _object, _property (a null value
 * clears it), _start and _range.
 */
#include "corvel/tweens/misc/VarTween.hpp"

#include <cmath>

#include "rt/Error.hpp"

namespace corvel::tweens::misc {

const rt::ClassInfo& VarTween::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.tweens.misc.VarTween", &Tween::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member object;
        // The getter yields the object only while it is alive; the setter keeps a weak link to
        // whatever object the value holds.
        object.get = [](rt::Object& o) { return rt::Value(static_cast<VarTween&>(o)._object.lock()); };
        object.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<VarTween&>(o)._object = v.object();
        };
        object.plainGet = object.get;
        object.plainSet = object.set;
        c.addMember("_object", object);
        rt::Member property;
        property.get = [](rt::Object& o) {
          auto& p = static_cast<VarTween&>(o)._property;
          // An unset property reads as a null value; setting null clears it, after which update()
          // writes nothing.
          return p ? rt::Value(*p) : rt::Value();
        };
        property.set = [](rt::Object& o, const rt::Value& v) {
          auto& p = static_cast<VarTween&>(o)._property;
          if (v.isNull())
            p.reset();
          else
            p = v.str();
        };
        property.plainGet = property.get;
        property.plainSet = property.set;
        c.addMember("_property", property);
        c.addMember("_start", rt::fieldMember(&VarTween::_start));
        c.addMember("_range", rt::fieldMember(&VarTween::_range));
      });
  return info;
}

VarTween::VarTween(Callback complete, TweenType type) : Tween(0, type, std::move(complete)) {}

std::string VarTween::notNumericMessage(const std::string& property) {
  // Example: property "x" gives: The property "x" is not numeric.
  return "The property \"" + property + "\" is not numeric.";
}

double VarTween::numericField(rt::Object* object, const std::string& property) {
  if (!object) return 0;
  // Null and booleans pass the type check and convert through toReal below; every other non-number
  // fails.
  rt::Value v = rt::getField(*object, property);
  // Text, objects and NaN cannot be moved; letting them read as 0 would later
  // write numbers into a field that never held one.
  if (!v.isNull() && !v.isNumber() && !v.isBool()) rt::fail(notNumericMessage(property));
  double value = v.toReal();
  // A number can still be NaN, which the type check above lets through, so it is checked
  // separately.
  if (std::isnan(value)) rt::fail(notNumericMessage(property));
  return value;
}

void VarTween::tween(std::shared_ptr<rt::Object> object, const std::string& property, double to,
                     double duration, Ease ease) {
  // The object and ease are replaced before the null check, so a failed call still changes them,
  // while _property, _start and _range keep their earlier values.
  _object = object;
  _ease = std::move(ease);
  if (!object) rt::fail(kNotAnObject);
  _property = property;
  double from = numericField(object.get(), property);
  _start = from;
  // Example: a field at 4 with target 10 gives _range 6; at _t 0.5 update() writes 6 * 0.5 + 4 =
  // 7.
  _range = to - _start;
  _target = duration;
  start();
}

void VarTween::update() {
  Tween::update();
  // The setter may re-target this tween; the object lives until its write returns.
  if (auto object = _object.lock(); object && _property)
    rt::setField(*object, *_property, _range * _t + _start);
}

}  // namespace corvel::tweens::misc
