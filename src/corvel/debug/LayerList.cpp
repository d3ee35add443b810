/*
 * Builds the layer panel: a black rectangle masks it to its width and height over a faint black
 * background. set rebuilds the lines from a map of layer to entity count, stacking one LayerLabel
 * per non-empty layer and keeping a single MaskLabel below them. Each line starts shown or hidden
 * as the current scene reports for its layer.
 */
#include "corvel/debug/LayerList.hpp"

#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Scene.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/HitTest.hpp"
#include "plinth/text/Font.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

const rt::ClassInfo& LayerList::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.debug.LayerList", &plinth::display::Sprite::staticClassInfo());
  return info;
}

std::optional<std::string> LayerList::consoleFont() {
  // Tries the pixel font first; the first id that is a font asset and loads gives the name.
  for (const std::string& id : {std::string("font/04B_03__.ttf"), CV::defaultFont}) {
    if (!plinth::Assets::exists(id, plinth::AssetType::FONT)) continue;
    if (auto font = plinth::Assets::getFont(id)) return font->fontName;
  }
  return std::nullopt;
}

LayerList::LayerList(int32_t width, int32_t height) : clip_(std::make_shared<plinth::display::Sprite>()) {
  clip_->graphics->beginFill(0, 1);
  clip_->graphics->drawRect(0, 0, width, height);
  clip_->graphics->endFill();
  addChild(clip_);
  // The clip sprite is both a child and the mask, so lines past the panel's bottom are cut off.
  mask = clip_;
  graphics->beginFill(0, 0.15);
  graphics->drawRect(0, 0, width, height);
  graphics->endFill();
  _textFormat = std::make_shared<plinth::text::TextFormat>(consoleFont(), 16, 0xFFFFFF);
}

int32_t LayerList::layerSort(int32_t a, int32_t b) const { return rt::subWrap(a, b); }

void LayerList::set(const std::map<int32_t, int32_t>& counts) {
  // Only labels still parented here are removed; the map is then emptied so no old line survives.
  for (auto& [layer, label] : _labels)
    if (label->parent() == this) removeChild(label);
  _labels.clear();
  // The map walks its keys in ascending order already: the order layerSort
  // gives, without its wrap-around for layers far apart.
  std::vector<int32_t> layers;
  for (const auto& [layer, count] : counts)
    if (count > 0) layers.push_back(layer);
  auto scene = CV::get_scene();
  int32_t i = 0;
  for (int32_t layer : layers) {
    auto label = std::make_shared<LayerLabel>(layer, *_textFormat);
    _labels[layer] = label;
    label->set_count(counts.at(layer));
    label->set_display(scene->layerVisible(layer));
    label->y = 5 + 20 * i;
    addChild(label);
    ++i;
  }
  // The mask line is made on the first call and kept; later calls only move it below the new
  // lines.
  if (!_maskLabel) {
    _maskLabel = std::make_shared<MaskLabel>(*_textFormat);
    addChild(_maskLabel);
  }
  // Example: counts {-2: 3, 0: 0, 5: 1} give lines at y 5 and 25 and the mask line at 45.
  _maskLabel->y = 5 + 20 * i;
}

double LayerList::get_width() const {
  auto box = plinth::display::stageBounds(*this);
  return box ? box->width : 0;
}

double LayerList::get_height() const {
  auto box = plinth::display::stageBounds(*this);
  return box ? box->height : 0;
}

}  // namespace corvel::debug
