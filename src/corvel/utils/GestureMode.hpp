#pragma once
// The gesture recogniser's state over the number of fingers down. MULTI_MOVE is never entered.
namespace corvel::utils {

enum class GestureMode {
  READY = 0,
  SINGLE_TOUCH = 1,
  SINGLE_MOVE = 2,
  MULTI_TOUCH = 3,
  MULTI_MOVE = 4,
  FINISHED = 5
};

}  // namespace corvel::utils
