#pragma once
// Immediate debug drawing over the game. In hardware mode shapes are vector
// commands on an overlay sprite that is cleared at the start of every frame's
// rendering, so a shape shows only when drawn during the scene's render. In
// buffer mode they land in the target bitmap: single pixels and filled
// rectangles directly, anything blended through the engine's shared sprite.
// Every shape coordinate is taken relative to the target camera.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plinth/display/BlendMode.hpp"
#include "rt/Object.hpp"

namespace plinth::display {
class BitmapData;
class Graphics;
}  // namespace plinth::display

namespace plinth::geom {
class Matrix;
class Point;
class Rectangle;
}  // namespace plinth::geom

namespace corvel {
class Entity;
class Graphic;
}  // namespace corvel

namespace corvel::utils {

class Draw {
 public:
  Draw() = delete;

  static const rt::ClassInfo& staticClassInfo();
  // Class start-up: every field back to none, a fresh identity _matrix.
  static void initStatics();

  // Used when drawing into the target bitmap; none after every resetTarget.
  static inline std::optional<plinth::display::BlendMode> blend;
  static inline std::shared_ptr<plinth::display::BitmapData> _target;
  // Subtracted from every shape coordinate; CV::camera itself after resetTarget.
  static inline std::shared_ptr<plinth::geom::Point> _camera;
  static inline std::shared_ptr<plinth::display::Graphics> _graphics;
  static inline std::shared_ptr<plinth::geom::Rectangle> _rect;
  static inline std::shared_ptr<plinth::geom::Matrix> _matrix;

  // Hardware mode: a new overlay sprite on top of the stage; otherwise the
  // shared sprite CV::sprite. Then _rect is CV::rect.
  static void init();
  // A null camera stands for CV::zero.
  static void setTarget(std::shared_ptr<plinth::display::BitmapData> target,
                        std::shared_ptr<plinth::geom::Point> camera = nullptr,
                        std::optional<plinth::display::BlendMode> blend = std::nullopt);
  // Target CV::buffer, camera CV::camera, no blend; clears the drawing surface.
  static void resetTarget();
  // Draws CV::sprite into the target with the blend.
  static void drawToScreen();

  static void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color = 0xFFFFFF);
  static void linePlus(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color = 0xFF000000,
                       double alpha = 1, double thick = 1);
  static void rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color = 0xFFFFFF,
                   double alpha = 1);
  static void rectPlus(double x, double y, double width, double height, uint32_t color = 0xFFFFFF,
                       double alpha = 1, bool fill = true, double thick = 1);
  static void circle(int32_t x, int32_t y, int32_t radius, uint32_t color = 0xFFFFFF);
  static void circlePlus(int32_t x, int32_t y, double radius, uint32_t color = 0xFFFFFF, double alpha = 1,
                         bool fill = true, int32_t thick = 1);
  // The outline flag matters only in buffer mode; hardware mode always fills.
  static void hitbox(const Entity& e, bool outline = true, uint32_t color = 0xFFFFFF, double alpha = 1);
  static void curve(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, double thick = 1,
                    uint32_t color = 0, double alpha = 1);
  // Draws at (x, y) when g is relative, at (0, 0) otherwise, with the scene
  // camera (CV::camera), not the target camera.
  static void graphic(Graphic& g, int32_t x = 0, int32_t y = 0, int32_t layer = 0);
  static void entity(const Entity& e, double x = 0, double y = 0, bool addEntityPosition = false);
  // A one-off text graphic rendered into the target and released at once;
  // draws nothing while there is no target bitmap (hardware mode's default).
  static void text(const std::string& text, double x = 0, double y = 0,
                   std::shared_ptr<rt::Object> options = nullptr);

 private:
  static bool bufferMode();
  static double cameraX();
  static double cameraY();
  static void plot(int32_t x, int32_t y, uint32_t color);
  static void fillTarget(double x, double y, double width, double height, uint32_t color);
  // Buffer mode: empties the shared surface before a shape that goes through it.
  static void clearSurface();
};

}  // namespace corvel::utils
