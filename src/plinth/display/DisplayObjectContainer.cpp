/*
 * Keeps an ordered child list and the parent links of its children, and raises the tree events as
 * children come and go. addChildAt and removeChild fire "added" or "removed" on the child first,
 * then walk the subtree for "addedToStage" or "removedFromStage". After each dispatch they check
 * the parent link again, because listeners may have moved the child. The per-object onStage_ flag
 * makes each stage event fire once per stay on the stage.
 */
#include "plinth/display/DisplayObjectContainer.hpp"

#include <algorithm>

#include "rt/Error.hpp"

namespace plinth::display {

const rt::ClassInfo& DisplayObjectContainer::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.DisplayObjectContainer", &DisplayObject::staticClassInfo());
  return info;
}

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children may outlive the container through other references, so their links and stage flags
  // are reset here, with no events raised.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    forgetStage(*c);
  }
}

void DisplayObjectContainer::forgetStage(DisplayObject& object) {
  object.onStage_ = false;
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(&object))
    for (auto& child : c->children_) forgetStage(*child);
}

void DisplayObjectContainer::raiseAddedToStage(DisplayObject& object) {
  if (object.onStage_) return;
  object.onStage_ = true;
  events::Event e(events::Event::ADDED_TO_STAGE);
  object.dispatchEvent(e);
  auto* c = dynamic_cast<DisplayObjectContainer*>(&object);
  if (!c) return;
  // Listeners may have moved children out; only those still here and still
  // on the stage hear the event from this walk.
  auto children = c->children_;
  for (auto& child : children)
    if (child->parent_ == c && c->onStage_) raiseAddedToStage(*child);
}

void DisplayObjectContainer::raiseRemovedFromStage(DisplayObject& object) {
  if (!object.onStage_) return;
  object.onStage_ = false;
  events::Event e(events::Event::REMOVED_FROM_STAGE);
  object.dispatchEvent(e);
  auto* c = dynamic_cast<DisplayObjectContainer*>(&object);
  if (!c) return;
  auto children = c->children_;
  for (auto& child : children)
    if (child->parent_ == c) raiseRemovedFromStage(*child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  // A child already here is erased before it is inserted, so the top slot is one lower: with three
  // children, index 2 puts it last again.
  return addChildAt(child, numChildren() - (child && child->parent_ == this ? 1 : 0));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    const std::shared_ptr<DisplayObject>& childRef, int index) {
  // A copy: the caller's reference may point into a child list this call changes.
  std::shared_ptr<DisplayObject> child = childRef;
  if (!child) rt::fail("Parameter child must be non-null.");
  // Rejects cycles: the child may not be this container, nor may it hold this container among its
  // descendants.
  if (child.get() == this || (dynamic_cast<DisplayObjectContainer*>(child.get()) &&
                              static_cast<DisplayObjectContainer*>(child.get())->contains(this)))
    rt::fail("An object cannot be added as a child of itself or one of its children.");
  if (child->parent_ == this) {
    // Already here: only its place in the drawing order changes.
    children_.erase(children_.begin() + getChildIndex(child.get()));
    index = std::max(0, std::min(index, numChildren()));
    children_.insert(children_.begin() + index, child);
    return child;
  }
  // Detaching from the old parent raises its "removed" and, where due, "removedFromStage" before
  // this container takes the child.
  if (child->parent_) child->parent_->removeChild(child);
  index = std::max(0, std::min(index, numChildren()));
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  events::Event added(events::Event::ADDED, true);
  child->dispatchEvent(added);
  // Skipped when an "added" listener has already moved the child elsewhere.
  if (child->parent_ == this && stage()) raiseAddedToStage(*child);
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(
    const std::shared_ptr<DisplayObject>& childRef) {
  std::shared_ptr<DisplayObject> child = childRef;  // the list may hold the last reference
  if (!child) rt::fail("Parameter child must be non-null.");
  if (getChildIndex(child.get()) < 0) rt::fail("The supplied DisplayObject must be a child of the caller.");
  events::Event removed(events::Event::REMOVED, true);
  // Raised while the child is still linked, so the event bubbles through this container.
  child->dispatchEvent(removed);
  if (child->parent_ == this && stage()) raiseRemovedFromStage(*child);
  // A listener may already have moved the child elsewhere: then it is not ours to unlink.
  if (child->parent_ != this) return child;
  int index = getChildIndex(child.get());
  if (index >= 0) children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  return child;
}

// Removes from the top down, raising the usual events for each child.
void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChild(children_.back());
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent())
    if (o == this) return true;
  return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  // Out-of-range indexes give null rather than an error.
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

}  // namespace plinth::display
