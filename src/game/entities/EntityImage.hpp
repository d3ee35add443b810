#pragma once
// The run's entities that draw a single framework image reach it here.
#include "engine/KEntity.hpp"
#include "engine/KImage.hpp"
#include "rt/Error.hpp"

namespace entities {

// The entity's graphic as an image; "Invalid Cast" when it has none or another kind.
inline engine::KImage& imageOf(engine::KEntity& e) {
  auto image = rt::cast<engine::KImage>(e.get_graphic());
  if (!image) rt::fail(rt::kInvalidCast);
  return *image;
}

}  // namespace entities
