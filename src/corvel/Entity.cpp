/*
 * Implements the entity's construction and teardown, drawing, the setters that keep the owning
 * scene's indexes current, hitbox and distance helpers, pixel movement, and its runtime class
 * registration. When the entity is in a scene, the layer, type and name setters first take it out
 * of the scene's index under the old key and then put it back under the new one. This needs a
 * shared_ptr to the entity, which self obtains. moveBy keeps sub-pixel remainders in _moveX/_moveY
 * and passes whole pixels either to direct position writes or, for solid types, to moveAgainst.
 * render overwrites the scratch points shared with CV, so their values last only for one call.
 */
#include "corvel/Entity.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel {

namespace {
// Null until _EMPTY first builds the empty entity, which is what lets emptyIfBuilt answer without
// building it.
Entity* g_empty = nullptr;

// The entity must already be held by a shared_ptr for this to succeed; the scene's index calls
// take that owning pointer.
std::shared_ptr<Entity> self(Entity& e) { return std::static_pointer_cast<Entity>(e.shared_from_this()); }
}  // namespace

Entity::Entity(double x, double y, std::shared_ptr<Graphic> graphic, std::shared_ptr<Mask> mask)
    : x(x), y(y), _point(CV::point), _camera(CV::point2), HITBOX(std::make_shared<Mask>()) {
  // _layer already starts at 0 and there is no scene yet, so this returns at its first check.
  set_layer(0);
  if (graphic) set_graphic(graphic);
  if (mask) set_mask(mask);
  // Parented like a custom mask in set_mask, so both masks name this entity.
  HITBOX->set_parent(this);
}

Entity::~Entity() {
  // Masks may outlive their entity; they must not keep pointing at it.
  if (_mask && _mask->get_parent() == this) _mask->set_parent(nullptr);
  // A mask that has since been given to another entity keeps that entity as its parent.
  if (HITBOX && HITBOX->get_parent() == this) HITBOX->set_parent(nullptr);
}

Entity& Entity::_EMPTY() {
  // Built once, on the first call, by a function-local static initializer. The static shared_ptr
  // keeps it alive for the rest of the program.
  static const std::shared_ptr<Entity> empty = [] {
    auto e = std::make_shared<Entity>();
    g_empty = e.get();
    return e;
  }();
  return *empty;
}

Entity* Entity::emptyIfBuilt() { return g_empty; }

// For example, stored x 10 with camera x 100 reads as 110 while followCamera is set.
double Entity::get_x() const { return followCamera ? x + CV::camera->x : x; }

double Entity::get_y() const { return followCamera ? y + CV::camera->y : y; }

void Entity::render() {
  // Not held: drawing only appends tiles to batches and never replaces a graphic.
  Graphic* graphic = _graphic.get();
  // Nothing is drawn without a graphic or while the graphic is hidden.
  if (!graphic || !graphic->_visible) return;
  // Relative graphics are placed at the entity's position; others are placed at the origin and use
  // only their own offsets.
  if (graphic->relative)
    _point->setTo(get_x(), get_y());
  else
    _point->setTo(0, 0);
  // The owning scene's camera takes precedence; CV's camera is used only when the entity is in no
  // scene.
  const plinth::geom::Point& camera = _scene ? *_scene->camera : *CV::camera;
  _camera->setTo(camera.x, camera.y);
  // Blitting graphics draw into renderTarget, or into CV's buffer when it is null; the rest go to
  // the atlas for this entity's layer.
  if (graphic->blit)
    graphic->render(renderTarget ? renderTarget : CV::buffer, *_point, *_camera);
  else
    graphic->renderAtlas(_layer, *_point, *_camera);
}

int32_t Entity::set_layer(int32_t value) {
  // An unchanged layer touches no scene index.
  if (value == _layer) return _layer;
  if (!_scene) return _layer = value;
  Scene* scene = _scene;
  // Keeps the entity alive between removal and re-addition, even if the scene held the only other
  // reference.
  auto me = self(*this);
  // The removal runs while _layer still holds the old layer and the addition runs after it
  // changes, so each call sees the layer it acts on.
  scene->removeRender(me);
  _layer = value;
  scene->addRender(me);
  return _layer;
}

const std::string& Entity::set_type(const std::string& value) {
  if (value == _type) return _type;
  if (!_scene) return _type = value;
  Scene* scene = _scene;
  auto me = self(*this);
  // An empty type is never indexed. For example, changing "" to "enemy" only adds, and "enemy" to
  // "" only removes.
  if (!_type.empty()) scene->removeType(me);
  _type = value;
  if (!_type.empty()) scene->addType(me);
  return _type;
}

const std::string& Entity::set_name(const std::string& value) {
  if (value == _name) return _name;
  if (!_scene) return _name = value;
  Scene* scene = _scene;
  auto me = self(*this);
  // The old key goes whatever entity it maps to; names are meant to be unique. The map is
  // written directly, as updateLists does, not through registerName/unregisterName.
  if (!_name.empty()) scene->_entityNames.erase(_name);
  _name = value;
  if (!_name.empty()) scene->_entityNames[_name] = me;
  return _name;
}

// Setting the same mask again returns early, so its parent link is not cleared and set again.
std::shared_ptr<Mask> Entity::set_mask(const std::shared_ptr<Mask>& value) {
  if (value == _mask) return _mask;
  // The outgoing mask no longer names this entity as its parent.
  if (_mask) _mask->set_parent(nullptr);
  _mask = value;
  if (_mask) _mask->set_parent(this);
  return _mask;
}

std::shared_ptr<Graphic> Entity::set_graphic(const std::shared_ptr<Graphic>& value) {
  // Only stores the graphic; unlike set_mask, no back link is set here.
  return _graphic = value;
}

// For example, with graphic A, adding B gives a Graphiclist [A, B], and adding C then appends it
// to that list.
std::shared_ptr<Graphic> Entity::addGraphic(const std::shared_ptr<Graphic>& g) {
  if (!_graphic) {
    set_graphic(g);
  } else if (auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(_graphic)) {
    list->add(g);
  } else {
    auto created = std::make_shared<graphics::Graphiclist>();
    created->add(_graphic);
    created->add(g);
    set_graphic(created);
  }
  // Returns the graphic that was added, not the list that may now hold it.
  return g;
}

void Entity::setHitbox(int32_t w, int32_t h, int32_t ox, int32_t oy) {
  width = w;
  height = h;
  originX = ox;
  originY = oy;
}

void Entity::setHitboxTo(rt::Object* o) {
  // Each field's real value is converted by rt::toInt32. With a null object, every field reads as
  // 0.
  auto whole = [o](const char* field) { return o ? rt::toInt32(rt::getField(*o, field).toReal()) : 0; };
  width = whole("width");
  height = whole("height");
  // Both origin fields must be present; if only one is, the origin comes from "x"/"y" for both
  // axes.
  if (o && rt::hasField(*o, "originX") && rt::hasField(*o, "originY")) {
    originX = whole("originX");
    originY = whole("originY");
  } else {
    // The origin is 0 minus the offset, so an object with x -4 gives originX 4.
    originX = rt::subWrap(0, whole("x"));
    originY = rt::subWrap(0, whole("y"));
  }
}

void Entity::setOrigin(int32_t ox, int32_t oy) {
  originX = ox;
  originY = oy;
}

void Entity::centerOrigin() {
  // For example, a 16-by-10 hitbox gets origin (8, 5).
  originX = rt::toInt32(width * 0.5);
  originY = rt::toInt32(height * 0.5);
}

double Entity::distanceFrom(const Entity& e, bool useHitboxes) const {
  // Without hitboxes, this is the straight-line distance between the getter positions.
  if (!useHitboxes) {
    double dx = get_x() - e.get_x(), dy = get_y() - e.get_y();
    return std::sqrt(dx * dx + dy * dy);
  }
  // With hitboxes, both boxes start at their left and top edges, which take each entity's origin
  // into account.
  return CV::distanceRects(get_left(), get_top(), width, height, e.get_left(), e.get_top(), e.width,
                           e.height);
}

double Entity::distanceToPoint(double px, double py, bool useHitbox) const {
  if (!useHitbox) {
    double dx = get_x() - px, dy = get_y() - py;
    return std::sqrt(dx * dx + dy * dy);
  }
  return CV::distanceRectPoint(px, py, get_left(), get_top(), width, height);
}

double Entity::distanceToRect(double rx, double ry, double rwidth, double rheight) const {
  return CV::distanceRects(rx, ry, rwidth, rheight, get_left(), get_top(), width, height);
}

void Entity::moveBy(double dx, double dy, const std::optional<SolidType>& solidType, bool sweep) {
  // For example, with _moveX 0.3 and dx 0.4, the sum 0.7 rounds to 1 and leaves -0.3; a further dx
  // of 0.4 then gives 0.1, which rounds to 0.
  _moveX += dx;
  _moveY += dy;
  int32_t ix = rt::roundHalfUp(_moveX);
  int32_t iy = rt::roundHalfUp(_moveY);
  // The remainders, within half a pixel, carry over so that slow moves add up.
  _moveX -= ix;
  _moveY -= iy;
  // The remainders are already taken out, so the solid path receives only whole steps.
  if (solidType) {
    moveAgainst(ix, iy, *solidType, sweep);
    return;
  }
  // Through the getters: an entity that follows the camera gains the camera offset on
  // every call, which is what lets moveTo place it in screen coordinates.
  set_x(get_x() + ix);
  set_y(get_y() + iy);
}

void Entity::moveTo(double tx, double ty, const std::optional<SolidType>& solidType, bool sweep) {
  // The target becomes a delta from the getter position, so it is given in the same coordinates
  // that get_x/get_y report.
  moveBy(tx - get_x(), ty - get_y(), solidType, sweep);
}

void Entity::moveTowards(double tx, double ty, double amount, const std::optional<SolidType>& solidType,
                         bool sweep) {
  _point->setTo(tx - get_x(), ty - get_y());
  // The step is scaled down to length amount only when it is longer. A nearer target is reached
  // exactly, apart from moveBy's rounding.
  if (_point->x * _point->x + _point->y * _point->y > amount * amount) _point->normalize(amount);
  // Copied out of the shared scratch point before moveBy runs.
  double dx = _point->x, dy = _point->y;
  moveBy(dx, dy, solidType, sweep);
}

void Entity::moveAtAngle(double angle, double amount, const std::optional<SolidType>& solidType, bool sweep) {
  // Dividing by -180 flips the angle because screen y grows downward. For example, 90 degrees
  // gives sin(-pi/2) = -1, so dy is -amount, which is up.
  double a = angle * (M_PI / -180);
  moveBy(std::cos(a) * amount, std::sin(a) * amount, solidType, sweep);
}

void Entity::clampHorizontal(double left, double right, double padding) {
  // Compares the left edge from the getter and writes the stored x. For example, with left 0,
  // padding 2, originX 0 and x -5, x becomes 2.
  if (get_x() - originX < left + padding) x = left + originX + padding;
  if (get_x() - originX + width > right - padding) x = right - width + originX - padding;
}

// The same rule as clampHorizontal, applied to the top and bottom edges with originY and height.
void Entity::clampVertical(double top, double bottom, double padding) {
  if (get_y() - originY < top + padding) y = top + originY + padding;
  if (get_y() - originY + height > bottom - padding) y = bottom - height + originY - padding;
}

void Entity::centerGraphicInRect() {
  if (!_graphic) return;
  // Moves the graphic's offset to the middle of the hitbox.
  _graphic->x = get_halfWidth();
  _graphic->y = get_halfHeight();
}

namespace {

// Script access goes through the virtual getter and setter. plainGet/plainSet reach the stored
// field directly.
rt::Member realProperty(double (Entity::*getter)() const, double (Entity::*setter)(double),
                        double Entity::*storage) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Entity&>(o).*getter)()); };
  m.set = [setter](rt::Object& o, const rt::Value& v) { (static_cast<Entity&>(o).*setter)(v.toReal()); };
  rt::Member plain = rt::fieldMember(storage);
  m.plainGet = plain.plainGet;
  m.plainSet = plain.plainSet;
  return m;
}

// Read-only: the member has no setter.
template <class T>
rt::Member accessorOnly(T (Entity::*getter)() const) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Entity&>(o).*getter)()); };
  return m;
}

rt::Value sceneValue(Scene* scene) {
  // An entity in no scene yields an empty value.
  if (!scene) return {};
  return rt::Value(std::static_pointer_cast<rt::Object>(scene->weak_from_this().lock()));
}

std::shared_ptr<Entity> construct(const std::vector<rt::Value>& args) {
  // Missing arguments read as empty values. A graphic or mask argument that is not an object
  // becomes null.
  auto arg = [&args](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
  auto graphic = arg(2).isObject() ? rt::cast<Graphic>(arg(2).object()) : nullptr;
  auto mask = arg(3).isObject() ? rt::cast<Mask>(arg(3).object()) : nullptr;
  return std::make_shared<Entity>(arg(0).toReal(), arg(1).toReal(), graphic, mask);
}

}  // namespace

const rt::ClassInfo& Entity::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Entity", &Tweener::staticClassInfo(),
      [](const std::vector<rt::Value>& a) { return construct(a); },
      [](rt::ClassInfo& c) {
        // Script writes go through set_x/set_y, so overrides of those setters take part.
        c.addMember("x", realProperty(&Entity::get_x, &Entity::set_x, &Entity::x));
        c.addMember("y", realProperty(&Entity::get_y, &Entity::set_y, &Entity::y));
        c.addMember("visible", rt::fieldMember(&Entity::visible));
        c.addMember("collidable", rt::fieldMember(&Entity::collidable));
        c.addMember("followCamera", rt::fieldMember(&Entity::followCamera));
        c.addMember("width", rt::fieldMember(&Entity::width));
        c.addMember("height", rt::fieldMember(&Entity::height));
        c.addMember("originX", rt::fieldMember(&Entity::originX));
        c.addMember("originY", rt::fieldMember(&Entity::originY));
        // These derived values have getters only; scripts change them by setting the hitbox
        // fields.
        c.addMember("halfWidth", accessorOnly(&Entity::get_halfWidth));
        c.addMember("halfHeight", accessorOnly(&Entity::get_halfHeight));
        c.addMember("centerX", accessorOnly(&Entity::get_centerX));
        c.addMember("centerY", accessorOnly(&Entity::get_centerY));
        c.addMember("left", accessorOnly(&Entity::get_left));
        c.addMember("right", accessorOnly(&Entity::get_right));
        c.addMember("top", accessorOnly(&Entity::get_top));
        c.addMember("bottom", accessorOnly(&Entity::get_bottom));
        rt::Member onCamera;
        // Each read runs collideRect against the scene's camera rectangle.
        onCamera.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_onCamera()); };
        c.addMember("onCamera", onCamera);
        rt::Member layer;
        layer.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_layer()); };
        // The value goes through set_layer, so the scene's render index moves with it.
        layer.set = [](rt::Object& o, const rt::Value& v) { static_cast<Entity&>(o).set_layer(v.toInt()); };
        c.addMember("layer", layer);
        rt::Member type;
        type.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_type()); };
        type.set = [](rt::Object& o, const rt::Value& v) { static_cast<Entity&>(o).set_type(v.str()); };
        c.addMember("type", type);
        // The stored type name, without the accessor (the framework scene reads it so).
        rt::Member storedType;
        storedType.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o)._type); };
        c.addMember("_type", storedType);
        rt::Member name;
        name.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_name()); };
        name.set = [](rt::Object& o, const rt::Value& v) { static_cast<Entity&>(o).set_name(v.str()); };
        c.addMember("name", name);
        rt::Member mask;
        mask.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_mask()); };
        mask.set = [](rt::Object& o, const rt::Value& v) {
          // Any value that is not an object clears the mask, which also clears the old mask's
          // parent.
          static_cast<Entity&>(o).set_mask(v.isObject() ? rt::cast<Mask>(v.object()) : nullptr);
        };
        c.addMember("mask", mask);
        rt::Member graphic;
        graphic.get = [](rt::Object& o) { return rt::Value(static_cast<Entity&>(o).get_graphic()); };
        graphic.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<Entity&>(o).set_graphic(v.isObject() ? rt::cast<Graphic>(v.object()) : nullptr);
        };
        c.addMember("graphic", graphic);
        rt::Member world;
        // world and scene both report the same owning scene.
        world.get = [](rt::Object& o) { return sceneValue(static_cast<Entity&>(o).get_world()); };
        c.addMember("world", world);
        rt::Member scene;
        scene.get = [](rt::Object& o) { return sceneValue(static_cast<Entity&>(o).get_scene()); };
        c.addMember("scene", scene);
        // The sub-pixel remainders are exposed as plain fields.
        c.addMember("_moveX", rt::fieldMember(&Entity::_moveX));
        c.addMember("_moveY", rt::fieldMember(&Entity::_moveY));
        // Reached by name by the framework's drag step.
        c.addMethod("moveBy", [](rt::Object& o, const std::vector<rt::Value>& a) {
          // Missing arguments read as 0. No solid type is passed, so this is always a free move.
          auto arg = [&a](size_t i) { return i < a.size() ? a[i].toReal() : 0.0; };
          static_cast<Entity&>(o).moveBy(arg(0), arg(1));
          return rt::Value();
        });
      });
  return info;
}

}  // namespace corvel
