#pragma once
// A graphic made of an ordered list of graphics, drawn and updated together
// at the list's offset. All children share one render method.
#include <functional>
#include <memory>
#include <vector>

#include "corvel/Graphic.hpp"

namespace corvel::graphics {

class Graphiclist : public Graphic {
  RT_CLASS
 public:
  explicit Graphiclist(const std::vector<std::shared_ptr<Graphic>>& graphics = {});

  void update() override;
  void destroy() override;
  void render(const std::shared_ptr<plinth::display::BitmapData>& target, plinth::geom::Point& point,
              plinth::geom::Point& camera) override;
  void renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera) override;

  // Calls renderFunc for each visible child while _point and _camera hold its position and camera.
  virtual void renderList(const std::function<void(Graphic&)>& renderFunc, plinth::geom::Point& point,
                          plinth::geom::Point& camera);
  // Raises "Can't add graphic objects with different render methods." on a mixed list.
  virtual std::shared_ptr<Graphic> add(const std::shared_ptr<Graphic>& graphic);
  // Takes out every occurrence of the graphic.
  virtual std::shared_ptr<Graphic> remove(const std::shared_ptr<Graphic>& graphic);
  virtual void removeAt(int32_t index = 0);
  virtual void removeAll();
  virtual const std::vector<std::shared_ptr<Graphic>>& get_children() const { return _graphics; }
  virtual int32_t get_count() const { return _count; }
  virtual void updateCheck();

 private:
  std::vector<std::shared_ptr<Graphic>> _graphics;
  std::vector<std::shared_ptr<Graphic>> _temp;
  int32_t _count = 0;
  plinth::geom::Point _camera;
};

}  // namespace corvel::graphics
