#include "corvel/tweens/misc/MultiVarTween.hpp"

#include <cmath>

#include "rt/Error.hpp"

namespace corvel::tweens::misc {

const rt::ClassInfo& MultiVarTween::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.tweens.misc.MultiVarTween", &Tween::staticClassInfo());
  return info;
}

MultiVarTween::MultiVarTween(Callback complete, TweenType type) : Tween(0, type, std::move(complete)) {}

void MultiVarTween::tween(std::shared_ptr<rt::Object> object, const rt::Value& values, double duration,
                          Ease ease) {
  _object = std::move(object);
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
      double from = _object ? rt::getField(*_object, name).toReal() : 0;
      if (std::isnan(from)) rt::fail("The property \"" + name + "\" is not numeric.");
      _vars.push_back(name);
      _start.push_back(from);
      _range.push_back(target.toReal() - from);
    }
  }
  start();
}

void MultiVarTween::update() {
  Tween::update();
  for (size_t i = _vars.size(); i-- > 0;)
    if (_object) rt::setField(*_object, _vars[i], _start[i] + _range[i] * _t);
}

}  // namespace corvel::tweens::misc
