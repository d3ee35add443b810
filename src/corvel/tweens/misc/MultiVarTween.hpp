#pragma once
// Moves several named numeric fields of one object at once, through the
// object's accessors, toward the targets given as the fields of a record.
#include <memory>
#include <string>
#include <vector>

#include "corvel/Tween.hpp"
#include "rt/Value.hpp"

namespace corvel::tweens::misc {

class MultiVarTween : public Tween {
  RT_CLASS
 public:
  static constexpr const char* kUnsupportedContainer =
      "Unsupported MultiVar properties container - use Object containing key/value pairs.";

  explicit MultiVarTween(Callback complete = nullptr, TweenType type = TweenType::Persist);

  // `values` must be an object; a record's fields are taken in the order first written,
  // and are written back last first on each step.
  virtual void tween(std::shared_ptr<rt::Object> object, const rt::Value& values, double duration,
                     Ease ease = nullptr);
  void update() override;

  // Not owned, as for VarTween: the object usually lists this tween among its own.
  std::weak_ptr<rt::Object> _object;
  std::vector<std::string> _vars;
  std::vector<double> _start;
  std::vector<double> _range;
};

}  // namespace corvel::tweens::misc
