#pragma once
// A layer panel line for one scene layer: "Layer N [count]". A click hides or
// shows the layer in the current scene and redraws at once.
#include <cstdint>

#include "corvel/debug/VisibleLabel.hpp"

namespace corvel::debug {

class LayerLabel : public VisibleLabel {
  RT_CLASS
 public:
  LayerLabel(int32_t layer, const plinth::text::TextFormat& format);

  int32_t layer;

  void onClick(plinth::events::Event& event) override;
  // Write-only: rewrites the line's text.
  virtual int32_t set_count(int32_t value);
};

}  // namespace corvel::debug
