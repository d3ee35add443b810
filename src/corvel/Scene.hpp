#pragma once
// A running game screen: the entities updated and drawn together, a camera,
// and the platform sprite the scene is drawn into. Membership changes only
// through queues that updateLists applies between walks, so neither the
// update walk nor the render walk sees its lists change.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvel/Entity.hpp"
#include "corvel/Tweener.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/Point.hpp"
#include "rt/Error.hpp"

namespace corvel {

class Graphic;
class Mask;

class Scene : public Tweener {
  RT_CLASS
 public:
  using EntityList = std::list<std::shared_ptr<Entity>>;

  Scene();
  ~Scene() override;

  // The engine renders the scene only while set.
  bool visible = true;
  // While the scene is current the engine makes CV::camera this very object.
  std::shared_ptr<plinth::geom::Point> camera;
  std::shared_ptr<plinth::display::Sprite> sprite;

  // Hooks for the engine: becoming current, stopping being current, window focus.
  virtual void begin() {}
  virtual void end() {}
  virtual void focusGained() {}
  virtual void focusLost() {}

  // Every member in joining order: an active one runs its tweens and update; then,
  // active or not, its graphic runs its update when the graphic is active.
  void update() override;
  // Layers from the largest number (at the back) to the smallest; within a layer, head first.
  virtual void render();

  virtual void showLayer(int32_t layer, bool show = true);
  virtual bool layerVisible(int32_t layer) const;
  // The order of the layer list: largest number first.
  virtual int32_t layerSort(int32_t a, int32_t b) const;

  virtual int32_t get_mouseX() const;
  virtual int32_t get_mouseY() const;

  // Requests only; updateLists applies them.
  virtual std::shared_ptr<Entity> add(const std::shared_ptr<Entity>& e);
  virtual std::shared_ptr<Entity> remove(const std::shared_ptr<Entity>& e);
  virtual void removeAll();
  virtual void addList(const std::vector<std::shared_ptr<Entity>>& list);
  virtual void removeList(const std::vector<std::shared_ptr<Entity>>& list);
  // Queues e for recycling (and for removal); create hands it out again later.
  virtual std::shared_ptr<Entity> recycle(const std::shared_ptr<Entity>& e);

  // An inactive entity that only draws the graphic.
  virtual std::shared_ptr<Entity> addGraphic(const std::shared_ptr<Graphic>& graphic, int32_t layer = 0,
                                             double x = 0, double y = 0);
  // An invisible, inactive entity that only serves collision queries.
  virtual std::shared_ptr<Entity> addMask(const std::shared_ptr<Mask>& mask, const std::string& type,
                                          int32_t x = 0, int32_t y = 0);

  // The most recently recycled entity of the class when there is one (fields as they were),
  // otherwise a new one built from the arguments.
  template <class T, class... Args>
  std::shared_ptr<T> create(bool addToScene = true, Args&&... args);
  virtual std::shared_ptr<Entity> create(const rt::ClassInfo& classValue, bool addToScene = true,
                                         const std::vector<rt::Value>& constructorArgs = {});
  virtual void clearRecycled(const rt::ClassInfo& classValue);
  void clearRecycled(const std::string& className);
  virtual void clearRecycledAll();

  // The head of a render list is drawn first: bringToFront puts e beneath the rest of its
  // layer and sendToBack above it; the names are kept as the engine has always had them.
  virtual bool bringToFront(const std::shared_ptr<Entity>& e);
  virtual bool sendToBack(const std::shared_ptr<Entity>& e);
  // Move nothing; they only answer whether e is a member.
  virtual bool bringForward(const std::shared_ptr<Entity>& e);
  virtual bool sendBackward(const std::shared_ptr<Entity>& e);
  virtual bool isAtFront(const std::shared_ptr<Entity>& e) const;
  virtual bool isAtBack(const std::shared_ptr<Entity>& e) const;

  // Collision queries over the entities of one type, as the indexes stand between two
  // applications of the queues. Each entity is tested at its position as its getters give it.
  // The first collidable entity of the type, newest typed first, whose own collideRect hits.
  virtual std::shared_ptr<Entity> collideRect(const std::string& type, double rX, double rY, double rWidth,
                                              double rHeight) const;
  // Of the collidable entities whose own collidePoint hits, the one of the smallest layer
  // number (drawn in front); on equal layers the one nearest the head of the type's list.
  virtual std::shared_ptr<Entity> collidePoint(const std::string& type, double pX, double pY) const;
  // Walks the segment with point tests every `precision` pixels, the end point excluded
  // unless the walk is coarse; with p, a hit refines in single steps and p receives the last
  // free position before the hit (the end point when nothing is hit).
  virtual std::shared_ptr<Entity> collideLine(const std::string& type, int32_t fromX, int32_t fromY,
                                              int32_t toX, int32_t toY, int32_t precision = 1,
                                              plinth::geom::Point* p = nullptr) const;
  virtual void collideRectInto(const std::string& type, double rX, double rY, double rWidth, double rHeight,
                               std::vector<std::shared_ptr<Entity>>& into) const;
  // Entities whose position lies strictly inside the circle; neither collidable nor the
  // hitbox is looked at.
  virtual void collideCircleInto(const std::string& type, double circleX, double circleY, double radius,
                                 std::vector<std::shared_ptr<Entity>>& into) const;
  virtual void collidePointInto(const std::string& type, double pX, double pY,
                                std::vector<std::shared_ptr<Entity>>& into) const;

  // Nearest entity of a type, collidable or not; ties keep the one nearer the head of the list.
  virtual std::shared_ptr<Entity> nearestToRect(const std::string& type, double x, double y, double width,
                                                double height) const;
  // Without hitboxes: from e's hitbox corner to each candidate's position. e itself is a candidate.
  virtual std::shared_ptr<Entity> nearestToEntity(const std::string& type, const Entity& e,
                                                  bool useHitboxes = false) const;
  // Only candidates of the class are taken, measured as nearestToEntity measures them.
  virtual std::shared_ptr<Entity> nearestToClass(const std::string& type, const Entity& e,
                                                 const rt::ClassInfo& classValue,
                                                 bool useHitboxes = false) const;
  virtual std::shared_ptr<Entity> nearestToPoint(const std::string& type, double x, double y,
                                                 bool useHitboxes = false) const;

  // Squared distance between two rectangles (0 when they overlap) and from a point to a
  // rectangle (0 inside, edges included).
  static double squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                            double h2);
  static double squarePointRect(double px, double py, double rx, double ry, double rw, double rh);

  // Counts and lookups over the indexes.
  virtual int32_t get_count() const { return static_cast<int32_t>(_update.size()); }
  virtual int32_t typeCount(const std::string& type) const;
  virtual int32_t classCount(const std::string& className) const;
  virtual int32_t layerCount(int32_t layer) const;
  virtual std::shared_ptr<Entity> get_first() const;
  virtual int32_t get_layers() const { return static_cast<int32_t>(_layerList.size()); }
  virtual int32_t get_uniqueTypes() const { return static_cast<int32_t>(_types.size()); }
  // The scene's own list (not a copy), or null.
  virtual const EntityList* entitiesForType(const std::string& type) const;
  virtual std::shared_ptr<Entity> layerFirst(int32_t layer) const;
  virtual std::shared_ptr<Entity> layerLast(int32_t layer) const;
  virtual std::shared_ptr<Entity> getInstance(const std::string& name) const;
  // The first member, in joining order, that is an instance of the class (subclasses included).
  virtual std::shared_ptr<Entity> classFirst(const rt::ClassInfo& classValue) const;
  virtual void getClass(const rt::ClassInfo& classValue, std::vector<std::shared_ptr<Entity>>& into) const;
  // Named after distance from the back, not drawing order: farthest is drawn last of all
  // (tail of the smallest layer), nearest first of all (head of the largest layer).
  virtual std::shared_ptr<Entity> get_farthest() const;
  virtual std::shared_ptr<Entity> get_nearest() const;
  virtual int32_t get_layerFarthest() const { return _layerList.empty() ? 0 : _layerList.back(); }
  virtual int32_t get_layerNearest() const { return _layerList.empty() ? 0 : _layerList.front(); }
  virtual void getAll(std::vector<std::shared_ptr<Entity>>& into) const;
  virtual void getType(const std::string& type, std::vector<std::shared_ptr<Entity>>& into) const;
  virtual void getLayer(int32_t layer, std::vector<std::shared_ptr<Entity>>& into) const;

  // Applies the queues: removals, then additions (unless shouldAdd is false), then recycling.
  virtual void updateLists(bool shouldAdd = true);

  // Index maintenance, for members and entities becoming members.
  virtual void addUpdate(const std::shared_ptr<Entity>& e);
  virtual void removeUpdate(const std::shared_ptr<Entity>& e);
  virtual void addRender(const std::shared_ptr<Entity>& e);
  virtual void removeRender(const std::shared_ptr<Entity>& e);
  virtual void addType(const std::shared_ptr<Entity>& e);
  virtual void removeType(const std::shared_ptr<Entity>& e);
  virtual void registerName(const std::shared_ptr<Entity>& e);
  virtual void unregisterName(const std::shared_ptr<Entity>& e);

  // Layer numbers that have members, in drawing order.
  const std::vector<int32_t>& layerList() const { return _layerList; }

 protected:
  // The entity's name setter writes _entityNames itself.
  friend class Entity;

  std::vector<std::shared_ptr<Entity>> _add;
  std::vector<std::shared_ptr<Entity>> _remove;
  std::vector<std::shared_ptr<Entity>> _recycle;
  EntityList _update;
  std::vector<int32_t> _layerList;
  std::unordered_map<int32_t, bool> _layerDisplay;
  std::unordered_map<int32_t, EntityList> _layers;
  std::unordered_map<std::string, int32_t> _classCount;
  std::unordered_map<std::string, EntityList> _types;
  std::unordered_map<std::string, std::shared_ptr<Entity>> _recycled;
  std::unordered_map<std::string, std::shared_ptr<Entity>> _entityNames;

 private:
  // The members a walk visits, taken before it starts, as plain pointers in
  // buffers kept from frame to frame (one per nesting level). They stay alive
  // without a count per member: while a walk runs, removeUpdate keeps what it
  // takes out of the update list in _walkHeld until the outermost walk ends.
  class Walk {
   public:
    explicit Walk(Scene& scene);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    std::vector<Entity*>& members() { return members_; }

   private:
    Scene& scene_;
    std::vector<Entity*>& members_;
  };

  // Takes the first recycled entity of the class off its chain; null when there is none.
  std::shared_ptr<Entity> takeRecycled(const std::string& className);
  void insertLayer(int32_t layer);
  // The buffer of the walk about to start at the current depth.
  std::vector<Entity*>& walkBuffer();

  // A deque, so that a nested walk's new buffer leaves the outer ones in place.
  std::deque<std::vector<Entity*>> _walkBuffers;
  size_t _walkDepth = 0;
  std::vector<std::shared_ptr<Entity>> _walkHeld;
};

template <class T, class... Args>
std::shared_ptr<T> Scene::create(bool addToScene, Args&&... args) {
  static_assert(std::is_base_of_v<Entity, T>, "Scene::create makes entities");
  std::shared_ptr<T> e;
  auto chained = _recycled.find(T::staticClassInfo().name());
  if (chained != _recycled.end()) {
    // The chain is keyed by the exact class name, so a class without its own RT_CLASS
    // would share its base's chain: refuse rather than hand out the wrong type.
    if (!std::dynamic_pointer_cast<T>(chained->second)) rt::fail(rt::kInvalidCast);
    e = std::static_pointer_cast<T>(takeRecycled(T::staticClassInfo().name()));
  } else {
    e = std::make_shared<T>(std::forward<Args>(args)...);
  }
  if (addToScene) add(e);
  return e;
}

}  // namespace corvel
