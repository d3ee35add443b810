#pragma once
// What every text panel sets on its widget right after construction.
#include "engine/KText.hpp"
#include "game/prototypes/Terminal.hpp"

namespace entities {

inline void setUpPanel(prototypes::Terminal& panel) {
  panel.terminal->smooth = false;
  panel.upperCase();
  panel.followCamera = true;
}

}  // namespace entities
