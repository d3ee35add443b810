#pragma once
// A convex polygon mask tested with separating axes. Its vertices are the
// caller's own list, turned in place about `origin`; its integer bounds,
// relative to the parent's position, are kept for boxes and mask lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvel/masks/Hitbox.hpp"
#include "plinth/geom/Point.hpp"

namespace corvel {
class Entity;
}
namespace corvel::math {
class Projection;
}

namespace corvel::masks {

class Circle;
class Grid;

class Polygon : public Hitbox {
  RT_CLASS
 public:
  using Point = plinth::geom::Point;
  using Points = std::vector<Point>;

  static constexpr const char* kTooFewSides = "The polygon needs at least 3 sides.";
  static constexpr double EPSILON = 1e-9;

  // Keeps `points` itself, not a copy; fewer than 3 points (or none) raise kTooFewSides.
  explicit Polygon(std::shared_ptr<Points> points, std::shared_ptr<Point> origin = nullptr);
  ~Polygon() override;

  // A regular polygon on the circle of `radius` centred at (radius, radius),
  // first vertex at (0, radius), turned by `angle` degrees about that centre.
  static std::shared_ptr<Polygon> createPolygon(int32_t sides = 3, double radius = 100, double angle = 0);
  // Points from x0, y0, x1, y1, ...; an odd last value gives the point (value, 0).
  static std::shared_ptr<Polygon> createFromArray(const std::vector<double>& points);

  // Scratch projections shared by every polygon's tests (not reentrant).
  static math::Projection& firstProj();
  static math::Projection& secondProj();
  static const Point& vertical();
  static const Point& horizontal();

  std::shared_ptr<Point> origin;
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;
  // Rounds the vertices' extent to whole pixels and sizes the parent (or the list) by it.
  void update() override;
  // The vertices' interval on the axis, in the polygon's own frame.
  void project(const Point& axis, math::Projection& projection) const override;
  Bounds boundsInList() const override { return Bounds{minX, minY, maxX, maxY}; }

  virtual bool collideGrid(Grid& grid);
  // The centre inside, or within the radius of an edge (touching collides).
  virtual bool collideCircle(Circle& circle);
  virtual bool collidePolygon(Polygon& other);
  virtual double get_angle() const { return _angle; }
  virtual double set_angle(double value);
  virtual std::shared_ptr<Points> get_points() const { return _points; }
  // A polygon with no parent and no list keeps its old axes until updateAxes.
  virtual std::shared_ptr<Points> set_points(std::shared_ptr<Points> value);
  // Degrees, counter-clockwise on the screen; leaves the bounds as they are.
  virtual void rotate(double angle);
  virtual void generateAxes();
  virtual void removeDuplicateAxes();
  virtual void updateAxes();

  const std::vector<Point>& axes() const { return _axes; }

 private:
  // Both shapes' intervals on the axis, this one's moved by the offset; true when they are apart.
  bool separatedOn(const Point& axis, const Mask& other, double shift) const;
  bool collideBoxMask(Mask& other);

  double _angle = 0;
  std::shared_ptr<Points> _points;
  std::vector<Point> _axes;
  std::shared_ptr<Entity> _fakeEntity;
  std::shared_ptr<Hitbox> _fakeTileHitbox;
};

}  // namespace corvel::masks
