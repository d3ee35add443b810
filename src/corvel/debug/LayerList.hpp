#pragma once
// The console's layer panel: a clipped, translucent box listing the current
// scene's layers that hold entities, one clickable line each, and a line that
// switches mask drawing.
#include <cstdint>
#include <map>
#include <memory>

#include "corvel/debug/LayerLabel.hpp"
#include "corvel/debug/MaskLabel.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/text/TextFormat.hpp"

namespace corvel::debug {

class LayerList : public plinth::display::Sprite {
  RT_CLASS
 public:
  explicit LayerList(int32_t width = 250, int32_t height = 400);

  std::map<int32_t, std::shared_ptr<LayerLabel>> _labels;
  std::shared_ptr<MaskLabel> _maskLabel;
  std::shared_ptr<plinth::text::TextFormat> _textFormat;

  virtual int32_t layerSort(int32_t a, int32_t b) const;
  // One line per layer whose count is above 0, in ascending order, then the
  // mask line below them.
  virtual void set(const std::map<int32_t, int32_t>& counts);

  // The panel's size on screen: its content box.
  double get_width() const;
  double get_height() const;

  // The font of the console's texts: the engine's pixel font, or else the
  // default font; none (the platform's own) when neither is an asset.
  static std::optional<std::string> consoleFont();

 private:
  std::shared_ptr<plinth::display::Sprite> clip_;
};

}  // namespace corvel::debug
