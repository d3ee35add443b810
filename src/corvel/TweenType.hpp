#pragma once
// What a tween does when its time is up.
#include <cstdint>

namespace corvel {

enum class TweenType : int32_t { Persist = 0, Looping = 1, OneShot = 2 };

}  // namespace corvel
