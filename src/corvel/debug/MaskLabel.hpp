#pragma once
// The layer panel's "Masks" line: switches the console's drawing of
// collision masks.
#include "corvel/debug/VisibleLabel.hpp"

namespace corvel::debug {

class MaskLabel : public VisibleLabel {
  RT_CLASS
 public:
  explicit MaskLabel(const plinth::text::TextFormat& format);
  void onClick(plinth::events::Event& event) override;
};

}  // namespace corvel::debug
