#pragma once
// The hidden information panel at the bottom left: runs played, platform and
// version, display metrics, volume and input flags, captured when shown.
// While shown, a release in the bottom-left corner resets the saved scores.
#include <cstdint>
#include <memory>

#include "engine/KEntity.hpp"

namespace engine {
class KText;
}

namespace entities {

class SysConsole : public engine::KEntity {
  RT_CLASS
 public:
  SysConsole();

  std::shared_ptr<engine::KText> bloc;
  int32_t L = 50;
  int32_t H = 50;

  virtual void place();
  virtual void colorise();
  virtual void toggle();
  virtual void clearSys();
  virtual void finish();
  virtual void updateConsole();
};

}  // namespace entities
