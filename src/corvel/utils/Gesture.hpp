#pragma once
// Turns the input's touch points into taps, double taps, long presses,
// moves, pinches and two-finger taps. Disabled until enable(); then run by
// Input::update after the touches are updated and before lifted ones are
// dropped. Game code polls each kind like a key.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "corvel/utils/GestureMode.hpp"
#include "corvel/utils/GestureType.hpp"
#include "rt/Object.hpp"

namespace corvel::utils {

class Touch;

class Gesture {
 public:
  Gesture() = delete;
  static const rt::ClassInfo& staticClassInfo();
  static void initStatics();

  static constexpr int32_t TAP = 1;
  static constexpr int32_t DOUBLE_TAP = 2;
  static constexpr int32_t LONG_PRESS = 3;
  static constexpr int32_t MOVE = 4;
  static constexpr int32_t PINCH = 5;
  static constexpr int32_t TWO_FINGER_TAP = 6;

  static inline double longPressTime = 0.5;
  static inline double doubleTapTime = 0.5;
  // Screen units a finger may move and still stand.
  static inline double deadZone = 5;
  static inline bool enabled = false;
  // Set by enable(); update() treats a missing mode as READY.
  static inline std::optional<GestureMode> mode;
  static inline std::map<int32_t, std::shared_ptr<GestureType>> gestures;
  // 1 right after a tap, falling to 0 over doubleTapTime.
  static inline double _lastTap = 0;

  static void enable();
  static void disable() { enabled = false; }
  static bool check(int32_t type);
  static bool pressed(int32_t type);
  static bool released(int32_t type);
  // The record while active, otherwise none.
  static std::shared_ptr<GestureType> get(int32_t type);
  // Starts the kind unless it is already active.
  static void start(int32_t type, std::optional<double> x = std::nullopt,
                    std::optional<double> y = std::nullopt);
  static void finish(int32_t type);
  static void finishAll();
  static std::shared_ptr<Touch> getTouch(const std::map<int32_t, std::shared_ptr<Touch>>& touches,
                                         const std::vector<int32_t>& touchOrder, int32_t index);
  static void update();

 private:
  static std::shared_ptr<GestureType> record(int32_t type);
  static bool isActive(int32_t type);
};

}  // namespace corvel::utils
