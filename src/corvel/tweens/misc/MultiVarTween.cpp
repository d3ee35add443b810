/*
 * Moves several named numeric fields of one object together. tween() empties the three parallel
 * vectors and reads each target field's current value through VarTween::numericField. It stores
 * the name, the start and the target minus the start at the same index in each vector, then calls
 * start(). update() writes start plus range times _t through each field's setter, last entry
 * first. The object is held only weakly; the class info exposes it as "_object".
 */
#include "corvel/tweens/misc/MultiVarTween.hpp"

#include "corvel/tweens/misc/VarTween.hpp"
#include "rt/Error.hpp"

namespace corvel::tweens::misc {

const rt::ClassInfo& MultiVarTween::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.tweens.misc.MultiVarTween", &Tween::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member object;
        // The getter yields the object only while it is still alive; the setter keeps a weak link
        // to whatever object the value holds.
        object.get = [](rt::Object& o) { return rt::Value(static_cast<MultiVarTween&>(o)._object.lock()); };
        object.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<MultiVarTween&>(o)._object = v.object();
        };
        object.plainGet = object.get;
        object.plainSet = object.set;
        c.addMember("_object", object);
      });
  return info;
}

MultiVarTween::MultiVarTween(Callback complete, TweenType type) : Tween(0, type, std::move(complete)) {}

void MultiVarTween::tween(std::shared_ptr<rt::Object> object, const rt::Value& values, double duration,
                          Ease ease) {
  // The object, duration and ease are replaced, and the vectors emptied, before the container
  // check, so a rejected call leaves a tween with no fields.
  _object = object;
  _vars.clear();
  _start.clear();
  _range.clear();
  _target = duration;
  _ease = std::move(ease);
  if (!values.isObject()) rt::fail(kUnsupportedContainer);
  // Only a record lists its field names; any other object contributes none.
  auto record = std::dynamic_pointer_cast<rt::Record>(values.object());
  if (record) {
    for (const auto& [name, target] : record->fields) {
      // A null object reads every start as 0. A non-numeric field fails here, and entries already
      // pushed for earlier fields stay in the vectors.
      double from = VarTween::numericField(object.get(), name);
      _vars.push_back(name);
      _start.push_back(from);
      // Example: a field at 10 with target 25 gives range 15; at _t 0.4 update() writes 10 + 15 *
      // 0.4 = 16.
      _range.push_back(target.toReal() - from);
    }
  }
  start();
}

void MultiVarTween::update() {
  Tween::update();
  // Counts down from the size; `i-- > 0` ends cleanly when there are no fields.
  for (size_t i = _vars.size(); i-- > 0;) {
    // A setter may re-target this tween: keep the object alive and the index in range.
    auto object = _object.lock();
    if (!object || i >= _vars.size()) continue;
    rt::setField(*object, _vars[i], _start[i] + _range[i] * _t);
  }
}

}  // namespace corvel::tweens::misc
