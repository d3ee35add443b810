#pragma once
// A node of the display tree: position, scale, rotation, alpha and visibility,
// with events that capture down from the stage and bubble back up.
#include <memory>
#include <string>
#include <vector>

#include "plinth/events/EventDispatcher.hpp"
#include "plinth/geom/Matrix.hpp"
#include "plinth/geom/Point.hpp"

namespace plinth::display {

class DisplayObjectContainer;
class Stage;
class LoaderInfo;

class DisplayObject : public events::EventDispatcher {
  RT_CLASS
 public:
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;  // degrees, clockwise on screen
  double alpha = 1;
  bool visible = true;
  std::string name;
  std::shared_ptr<LoaderInfo> loaderInfo;
  // A clipping mask: only the part of this object inside the mask's box is
  // shown and can be hit. The mask itself is not drawn.
  std::shared_ptr<DisplayObject> mask;
  // Effects asked for over the drawn object. The renderer knows none of them
  // and draws the object as it is.
  std::vector<std::shared_ptr<rt::Object>> filters;

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage when this object is on it, otherwise none.
  Stage* stage() const;

  // The transform from this object's space to its parent's.
  geom::Matrix localMatrix() const;
  // The transform from this object's space to the stage's (valid off stage
  // too: then relative to the top of its own tree).
  geom::Matrix concatenatedMatrix() const;
  geom::Point localToGlobal(const geom::Point& p) const;
  geom::Point globalToLocal(const geom::Point& p) const;
  // The stage mouse position in this object's space.
  double mouseX() const;
  double mouseY() const;

  bool dispatchEvent(events::Event& event) override;

 private:
  friend class DisplayObjectContainer;
  DisplayObjectContainer* parent_ = nullptr;
  // Set once "addedToStage" has been raised here and cleared with
  // "removedFromStage", so that an object added from inside a stage listener
  // hears each event once.
  bool onStage_ = false;
};

}  // namespace plinth::display
