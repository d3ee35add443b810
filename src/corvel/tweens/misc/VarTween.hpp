#pragma once
// Moves one named numeric field of an object, through the object's accessors,
// from the value it has when `tween` is called to a target value.
#include <memory>
#include <optional>
#include <string>

#include "corvel/Tween.hpp"
#include "rt/Object.hpp"

namespace corvel::tweens::misc {

class VarTween : public Tween {
  RT_CLASS
 public:
  static constexpr const char* kNotAnObject = "A valid object was not passed.";

  explicit VarTween(Callback complete = nullptr, TweenType type = TweenType::Persist);

  // Reads the start value now, then restarts the run.
  virtual void tween(std::shared_ptr<rt::Object> object, const std::string& property, double to,
                     double duration, Ease ease = nullptr);
  void update() override;

  // The current value of a field as a real, through its getter: a missing field
  // or none reads 0 (so does any field of no object); a NaN or a value that is
  // not a number raises the not-numeric error naming the field.
  static double numericField(rt::Object* object, const std::string& property);
  static std::string notNumericMessage(const std::string& property);

  // Not owned: the object usually lists this tween among its own, so a strong
  // link would keep both alive for ever. A tween of an object that is gone writes nothing.
  std::weak_ptr<rt::Object> _object;
  std::optional<std::string> _property;
  double _start = 0;
  double _range = 0;
};

}  // namespace corvel::tweens::misc
