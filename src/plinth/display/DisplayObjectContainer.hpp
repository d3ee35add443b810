#pragma once
// A display object with an ordered list of children (the last is drawn on top).
#include <memory>
#include <vector>

#include "plinth/display/DisplayObject.hpp"

namespace plinth::display {

class DisplayObjectContainer : public DisplayObject {
  RT_CLASS
 public:
  ~DisplayObjectContainer() override;

  // Adds the child on top. "added" is raised on the child and, when this
  // container is on the stage, "addedToStage" on the child and each of its
  // descendants, before the call returns. A child of this container already is
  // only moved on top, without events.
  std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
  // Removes the child; an error when it is not a child of this container.
  // "removed" (bubbling) is raised on it, then "removedFromStage" on it and its
  // descendants when it was on the stage.
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
  void removeChildren();
  // True for this object itself and for any descendant.
  bool contains(const DisplayObject* object) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  int getChildIndex(const DisplayObject* child) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

 private:
  static void raiseAddedToStage(DisplayObject& object);
  static void raiseRemovedFromStage(DisplayObject& object);
  static void forgetStage(DisplayObject& object);

  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace plinth::display
