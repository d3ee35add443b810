/*
 * Implements the geometry and event routing of a display node. Transforms are rebuilt on each call
 * from the public fields and chained up the parent links, and localToGlobal, globalToLocal and the
 * mouse coordinates all go through that chain. dispatchEvent walks the same links to deliver an
 * event down from the root, then at this object, then back up when it bubbles.
 */
#include "plinth/display/DisplayObject.hpp"

#include <numbers>
#include <vector>

#include "plinth/display/DisplayObjectContainer.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"

namespace plinth::display {

const rt::ClassInfo& DisplayObject::staticClassInfo() {
  // Registers the type under EventDispatcher and exposes only x, y, alpha and visible as reflected
  // members.
  static const rt::ClassInfo info("plinth.display.DisplayObject", &events::EventDispatcher::staticClassInfo(),
                                  {}, [](rt::ClassInfo& c) {
                                    c.addMember("x", rt::fieldMember(&DisplayObject::x));
                                    c.addMember("y", rt::fieldMember(&DisplayObject::y));
                                    c.addMember("alpha", rt::fieldMember(&DisplayObject::alpha));
                                    c.addMember("visible", rt::fieldMember(&DisplayObject::visible));
                                  });
  return info;
}

Stage* DisplayObject::stage() const {
  // Climbs to the root; the cast yields null when that root is not a Stage, so a detached subtree
  // reports no stage.
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

geom::Matrix DisplayObject::localMatrix() const {
  geom::Matrix m;
  m.scale(scaleX, scaleY);
  // Degrees become radians, so 90 gives π/2; a zero rotation skips the call.
  if (rotation != 0) m.rotate(rotation * std::numbers::pi / 180.0);
  m.translate(x, y);
  return m;
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
  geom::Matrix m = localMatrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->localMatrix());
  return m;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const {
  geom::Matrix m = concatenatedMatrix();
  return geom::Point(m.transformX(p.x, p.y), m.transformY(p.x, p.y));
}

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
  geom::Matrix m = concatenatedMatrix();
  m.invert();
  return geom::Point(m.transformX(p.x, p.y), m.transformY(p.x, p.y));
}

double DisplayObject::mouseX() const {
  Stage* s = Stage::current();
  // Reads the mouse of the current stage, not of this object's own stage, and gives 0 when no
  // stage exists.
  return s ? globalToLocal(geom::Point(s->mouseStageX, s->mouseStageY)).x : 0;
}

double DisplayObject::mouseY() const {
  Stage* s = Stage::current();
  return s ? globalToLocal(geom::Point(s->mouseStageX, s->mouseStageY)).y : 0;
}

bool DisplayObject::dispatchEvent(events::Event& event) {
  auto self = weak_from_this().lock();
  std::vector<std::shared_ptr<rt::Object>> keep;  // the path stays alive during delivery
  std::vector<DisplayObject*> path;
  // The path runs nearest parent first, so the capture loop below walks it in reverse to start at
  // the root.
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    path.push_back(p);
    if (auto s = p->weak_from_this().lock()) keep.push_back(s);
  }
  event.target = this;
  for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it)
    (*it)->invokeListeners(event, events::EventPhase::Capturing);
  if (!event.propagationStopped()) invokeListeners(event, events::EventPhase::AtTarget);
  if (event.bubbles)
    for (auto* p : path) {
      if (event.propagationStopped()) break;
      p->invokeListeners(event, events::EventPhase::Bubbling);
    }
  return true;
}

}  // namespace plinth::display
