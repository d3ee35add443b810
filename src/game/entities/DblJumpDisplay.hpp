#pragma once
// The number of double jumps the player holds, typed at the top left.
#include <cstdint>
#include <string>

#include "game/prototypes/Terminal.hpp"

namespace entities {

class DblJumpDisplay : public prototypes::Terminal {
  RT_CLASS
 public:
  DblJumpDisplay();

  std::string txt;

  virtual void colorise();
  virtual void resize();
  virtual void start(int32_t n = 1);
  virtual void finish();
};

}  // namespace entities
