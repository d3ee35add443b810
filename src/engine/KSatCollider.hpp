#pragma once
// Collider factories, the collision queries over the current scene's collider
// registry, and two responses. Shapes are made at (0, 0); their entity places them.
#include <memory>
#include <string>
#include <vector>

#include "engine/sat/Shape.hpp"

namespace engine {

class KCollisionData;
class KEntity;
class KPVector;
class SatCircle;
class SatPolygon;

class KSatCollider : public sat::Shape {
  RT_CLASS
 public:
  explicit KSatCollider(double x = 0, double y = 0) : sat::Shape(x, y) {}

  // Vertices top left, top right, bottom right, bottom left: a w × h rectangle centred on the position.
  static std::shared_ptr<SatPolygon> rect(double w, double h);
  static std::shared_ptr<SatPolygon> polygon(const std::vector<double>& list);
  static std::shared_ptr<SatCircle> circle(double d);
  // Three vertices, the first repeated.
  static std::shared_ptr<SatPolygon> line(double x1, double y1, double x2, double y2);
  // The same shape, checked to be a polygon when its getForme() says "poly" and a circle otherwise.
  static std::shared_ptr<sat::Shape> castShape(const std::shared_ptr<sat::Shape>& shape);

  // Records of e's collider against the active colliders registered under the
  // type in the current scene (an engine::KScene), in registration order; e's
  // own collider never yields one, and an inactive e gets none.
  [[nodiscard]] static std::vector<std::shared_ptr<KCollisionData>> collideType(KEntity& e,
                                                                                const std::string& type);
  [[nodiscard]] static std::vector<std::shared_ptr<KCollisionData>> collideTypes(
      KEntity& e, const std::vector<std::string>& types);
  // No activity check. An entity without a collider collides with nothing.
  [[nodiscard]] static bool collideEntity(KEntity& e, const std::shared_ptr<KEntity>& f);
  [[nodiscard]] static std::vector<std::shared_ptr<KEntity>> collideEntities(
      KEntity& e, const std::vector<std::shared_ptr<KEntity>>& list);
  [[nodiscard]] static std::shared_ptr<KCollisionData> collideEntityData(KEntity& e,
                                                                         const std::shared_ptr<KEntity>& f);

  // Moves e by the sum of the records' separators.
  static void resiste(KEntity& e, const std::vector<std::shared_ptr<KCollisionData>>& data);
  // Removes factor × the velocity's component along each record's unit vector
  // (2 reflects, 1 slides), then pushes e out when push is set.
  static void rebondit(KEntity& e, KPVector& velocity,
                       const std::vector<std::shared_ptr<KCollisionData>>& data, double factor = 2,
                       bool push = true);
};

}  // namespace engine
