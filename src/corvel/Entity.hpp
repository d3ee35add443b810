#pragma once
// The engine's game object: a position, an optional graphic and collision
// mask, a hitbox, a collision type, a render layer and an optional name.
// Its setters keep the owning scene's indexes current.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvel/SolidType.hpp"
#include "corvel/Tweener.hpp"
#include "plinth/geom/Point.hpp"

namespace plinth::display {
class BitmapData;
}

namespace corvel {

class Graphic;
class Mask;
class Scene;

class Entity : public Tweener {
  RT_CLASS
 public:
  explicit Entity(double x = 0, double y = 0, std::shared_ptr<Graphic> graphic = nullptr,
                  std::shared_ptr<Mask> mask = nullptr);
  ~Entity() override;

  // What the scene's walks read of every entity each frame comes first, so
  // that it shares the fewest cache lines.
  bool visible = true;
  bool collidable = true;
  // The stored position is relative to the camera.
  bool followCamera = false;
  // Stored position; read it through get_x/get_y, which add the camera when following it.
  double x = 0;
  double y = 0;
  // Owned by the scene: the scene this entity belongs to (non-owning).
  Scene* _scene = nullptr;
  // Shared scratch points (CV's), overwritten by every entity that draws.
  std::shared_ptr<plinth::geom::Point> _point;
  std::shared_ptr<plinth::geom::Point> _camera;

 private:
  int32_t _layer = 0;
  std::shared_ptr<Graphic> _graphic;

 public:
  int32_t width = 0;
  int32_t height = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  // Target of blitting graphics; null draws into CV's buffer.
  std::shared_ptr<plinth::display::BitmapData> renderTarget;

  // Owned by the scene: the recycle chain link.
  std::shared_ptr<Entity> _recycleNext;

  // Stands for this entity's hitbox in mask tests.
  std::shared_ptr<Mask> HITBOX;
  // Position saved while a query probes another one.
  double _x = 0;
  double _y = 0;
  // Sub-pixel remainders of moveBy, carried to the next call so slow moves add up.
  double _moveX = 0;
  double _moveY = 0;

  // The entity every parentless mask points to.
  static Entity& _EMPTY();
  // That entity, or null while it is not built yet.
  static Entity* emptyIfBuilt();
  // Expires with the entity, so a mask still naming it as parent can tell it is gone.
  std::weak_ptr<const void> lifeToken() const { return _life; }

  // The full dotted class name, which the scene's class counts and recycling key on.
  const std::string& _class() const { return classInfo().name(); }
  std::string toString() const override { return _class(); }

  void update() override {}
  virtual double get_x() const;
  virtual double set_x(double value) { return x = value; }
  virtual double get_y() const;
  virtual double set_y(double value) { return y = value; }
  virtual void added() {}
  virtual void removed() {}
  virtual void render();

  // Collision queries: this entity put at the probe position (x, y), through its getters'
  // coordinates; each restores the stored position before it returns, hit or not.
  // The first entity of the type that would overlap, newest typed first.
  [[nodiscard]] virtual std::shared_ptr<Entity> collide(const std::string& type, double x, double y);
  // The first hit of the earliest type in the list that hits; a null list hits nothing.
  [[nodiscard]] virtual std::shared_ptr<Entity> collideTypes(const SolidType& types, double x, double y);
  // e when this entity at (x, y) would overlap it; needs no scene.
  [[nodiscard]] virtual std::shared_ptr<Entity> collideWith(const std::shared_ptr<Entity>& e, double x,
                                                            double y);
  // Touching edges count as overlap.
  [[nodiscard]] virtual bool collideRect(double x, double y, double rX, double rY, double rWidth,
                                         double rHeight);
  // The left and top edges belong to the entity, the right and bottom edges do not.
  [[nodiscard]] virtual bool collidePoint(double x, double y, double pX, double pY);
  // Append every hit, in the order collide walks them, after the array's earlier entries.
  virtual void collideInto(const std::string& type, double x, double y,
                           std::vector<std::shared_ptr<Entity>>& into);
  virtual void collideTypesInto(const std::vector<std::string>& types, double x, double y,
                                std::vector<std::shared_ptr<Entity>>& into);
  virtual bool get_onCamera();

  virtual Scene* get_world() const { return _scene; }
  virtual Scene* get_scene() const { return _scene; }
  virtual double get_halfWidth() const { return width * 0.5; }
  virtual double get_halfHeight() const { return height * 0.5; }
  virtual double get_centerX() const { return get_x() - originX + width * 0.5; }
  virtual double get_centerY() const { return get_y() - originY + height * 0.5; }
  virtual double get_left() const { return get_x() - originX; }
  virtual double get_right() const { return get_left() + width; }
  virtual double get_top() const { return get_y() - originY; }
  virtual double get_bottom() const { return get_top() + height; }
  virtual int32_t get_layer() const { return _layer; }
  virtual int32_t set_layer(int32_t value);
  virtual const std::string& get_type() const { return _type; }
  virtual const std::string& set_type(const std::string& value);
  virtual std::shared_ptr<Mask> get_mask() const { return _mask; }
  virtual std::shared_ptr<Mask> set_mask(const std::shared_ptr<Mask>& value);
  virtual const std::shared_ptr<Graphic>& get_graphic() const { return _graphic; }
  virtual std::shared_ptr<Graphic> set_graphic(const std::shared_ptr<Graphic>& value);
  virtual const std::string& get_name() const { return _name; }
  virtual const std::string& set_name(const std::string& value);

  // A second graphic turns the graphic into a list holding both, the old one first.
  virtual std::shared_ptr<Graphic> addGraphic(const std::shared_ptr<Graphic>& g);
  virtual void setHitbox(int32_t width = 0, int32_t height = 0, int32_t originX = 0, int32_t originY = 0);
  // Reads "width", "height" and "originX"/"originY" (or else "x"/"y", negated) by name; null gives zeros.
  virtual void setHitboxTo(rt::Object* o);
  void setHitboxTo(const std::shared_ptr<rt::Object>& o) { setHitboxTo(o.get()); }
  virtual void setOrigin(int32_t x = 0, int32_t y = 0);
  virtual void centerOrigin();
  virtual double distanceFrom(const Entity& e, bool useHitboxes = false) const;
  virtual double distanceToPoint(double px, double py, bool useHitbox = false) const;
  virtual double distanceToRect(double rx, double ry, double rwidth, double rheight) const;
  // Moves by whole pixels, keeping the sub-pixel rest for the next call. Against solid
  // types it stops where moveCollideX/moveCollideY accept a solid; without sweep only the
  // destination is tested, so a thin solid in between is passed through.
  virtual void moveBy(double dx, double dy, const std::optional<SolidType>& solidType = std::nullopt,
                      bool sweep = false);
  virtual void moveTo(double x, double y, const std::optional<SolidType>& solidType = std::nullopt,
                      bool sweep = false);
  virtual void moveTowards(double x, double y, double amount,
                           const std::optional<SolidType>& solidType = std::nullopt, bool sweep = false);
  // Degrees; 0 moves right, 90 moves up the screen.
  virtual void moveAtAngle(double angle, double amount,
                           const std::optional<SolidType>& solidType = std::nullopt, bool sweep = false);
  // Called for each solid met on the way; true stops the movement on that axis.
  virtual bool moveCollideX(Entity&) { return true; }
  virtual bool moveCollideY(Entity&) { return true; }
  virtual void clampHorizontal(double left, double right, double padding = 0);
  virtual void clampVertical(double top, double bottom, double padding = 0);
  virtual void centerGraphicInRect();

 private:
  friend class Scene;

  // The solid part of moveBy, given the whole steps.
  void moveAgainst(int32_t ix, int32_t iy, const SolidType& solidType, bool sweep);
  // Box and mask tests of this entity, already at the probe, against e.
  bool overlapsAtProbe(double x, double y, Entity& e);

  std::string _type;
  std::string _name;
  std::shared_ptr<Mask> _mask;
  // Set while the entity is on one of its scene's recycle chains; a chained
  // entity is never chained again, which would close the chain on itself.
  bool _chained = false;
  std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

}  // namespace corvel
