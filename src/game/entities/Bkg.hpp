#pragma once
// The full-screen background rectangle in the style's background colour,
// behind every other entity and fixed on screen.
#include "game/prototypes/ColoredEntity.hpp"

namespace entities {

class Bkg : public prototypes::ColoredEntity {
  RT_CLASS
 public:
  Bkg();

  void colorise() override;
  virtual void resize();
};

}  // namespace entities
