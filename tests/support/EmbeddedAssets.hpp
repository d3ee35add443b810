#pragma once
// Makes the program's own 28 embedded assets reachable through the asset
// front, as the start-up does, for tests that build real game objects.
#include "shell/EmbeddedAssets.hpp"

namespace testing_support {

inline void useEmbeddedAssets() {
  registerEmbeddedAssets();  // harmless when already registered
  for (const auto& asset : embeddedAssets()) asset.classInfo->initStatics();
}

}  // namespace testing_support
