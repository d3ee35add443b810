/*
 * Keeps a scene's entities and draws them. add, remove and recycle only queue requests.
 * updateLists applies them: it links each entity into the update list, its layer's list, its
 * type's list and the name map, and calls its removed and added hooks. update and render walk
 * snapshots of raw pointers taken through Walk, which gives each nesting depth its own buffer and
 * keeps removed entities alive in _walkHeld while any walk runs. Recycled entities form one singly
 * linked chain per class name through _recycleNext, and create takes from that chain before making
 * a new entity.
 */
#include "corvel/Scene.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Screen.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "rt/Array.hpp"
#include "rt/Int32.hpp"

namespace corvel {

Scene::Scene()
    : camera(std::make_shared<plinth::geom::Point>()), sprite(std::make_shared<plinth::display::Sprite>()) {}

Scene::~Scene() {
  // Members and chained entities may outlive the scene; none keeps a link to it.
  for (auto& e : _update)
    if (e->_scene == this) e->_scene = nullptr;
  // The chains hold entities through shared pointers in _recycleNext, so they are unlinked here to
  // release them.
  clearRecycledAll();
}

// walkBuffer is read before the depth rises. The first walk therefore uses buffer 0, and a walk
// started inside it, for example by an entity's update, uses buffer 1 instead of overwriting the
// outer snapshot.
Scene::Walk::Walk(Scene& scene) : scene_(scene), members_(scene.walkBuffer()) { ++scene_._walkDepth; }

Scene::Walk::~Walk() {
  members_.clear();
  // Only the outermost walk releases the held entities: an inner walk ending says nothing about
  // pointers the outer one still uses.
  if (--scene_._walkDepth == 0) scene_._walkHeld.clear();
}

void Scene::update() {
  // The members as they stand now are walked, whatever their updates do.
  Walk walk(*this);
  std::vector<Entity*>& members = walk.members();
  for (const auto& e : _update) members.push_back(e.get());
  for (Entity* e : members) {
    if (e->active) {
      if (e->get_hasTween()) e->updateTweens();
      e->update();
    }
    // Read after the update, so a graphic set there is the one updated; held
    // while it runs, as its update may replace it on the entity.
    const std::shared_ptr<Graphic>& graphic = e->get_graphic();
    if (graphic && graphic->active) std::shared_ptr<Graphic>(graphic)->update();
  }
}

void Scene::render() {
  bool hardware = CV::renderMode == RenderMode::HARDWARE;
  // AtlasData::startScene is called with this scene before any entity renders, and after the last
  // layer no atlas data is left active.
  if (hardware) graphics::atlas::AtlasData::startScene(*this);
  Walk walk(*this);
  std::vector<Entity*>& drawn = walk.members();
  for (size_t i = 0; i < _layerList.size(); ++i) {
    int32_t layer = _layerList[i];
    auto shown = _layerDisplay.find(layer);
    // A layer with no entry in _layerDisplay is drawn; only an explicit false from showLayer hides
    // it.
    if (shown != _layerDisplay.end() && !shown->second) continue;
    auto list = _layers.find(layer);
    if (list == _layers.end()) continue;
    // One buffer serves every layer and is refilled from each layer's current list, so changes
    // that earlier renders make to a later layer are seen when that layer comes up.
    drawn.clear();
    for (const auto& e : list->second) drawn.push_back(e.get());
    for (Entity* e : drawn)
      if (e->visible) e->render();
  }
  if (hardware) graphics::atlas::AtlasData::set_active(nullptr);
}

void Scene::showLayer(int32_t layer, bool show) { _layerDisplay[layer] = show; }

// Uses the same default as render: a layer never passed to showLayer counts as shown.
bool Scene::layerVisible(int32_t layer) const {
  auto it = _layerDisplay.find(layer);
  return it == _layerDisplay.end() || it->second;
}

int32_t Scene::layerSort(int32_t a, int32_t b) const { return rt::subWrap(b, a); }

// Adding the camera offset to the screen mouse gives scene coordinates: a mouse at 100 with camera
// x 40 reads 140.
int32_t Scene::get_mouseX() const { return rt::toInt32(CV::screen->get_mouseX() + camera->x); }

int32_t Scene::get_mouseY() const { return rt::toInt32(CV::screen->get_mouseY() + camera->y); }

// The entity is only queued and joins at the next updateLists; the same pointer is returned so
// calls can be chained.
std::shared_ptr<Entity> Scene::add(const std::shared_ptr<Entity>& e) {
  _add.push_back(e);
  return e;
}

std::shared_ptr<Entity> Scene::remove(const std::shared_ptr<Entity>& e) {
  _remove.push_back(e);
  return e;
}

// Entities still waiting in _add are not queued here, and because updateLists applies removals
// before additions, they still join on the next pass.
void Scene::removeAll() {
  for (auto& e : _update) _remove.push_back(e);
}

void Scene::addList(const std::vector<std::shared_ptr<Entity>>& list) {
  for (auto& e : list) add(e);
}

void Scene::removeList(const std::vector<std::shared_ptr<Entity>>& list) {
  for (auto& e : list) remove(e);
}

// Queued for both removal and recycling. updateLists chains the entity only after the removal step
// has cleared its scene, and it skips any entity that is still in a scene.
std::shared_ptr<Entity> Scene::recycle(const std::shared_ptr<Entity>& e) {
  _recycle.push_back(e);
  return remove(e);
}

std::shared_ptr<Entity> Scene::addGraphic(const std::shared_ptr<Graphic>& graphic, int32_t layer, double x,
                                          double y) {
  // The entity is made inactive so it does no work itself; an active graphic is still updated by
  // Scene::update.
  auto e = std::make_shared<Entity>(x, y, graphic);
  e->set_layer(layer);
  e->active = false;
  return add(e);
}

std::shared_ptr<Entity> Scene::addMask(const std::shared_ptr<Mask>& mask, const std::string& type, int32_t x,
                                       int32_t y) {
  auto e = std::make_shared<Entity>(x, y, nullptr, mask);
  // An empty type leaves the entity's type as it was constructed.
  if (!type.empty()) e->set_type(type);
  e->visible = false;
  e->active = false;
  return add(e);
}

// Pops the head of the class's chain. The map entry is erased when its last link is taken, and the
// link fields are reset so the entity can be chained again later.
std::shared_ptr<Entity> Scene::takeRecycled(const std::string& className) {
  auto it = _recycled.find(className);
  if (it == _recycled.end()) return nullptr;
  std::shared_ptr<Entity> e = it->second;
  if (e->_recycleNext)
    it->second = e->_recycleNext;
  else
    _recycled.erase(it);
  e->_recycleNext = nullptr;
  e->_chained = false;
  return e;
}

std::shared_ptr<Entity> Scene::create(const rt::ClassInfo& classValue, bool addToScene,
                                      const std::vector<rt::Value>& constructorArgs) {
  // A reused entity is returned as it was recycled, with no constructor run; constructorArgs only
  // reach a newly created instance.
  std::shared_ptr<Entity> e = takeRecycled(classValue.name());
  if (!e) e = rt::cast<Entity>(classValue.create(constructorArgs));
  return addToScene ? add(e) : e;
}

void Scene::clearRecycled(const rt::ClassInfo& classValue) { clearRecycled(classValue.name()); }

void Scene::clearRecycled(const std::string& className) {
  auto it = _recycled.find(className);
  if (it == _recycled.end()) return;
  std::shared_ptr<Entity> e = it->second;
  _recycled.erase(it);
  while (e) {
    // next is moved out before e's own link is cleared, so the rest of the chain stays held while
    // each link is released in turn.
    std::shared_ptr<Entity> next = std::move(e->_recycleNext);
    e->_recycleNext = nullptr;
    e->_chained = false;
    e = std::move(next);
  }
}

void Scene::clearRecycledAll() {
  // Heads are copied first because clearRecycled erases from _recycled, which would break a direct
  // iteration over the map.
  std::vector<std::shared_ptr<Entity>> heads;
  for (auto& [name, e] : _recycled) heads.push_back(e);
  for (auto& e : heads) clearRecycled(e->classInfo());
}

bool Scene::bringToFront(const std::shared_ptr<Entity>& e) {
  // Refuses an entity that is not currently in this scene, including one only queued for adding.
  if (!e || e->_scene != this) return false;
  // Render walks the layer list from its front, so the front entity is drawn first.
  auto& list = _layers[e->_layer];
  rt::removeFirst(list, e);
  list.push_front(e);
  return true;
}

bool Scene::sendToBack(const std::shared_ptr<Entity>& e) {
  if (!e || e->_scene != this) return false;
  auto& list = _layers[e->_layer];
  rt::removeFirst(list, e);
  list.push_back(e);
  return true;
}

bool Scene::bringForward(const std::shared_ptr<Entity>& e) { return e && e->_scene == this; }

bool Scene::sendBackward(const std::shared_ptr<Entity>& e) { return e && e->_scene == this; }

bool Scene::isAtFront(const std::shared_ptr<Entity>& e) const {
  if (!e) return false;
  auto it = _layers.find(e->_layer);
  return it != _layers.end() && !it->second.empty() && it->second.front() == e;
}

bool Scene::isAtBack(const std::shared_ptr<Entity>& e) const {
  if (!e) return false;
  auto it = _layers.find(e->_layer);
  return it != _layers.end() && !it->second.empty() && it->second.back() == e;
}

// Returns zero for a type no entity has, since removeType drops a type as soon as its list is
// empty.
int32_t Scene::typeCount(const std::string& type) const {
  auto it = _types.find(type);
  return it == _types.end() ? 0 : static_cast<int32_t>(it->second.size());
}

int32_t Scene::classCount(const std::string& className) const {
  auto it = _classCount.find(className);
  return it == _classCount.end() ? 0 : it->second;
}

int32_t Scene::layerCount(int32_t layer) const {
  auto it = _layers.find(layer);
  return it == _layers.end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::shared_ptr<Entity> Scene::get_first() const { return _update.empty() ? nullptr : _update.front(); }

// The pointer points into _types and lasts until that type is erased.
const Scene::EntityList* Scene::entitiesForType(const std::string& type) const {
  auto it = _types.find(type);
  return it == _types.end() ? nullptr : &it->second;
}

std::shared_ptr<Entity> Scene::layerFirst(int32_t layer) const {
  auto it = _layers.find(layer);
  return it == _layers.end() || it->second.empty() ? nullptr : it->second.front();
}

std::shared_ptr<Entity> Scene::layerLast(int32_t layer) const {
  auto it = _layers.find(layer);
  return it == _layers.end() || it->second.empty() ? nullptr : it->second.back();
}

std::shared_ptr<Entity> Scene::getInstance(const std::string& name) const {
  auto it = _entityNames.find(name);
  return it == _entityNames.end() ? nullptr : it->second;
}

// Searches in update order, which is the order in which entities joined.
std::shared_ptr<Entity> Scene::classFirst(const rt::ClassInfo& classValue) const {
  for (auto& e : _update)
    if (classValue.isInstance(e.get())) return e;
  return nullptr;
}

void Scene::getClass(const rt::ClassInfo& classValue, std::vector<std::shared_ptr<Entity>>& into) const {
  for (auto& e : _update)
    if (classValue.isInstance(e.get())) into.push_back(e);
}

std::shared_ptr<Entity> Scene::get_farthest() const {
  return _layerList.empty() ? nullptr : layerLast(_layerList.back());
}

std::shared_ptr<Entity> Scene::get_nearest() const {
  return _layerList.empty() ? nullptr : layerFirst(_layerList.front());
}

void Scene::getAll(std::vector<std::shared_ptr<Entity>>& into) const {
  into.insert(into.end(), _update.begin(), _update.end());
}

void Scene::getType(const std::string& type, std::vector<std::shared_ptr<Entity>>& into) const {
  if (auto* list = entitiesForType(type)) into.insert(into.end(), list->begin(), list->end());
}

void Scene::getLayer(int32_t layer, std::vector<std::shared_ptr<Entity>>& into) const {
  auto it = _layers.find(layer);
  if (it != _layers.end()) into.insert(into.end(), it->second.begin(), it->second.end());
}

// Runs in three steps: removals, then additions, then recycling. An entity removed and recycled in
// the same frame is therefore already out of the scene when the chaining step checks it.
void Scene::updateLists(bool shouldAdd) {
  // A removed hook may queue more removals: the length is read again every time.
  for (size_t i = 0; i < _remove.size(); ++i) {
    std::shared_ptr<Entity> e = _remove[i];
    if (!e) continue;
    if (!e->_scene) {
      // An addition and a removal requested before the queues are applied cancel out.
      auto queued = std::find(_add.begin(), _add.end(), e);
      if (queued != _add.end()) _add.erase(queued);
    } else if (e->_scene == this) {
      // The removed hook runs while the entity still has its scene and is still in every list.
      e->removed();
      e->_scene = nullptr;
      removeUpdate(e);
      removeRender(e);
      if (!e->_type.empty()) removeType(e);
      if (!e->_name.empty()) _entityNames.erase(e->_name);
      if (e->autoClear && e->get_hasTween()) e->clearTweens();
    }
  }
  _remove.clear();

  // With shouldAdd false, the additions stay queued for a later pass.
  if (shouldAdd) {
    // An added hook may queue more additions, which join in this same pass.
    for (size_t i = 0; i < _add.size(); ++i) {
      std::shared_ptr<Entity> e = _add[i];
      // An entity already in any scene, this one included, is skipped, so adding it twice has no
      // effect.
      if (!e || e->_scene) continue;
      e->_scene = this;
      addUpdate(e);
      addRender(e);
      if (!e->_type.empty()) addType(e);
      if (!e->_name.empty()) _entityNames[e->_name] = e;
      // The added hook runs only after the entity is in every list.
      e->added();
    }
    _add.clear();
  }

  for (size_t i = 0; i < _recycle.size(); ++i) {
    std::shared_ptr<Entity> e = _recycle[i];
    // An entity already on a chain (even as its last link, whose next is null) is not
    // chained again: its chain would lead back to itself and never end.
    if (!e || e->_scene || e->_recycleNext || e->_chained) continue;
    // Chains are keyed by _class(), the same key _classCount uses.
    auto& head = _recycled[e->_class()];
    e->_recycleNext = head;
    head = e;
    e->_chained = true;
  }
  _recycle.clear();
}

void Scene::addUpdate(const std::shared_ptr<Entity>& e) {
  _update.push_back(e);
  ++_classCount[e->_class()];
}

void Scene::removeUpdate(const std::shared_ptr<Entity>& e) {
  // A running walk may still reach it.
  if (_walkDepth > 0) _walkHeld.push_back(e);
  if (!rt::removeFirst(_update, e)) return;
  // Only a class that has a count is decremented, never below zero.
  auto count = _classCount.find(e->_class());
  if (count != _classCount.end() && count->second > 0) --count->second;
}

std::vector<Entity*>& Scene::walkBuffer() {
  // There is one buffer per nesting depth; each is made the first time that depth is reached and
  // is kept for later walks.
  if (_walkDepth == _walkBuffers.size()) _walkBuffers.emplace_back();
  return _walkBuffers[_walkDepth];
}

void Scene::insertLayer(int32_t layer) {
  // Binary search with layerSort, so that layerSort(earlier, later) < 0 along the list.
  CV::insertSortedKey(_layerList, layer, [this](int32_t a, int32_t b) { return layerSort(a, b); });
}

void Scene::addRender(const std::shared_ptr<Entity>& e) {
  auto it = _layers.find(e->_layer);
  if (it == _layers.end()) {
    // A layer's first entity creates the layer's list and puts the layer number into _layerList.
    it = _layers.emplace(e->_layer, EntityList{}).first;
    insertLayer(e->_layer);
  }
  it->second.push_back(e);
}

void Scene::removeRender(const std::shared_ptr<Entity>& e) {
  auto it = _layers.find(e->_layer);
  if (it == _layers.end()) return;
  rt::removeFirst(it->second, e);
  if (!it->second.empty()) return;
  // The layer's visibility in _layerDisplay stays.
  _layers.erase(it);
  // The layer number is also removed from _layerList, so render no longer visits it.
  auto pos = std::find(_layerList.begin(), _layerList.end(), e->_layer);
  if (pos != _layerList.end()) _layerList.erase(pos);
}

// Each entity is pushed at the front, so a type's list holds its newest member first.
void Scene::addType(const std::shared_ptr<Entity>& e) { _types[e->_type].push_front(e); }

void Scene::removeType(const std::shared_ptr<Entity>& e) {
  auto it = _types.find(e->_type);
  if (it == _types.end()) return;
  rt::removeFirst(it->second, e);
  if (it->second.empty()) _types.erase(it);
}

// Replaces any entity already registered under that name.
void Scene::registerName(const std::shared_ptr<Entity>& e) { _entityNames[e->_name] = e; }

void Scene::unregisterName(const std::shared_ptr<Entity>& e) { _entityNames.erase(e->_name); }

namespace {

// Makes a read-only runtime member from a const getter; no setter is assigned.
template <class T>
rt::Member sceneProperty(T (Scene::*getter)() const) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Scene&>(o).*getter)()); };
  return m;
}

}  // namespace

const rt::ClassInfo& Scene::staticClassInfo() {
  // Registered with Tweener as its base. Camera, sprite and the computed properties get only a
  // getter.
  static const rt::ClassInfo info("com.corvel.Scene", &Tweener::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMember("visible", rt::fieldMember(&Scene::visible));
    rt::Member cam;
    cam.get = [](rt::Object& o) { return rt::Value(static_cast<Scene&>(o).camera); };
    c.addMember("camera", cam);
    rt::Member sprite;
    sprite.get = [](rt::Object& o) { return rt::Value(static_cast<Scene&>(o).sprite); };
    c.addMember("sprite", sprite);
    c.addMember("mouseX", sceneProperty(&Scene::get_mouseX));
    c.addMember("mouseY", sceneProperty(&Scene::get_mouseY));
    c.addMember("count", sceneProperty(&Scene::get_count));
    c.addMember("first", sceneProperty(&Scene::get_first));
    c.addMember("layers", sceneProperty(&Scene::get_layers));
    c.addMember("farthest", sceneProperty(&Scene::get_farthest));
    c.addMember("nearest", sceneProperty(&Scene::get_nearest));
    c.addMember("layerFarthest", sceneProperty(&Scene::get_layerFarthest));
    c.addMember("layerNearest", sceneProperty(&Scene::get_layerNearest));
    c.addMember("uniqueTypes", sceneProperty(&Scene::get_uniqueTypes));
  });
  return info;
}

}  // namespace corvel
