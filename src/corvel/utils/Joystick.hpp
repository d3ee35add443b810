#pragma once
// One game controller as its events last left it: button states, axes, hat
// and ball. It counts as connected for three engine seconds after each event.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "corvel/utils/JoyButtonState.hpp"
#include "plinth/geom/Point.hpp"
#include "rt/Object.hpp"

namespace corvel::utils {

class Joystick : public rt::Object {
  RT_CLASS
 public:
  static constexpr double deadZone = 0.15;
  static constexpr double kConnectedTime = 3.0;

  // A button never reported has no entry.
  std::map<int32_t, JoyButtonState> buttons;
  std::vector<double> axis;
  std::shared_ptr<plinth::geom::Point> hat = std::make_shared<plinth::geom::Point>();
  std::shared_ptr<plinth::geom::Point> ball = std::make_shared<plinth::geom::Point>();
  double _timeout = 0;

  // Counts the timeout down and ends the button edges of the past frame.
  virtual void update();
  // Without a button: whether any button is in that state.
  virtual bool pressed(std::optional<int32_t> button = std::nullopt) const;
  virtual bool released(std::optional<int32_t> button = std::nullopt) const;
  // Held: on or just pressed.
  virtual bool check(std::optional<int32_t> button = std::nullopt) const;
  // 0 outside the list and below the dead zone (exactly the dead zone passes).
  virtual double getAxis(int32_t a) const;
  virtual bool get_connected() const { return _timeout > 0; }
  virtual bool set_connected(bool value);

 private:
  template <class Test>
  bool any(std::optional<int32_t> button, Test test) const;
};

}  // namespace corvel::utils
