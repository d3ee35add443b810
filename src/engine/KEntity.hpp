#pragma once
// The framework's entity: a separating-axis collider that follows the
// entity's moves and turns, a rotation in degrees applied to the collider and
// the images, child entities carried at an offset, and clickable zones run
// every frame. The collider is reached through its members by name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvel/Entity.hpp"
#include "engine/EntityLink.hpp"
#include "engine/sat/Shape.hpp"

namespace corvel {
class Graphic;
}

namespace engine {

class KCollisionData;
class Zone;

class KEntity : public corvel::Entity {
  RT_CLASS
 public:
  explicit KEntity(double x = 0, double y = 0);

  // An engine::SatPolygon or engine::SatCircle, or none.
  std::shared_ptr<sat::Shape> collider;
  // Degrees, kept in (-360, 360).
  double rotation = 0;
  double relX = 0;
  double relY = 0;
  std::vector<std::shared_ptr<KEntity>> attached;
  // The entity this one is attached to.
  EntityLink parent;
  std::vector<std::shared_ptr<Zone>> zones;

  // The graphic's images are engine::KImage objects. With an image: it leaves a
  // graphic list, or a single graphic is cleared in place; with none: the
  // graphic is dropped. destroy clears what is taken out.
  virtual void removeGraphic(const std::shared_ptr<corvel::Graphic>& image = nullptr, bool destroy = true);
  virtual std::shared_ptr<corvel::Graphic> updateGraphic(const std::shared_ptr<corvel::Graphic>& current,
                                                         const std::shared_ptr<corvel::Graphic>& image);
  // A registered collider is replaced (and destroyed) in the current scene's registry.
  virtual void setCollider(const std::shared_ptr<sat::Shape>& shape);
  virtual std::vector<std::shared_ptr<KCollisionData>> satCollideType(const std::string& type);
  virtual std::vector<std::shared_ptr<KCollisionData>> satCollideTypes(const std::vector<std::string>& types);
  virtual bool satCollideEntity(const std::shared_ptr<KEntity>& e);
  virtual std::vector<std::shared_ptr<KEntity>> satCollideEntities(
      const std::vector<std::shared_ptr<KEntity>>& list);
  // The collider turns by the opposite angle: it turns clockwise for a positive
  // angle where the engine's images turn counter-clockwise.
  virtual void rotate(double angle);
  virtual void rotateBy(double delta);
  virtual void attach(const std::shared_ptr<KEntity>& e, double relX = 0, double relY = 0);
  virtual void detach(const std::shared_ptr<KEntity>& e);
  // Places this entity at its offset from its parent without moving its collider or children.
  virtual void setRel(double relX, double relY);
  virtual std::shared_ptr<Zone> createZone(double relX, double relY, double L,
                                           std::optional<double> H = std::nullopt);
  virtual void addZone(const std::shared_ptr<Zone>& zone);
  virtual void removeZone(const std::shared_ptr<Zone>& zone);
  virtual void removeZones();
  virtual void offZones();
  virtual void drawZones();

  // Runs every zone's check.
  void update() override;
  // Children join and leave the current scene with their parent.
  void added() override;
  void removed() override;
  // The solid type and sweep are ignored: these moves never stop at engine masks.
  // The collider follows the exact reals while the entity moves by whole pixels.
  void moveBy(double dx, double dy, const std::optional<corvel::SolidType>& solidType = std::nullopt,
              bool sweep = false) override;
  void moveTo(double x, double y, const std::optional<corvel::SolidType>& solidType = std::nullopt,
              bool sweep = false) override;

  // This entity as a value for members called by name; valid inside a constructor too.
  rt::Value selfValue();
};

}  // namespace engine
