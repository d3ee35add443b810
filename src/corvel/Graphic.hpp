#pragma once
// The base of everything an entity draws. It holds the offset from the owner's
// point, the camera scroll factors and the flags; the kinds do the drawing.
#include <cstdint>
#include <memory>

#include "plinth/geom/Point.hpp"
#include "rt/Object.hpp"

namespace plinth::display {
class BitmapData;
}

namespace corvel {

class Entity;

class Graphic : public rt::Object {
  RT_CLASS
 public:
  Graphic();
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  // Runs update once per frame while set (the scene checks it, active owner or not).
  bool active = false;
  double x = 0;
  double y = 0;
  // Share of the camera movement applied when drawn: 1 scrolls with the scene, 0 stays put.
  double scrollX = 1;
  double scrollY = 1;
  // Drawn at the owner's position when set, at (0, 0) otherwise.
  bool relative = true;
  // Software drawing through render when set, atlas tiles through renderAtlas otherwise.
  bool blit = false;
  bool _scroll = true;
  // Scratch point owned by the graphic, where the kinds keep their drawing position.
  std::shared_ptr<plinth::geom::Point> _point;
  // Never set by the engine; kept for kinds that want a link to an owner.
  Entity* _entity = nullptr;
  // Storage of the visible property; owners test this flag itself, not the getter.
  bool _visible = true;

  virtual bool get_visible() const { return _visible; }
  virtual bool set_visible(bool value) { return _visible = value; }
  virtual double get_x() const { return x; }
  virtual double set_x(double value) { return x = value; }
  virtual double get_y() const { return y; }
  virtual double set_y(double value) { return y = value; }
  virtual void update() {}
  virtual void destroy() {}
  virtual void render(const std::shared_ptr<plinth::display::BitmapData>& target, plinth::geom::Point& point,
                      plinth::geom::Point& camera);
  virtual void renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera);
  virtual void pause() { active = false; }
  virtual void resume() { active = true; }
};

}  // namespace corvel
