#pragma once
// A mask made of several masks; its box is the union of its members' boxes
// and it collides when any member does.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvel/masks/Hitbox.hpp"

namespace corvel::masks {

class Masklist : public Hitbox {
  RT_CLASS
 public:
  explicit Masklist(const std::vector<std::shared_ptr<Mask>>& masks = {});
  ~Masklist() override;

  bool collide(Mask& other) override;
  bool collideMasklist(Masklist& other) override;
  // Every member in order.
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;
  // Passes the parent to every member first, then takes it itself.
  Entity* set_parent(Entity* value) override;
  // Recomputes the union of the members, then hands it on as a box.
  void update() override;

  virtual std::shared_ptr<Mask> add(const std::shared_ptr<Mask>& mask);
  virtual std::shared_ptr<Mask> remove(const std::shared_ptr<Mask>& mask);
  // Drops the member at the index (reduced by the member count, sign kept;
  // a negative result drops nothing); the others keep their order.
  virtual void removeAt(int32_t index = 0);
  virtual void removeAll();
  virtual std::shared_ptr<Mask> getMask(int32_t index = 0) const;
  virtual int32_t get_count() const { return _count; }

 private:
  std::vector<std::shared_ptr<Mask>> _masks;
  std::vector<std::shared_ptr<Mask>> _temp;
  int32_t _count = 0;
};

}  // namespace corvel::masks
