#pragma once
// What a Sprite draws beneath its children, kept as a list of commands that a
// renderer replays: vector shapes (fills, lines, curves, rectangles, circles)
// and tile batches. Nothing is rasterised here.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::display {

class Tilesheet;

class Graphics : public rt::Object {
  RT_CLASS
 public:
  struct BeginFill {
    uint32_t color;  // 0xRRGGBB
    double alpha;
  };
  struct LineStyle {
    double thickness;  // NaN (or none given): no line
    uint32_t color;
    double alpha;
  };
  struct MoveTo {
    double x, y;
  };
  struct LineTo {
    double x, y;
  };
  struct CurveTo {
    double controlX, controlY, anchorX, anchorY;  // quadratic
  };
  struct DrawRect {
    double x, y, width, height;
  };
  struct DrawCircle {
    double x, y, radius;
  };
  struct DrawEllipse {
    double x, y, width, height;  // the bounding box
  };
  struct DrawRoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
  };
  struct EndFill {};
  struct DrawTiles {
    std::shared_ptr<const Tilesheet> sheet;
    std::vector<double> data;  // only the floats given, the batch's own
    bool smooth;
    int32_t flags;
  };
  using Command = std::variant<BeginFill, LineStyle, MoveTo, LineTo, CurveTo, DrawRect, DrawCircle,
                               DrawEllipse, DrawRoundRect, EndFill, DrawTiles>;

  void clear();
  void beginFill(uint32_t color = 0, double alpha = 1);
  void lineStyle(double thickness = 0, uint32_t color = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = -1);
  void endFill();
  void drawTiles(DrawTiles batch);
  // A list for a tile batch's floats: of the batches' lists the last clear
  // dropped, the smallest holding `wanted` floats without growing (else the
  // largest), so that one drawn again each frame reuses its memory; an empty
  // list when there are none. Its floats are stale.
  std::vector<double> takeTileList(size_t wanted);

  const std::vector<Command>& commands() const { return commands_; }
  // Changes with every command and clear, so renderers know when to redraw.
  uint32_t version() const { return version_; }

 private:
  void push(Command command);
  std::vector<Command> commands_;
  // The tile lists of the batches the last clear dropped, not taken yet;
  // the next clear frees those still here.
  std::vector<std::vector<double>> spareTileLists_;
  uint32_t version_ = 0;
};

}  // namespace plinth::display
