/*
 * Records drawing calls as commands in order and bumps a version counter on each change, leaving
 * all drawing to whatever replays commands(). clear keeps the float lists of dropped tile batches
 * so that takeTileList can hand one back for the next batch.
 */
#include "plinth/display/Graphics.hpp"

#include <algorithm>
#include <limits>

namespace plinth::display {

const rt::ClassInfo& Graphics::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.Graphics", &rt::Object::staticClassInfo());
  return info;
}

void Graphics::push(Command command) {
  commands_.push_back(std::move(command));
  // The counter is unsigned and wraps, so only a change of its value is meaningful.
  ++version_;
}

void Graphics::clear() {
  // Lists not taken since the previous clear are freed here.
  spareTileLists_.clear();
  for (Command& command : commands_)
    if (auto* batch = std::get_if<DrawTiles>(&command)) spareTileLists_.push_back(std::move(batch->data));
  commands_.clear();
  ++version_;
}

std::vector<double> Graphics::takeTileList(size_t wanted) {
  if (spareTileLists_.empty()) return {};
  // The smallest list that holds `wanted` floats, else the largest.
  auto better = [wanted](const std::vector<double>& x, const std::vector<double>& y) {
    bool xFits = x.capacity() >= wanted, yFits = y.capacity() >= wanted;
    if (xFits != yFits) return xFits;
    return xFits ? x.capacity() < y.capacity() : x.capacity() > y.capacity();
  };
  // With spare capacities 4, 10 and 20, wanting 8 picks 10 and wanting 30 picks 20.
  auto best = std::min_element(spareTileLists_.begin(), spareTileLists_.end(), better);
  // Moving the pick to the end lets pop_back remove it; the order of the rest changes.
  std::iter_swap(best, spareTileLists_.end() - 1);
  std::vector<double> list = std::move(spareTileLists_.back());
  spareTileLists_.pop_back();
  return list;
}

// The mask keeps only the 0xRRGGBB bits of the color.
void Graphics::beginFill(uint32_t color, double alpha) { push(BeginFill{color & 0xFFFFFF, alpha}); }

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  push(LineStyle{thickness, color & 0xFFFFFF, alpha});
}

void Graphics::moveTo(double x, double y) { push(MoveTo{x, y}); }

void Graphics::lineTo(double x, double y) { push(LineTo{x, y}); }

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  push(CurveTo{controlX, controlY, anchorX, anchorY});
}

void Graphics::drawRect(double x, double y, double width, double height) {
  push(DrawRect{x, y, width, height});
}

void Graphics::drawCircle(double x, double y, double radius) { push(DrawCircle{x, y, radius}); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
  push(DrawEllipse{x, y, width, height});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  // A missing corner height repeats the width.
  if (ellipseHeight < 0) ellipseHeight = ellipseWidth;
  push(DrawRoundRect{x, y, width, height, ellipseWidth, ellipseHeight});
}

void Graphics::endFill() { push(EndFill{}); }

// The batch's float list moves into the command list and comes back through clear.
void Graphics::drawTiles(DrawTiles batch) { push(std::move(batch)); }

}  // namespace plinth::display
