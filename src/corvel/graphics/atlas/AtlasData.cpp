/*
 * Keeps the pool of atlas data and runs the tile batches of the hardware render mode. create and
 * getAtlasDataByName enter atlas data in the named pool, which holds them strongly, or the unnamed
 * pool, which holds them weakly and is pruned as it grows; pooled looks in both. During a frame,
 * startScene picks the sprite that receives output. Each prepareTile or prepareTileMatrix first
 * makes its atlas data active through set_active, which flushes the one it replaces, then appends
 * a record to the plain or smoothed list. flush hands both lists to the sprite's graphics and
 * resets their counts.
 */
#include "corvel/graphics/atlas/AtlasData.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Scene.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Sprite.hpp"
#include "rt/Error.hpp"

namespace corvel::graphics::atlas {

namespace {

// The three blend bits that set_blend clears before it writes a new mode, so at most one of them
// is set afterwards.
constexpr int32_t kBlendBits = AtlasData::BLEND_ADD | AtlasData::BLEND_MULTIPLY | AtlasData::BLEND_SCREEN;

// Builds a reflected property from a getter and setter pair; bool values convert with toBool and
// every other type with toInt.
template <class T>
rt::Member property(T (AtlasData::*getter)() const, T (AtlasData::*setter)(T)) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<AtlasData&>(o).*getter)()); };
  m.set = [setter](rt::Object& o, const rt::Value& v) {
    if constexpr (std::is_same_v<T, bool>)
      (static_cast<AtlasData&>(o).*setter)(v.toBool());
    else
      (static_cast<AtlasData&>(o).*setter)(v.toInt());
  };
  return m;
}

}  // namespace

const rt::ClassInfo& AtlasData::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.graphics.atlas.AtlasData", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.initStatics = &AtlasData::initStatics;
        c.addMember("width", rt::fieldMember(&AtlasData::width));
        c.addMember("height", rt::fieldMember(&AtlasData::height));
        c.addMember("_name", rt::fieldMember(&AtlasData::_name));
        c.addMember("_layerIndex", rt::fieldMember(&AtlasData::_layerIndex));
        c.addMember("_renderFlags", rt::fieldMember(&AtlasData::_renderFlags));
        c.addMember("_flagRGB", rt::fieldMember(&AtlasData::_flagRGB));
        c.addMember("_flagAlpha", rt::fieldMember(&AtlasData::_flagAlpha));
        c.addMember("_dataIndex", rt::fieldMember(&AtlasData::_dataIndex));
        c.addMember("_smoothDataIndex", rt::fieldMember(&AtlasData::_smoothDataIndex));
        rt::Member sheet;
        sheet.get = [](rt::Object& o) { return rt::Value(static_cast<AtlasData&>(o)._tilesheet); };
        c.addMember("_tilesheet", sheet);
        c.addMember("alpha", property<bool>(&AtlasData::get_alpha, &AtlasData::set_alpha));
        c.addMember("rgb", property<bool>(&AtlasData::get_rgb, &AtlasData::set_rgb));
        c.addMember("blend", property<int32_t>(&AtlasData::get_blend, &AtlasData::set_blend));
        // Writing active goes through set_active, so reflection switches the collecting atlas with
        // the same flush as a drawing call.
        c.addStatic(
            "active", [] { return rt::Value(active); },
            [](const rt::Value& v) { set_active(std::dynamic_pointer_cast<AtlasData>(v.object())); });
        // Read-only; yields none once the scene is gone, because only a weak reference is kept.
        c.addStatic("_scene", [] { return rt::Value(_scene.lock()); });
        c.addStatic(
            "_uniqueId", [] { return rt::Value(_uniqueId); },
            [](const rt::Value& v) { _uniqueId = v.toInt(); });
      });
  return info;
}

void AtlasData::initStatics() {
  active.reset();
  _scene.reset();
  _sceneSprite.reset();
  _dataPool.clear();
  _unnamedPool.clear();
  // The unnamed pool is first pruned when it reaches 64 entries.
  _unnamedPruneAt = 64;
  _uniqueId = 0;
}

std::shared_ptr<AtlasData> AtlasData::create(std::shared_ptr<plinth::display::BitmapData> bitmap,
                                             std::optional<std::string> name) {
  std::shared_ptr<AtlasData> data(new AtlasData());
  // The tile sheet is built before the name check, so a duplicate name still costs one sheet.
  data->_tilesheet = std::make_shared<plinth::display::Tilesheet>(bitmap);
  const bool unnamed = !name;
  // The counter is incremented before the duplicate check, so a failed create still uses up its
  // number.
  if (unnamed) name = "bitmapData_" + std::to_string(_uniqueId++);
  data->_name = *name;
  // The lookup only sees unnamed entries that are still alive, so the name of an expired unnamed
  // entry counts as free.
  if (pooled(data->_name)) rt::fail(kDuplicate);
  if (unnamed) {
    // Prunes only when the size reaches the threshold. The next threshold is twice the survivors,
    // with a floor of 64. For example, 64 entries with 10 alive leave 10 and the next prune comes
    // at 64; 64 with 50 alive leave 50 and the next comes at 100.
    if (_unnamedPool.size() >= _unnamedPruneAt) {
      std::erase_if(_unnamedPool, [](const auto& entry) { return entry.second.expired(); });
      _unnamedPruneAt = std::max<size_t>(64, 2 * _unnamedPool.size());
    }
    _unnamedPool[data->_name] = data;
  } else {
    _dataPool[data->_name] = data;
  }
  // A null bitmap gives a 0 by 0 atlas data.
  data->width = bitmap ? bitmap->width() : 0;
  data->height = bitmap ? bitmap->height() : 0;
  return data;
}

std::shared_ptr<AtlasData> AtlasData::pooled(const std::string& name) {
  if (auto it = _dataPool.find(name); it != _dataPool.end()) return it->second;
  // An expired weak entry locks to null, which callers treat as not pooled.
  if (auto it = _unnamedPool.find(name); it != _unnamedPool.end()) return it->second.lock();
  return nullptr;
}

size_t AtlasData::poolSize() {
  return _dataPool.size() +
         static_cast<size_t>(std::count_if(_unnamedPool.begin(), _unnamedPool.end(),
                                           [](const auto& entry) { return !entry.second.expired(); }));
}

std::shared_ptr<AtlasData> AtlasData::getAtlasDataByName(const std::string& name, bool create) {
  if (auto data = pooled(name)) return data;
  if (!create) return nullptr;
  std::shared_ptr<plinth::display::BitmapData> bitmap = CV::getBitmap(name);
  // Data made from the cache takes the asset id as its name, so it goes into the named pool and
  // stays there until destroyed.
  return bitmap ? AtlasData::create(bitmap, name) : nullptr;
}

void AtlasData::startScene(Scene& scene) {
  _scene = scene.weak_from_this();
  _sceneSprite = scene.sprite;
  // Clearing here drops the previous frame's batches before any tile of this frame is flushed.
  if (_sceneSprite) _sceneSprite->graphics->clear();
}

std::shared_ptr<AtlasData> AtlasData::set_active(std::shared_ptr<AtlasData> data) {
  // Switching flushes the outgoing data first, so its tiles are drawn before any tile of the new
  // one. Passing the current data does nothing, and passing none flushes and leaves no atlas
  // collecting.
  if (data != active) {
    if (active) active->flush();
    active = data;
  }
  return data;
}

void AtlasData::destroyAll() {
  // destroy erases from the pool, so walk a copy.
  std::vector<std::shared_ptr<AtlasData>> pool;
  for (auto& entry : _dataPool) pool.push_back(entry.second);
  for (auto& entry : _unnamedPool)
    if (auto data = entry.second.lock()) pool.push_back(data);
  for (auto& data : pool) data->destroy();
}

std::shared_ptr<AtlasRegion> AtlasData::createRegion(const plinth::geom::Rectangle& rect,
                                                     const plinth::geom::Point*) {
  // The copy is kept in _rects so reload can register every rectangle again on a new sheet, in the
  // order they were first added.
  auto r = std::make_shared<plinth::geom::Rectangle>(rect.x, rect.y, rect.width, rect.height);
  _rects.push_back(r);
  int32_t index = _tilesheet->addTileRect(*r, nullptr);
  return std::make_shared<AtlasRegion>(std::static_pointer_cast<AtlasData>(shared_from_this()), index, r);
}

void AtlasData::flush() {
  // Tiles submitted outside a render have nowhere to go; they are dropped.
  plinth::display::Graphics* target = _sceneSprite ? _sceneSprite->graphics.get() : nullptr;
  // The graphics takes each list itself and gives back one it dropped at its
  // last clear, so the records are neither copied nor written over.
  if (_dataIndex != 0) {
    if (target) _tilesheet->handOverTiles(*target, _data, false, _renderFlags, _dataIndex);
    // The count is reset even with no target, so tiles submitted outside a render never carry into
    // the next frame.
    _dataIndex = 0;
  }
  if (_smoothDataIndex != 0) {
    if (target) _tilesheet->handOverTiles(*target, _smoothData, true, _renderFlags, _smoothDataIndex);
    _smoothDataIndex = 0;
  }
}

void AtlasData::activate() {
  // The switch rule without a reference count when this one already collects.
  if (active.get() != this) set_active(std::static_pointer_cast<AtlasData>(shared_from_this()));
}

void AtlasData::writeRecord(int32_t tile, double x, double y, double a, double b, double c, double d,
                            double red, double green, double blue, double alpha, std::optional<bool> smooth) {
  // The flag chooses both the list and its fill count; plain and smoothed tiles are drawn as
  // separate batches.
  bool smoothed = smooth.value_or(Atlas::smooth);
  std::vector<double>& list = smoothed ? _smoothData : _data;
  int32_t& index = smoothed ? _smoothDataIndex : _dataIndex;
  size_t at = static_cast<size_t>(index);
  // A record is x, y, tile, the four matrix values, then red, green and blue if _flagRGB is set,
  // then alpha if _flagAlpha is set: 7 to 11 doubles. With both flags set, the third tile starts
  // at 22 and needs a size of 33. The list only grows, and only the first index entries count.
  size_t need = at + 7 + (_flagRGB ? 3 : 0) + (_flagAlpha ? 1 : 0);
  if (list.size() < need) list.resize(need);
  list[at++] = x;
  list[at++] = y;
  list[at++] = static_cast<double>(tile);
  list[at++] = a;
  list[at++] = b;
  list[at++] = c;
  list[at++] = d;
  if (_flagRGB) {
    list[at++] = red;
    list[at++] = green;
    list[at++] = blue;
  }
  if (_flagAlpha) list[at++] = alpha;
  index = static_cast<int32_t>(at);
}

void AtlasData::prepareTileMatrix(int32_t tile, double x, double y, int32_t, double a, double b, double c,
                                  double d, double red, double green, double blue, double alpha,
                                  std::optional<bool> smooth) {
  activate();
  writeRecord(tile, x, y, a, b, c, d, red, green, blue, alpha, smooth);
}

void AtlasData::prepareTile(int32_t tile, double x, double y, int32_t, double scaleX, double scaleY,
                            double angle, double red, double green, double blue, double alpha,
                            std::optional<bool> smooth) {
  activate();
  // With no angle the matrix is a plain scale: a = scaleX, d = scaleY.
  double a = scaleX, b = 0, c = 0, d = scaleY;
  if (angle != 0) {
    // Keep this order of operations: tests compare the exact floats.
    double theta = (M_PI / -180) * angle;
    double cosT = std::cos(theta);
    double sinT = std::sin(-theta);
    a = cosT * scaleX;
    b = -(sinT * scaleY);
    c = sinT * scaleX;
    d = cosT * scaleY;
  }
  writeRecord(tile, x, y, a, b, c, d, red, green, blue, alpha, smooth);
}

void AtlasData::reload(std::shared_ptr<plinth::display::BitmapData> bitmap) {
  // The engine cache gets the new bitmap under the same name, so later lookups by that id see it
  // too.
  CV::overwriteBitmapCache(_name, bitmap);
  // A new sheet drops the old tile list; the loop rebuilds it from _rects. Width and height are
  // not updated.
  _tilesheet = std::make_shared<plinth::display::Tilesheet>(bitmap);
  for (auto& r : _rects) _tilesheet->addTileRect(*r, nullptr);
}

void AtlasData::destroy() {
  // The pool entries are removed after the cache entry. The active slot is not touched, so this
  // data can still be collecting.
  CV::removeBitmap(_name);
  // Only this object's own entry: a later atlas data may have taken the name.
  if (auto it = _dataPool.find(_name); it != _dataPool.end() && it->second.get() == this) _dataPool.erase(it);
  if (auto it = _unnamedPool.find(_name); it != _unnamedPool.end() && it->second.lock().get() == this)
    _unnamedPool.erase(it);
}

bool AtlasData::get_alpha() const { return (_renderFlags & plinth::display::Tilesheet::TILE_ALPHA) != 0; }

bool AtlasData::set_alpha(bool value) {
  if (value)
    _renderFlags |= plinth::display::Tilesheet::TILE_ALPHA;
  else
    _renderFlags &= ~plinth::display::Tilesheet::TILE_ALPHA;
  // The record-length flag is kept in step with the render bit, so the records writeRecord lays
  // out match what the sheet is told to read.
  _flagAlpha = value;
  return value;
}

bool AtlasData::get_rgb() const { return (_renderFlags & plinth::display::Tilesheet::TILE_RGB) != 0; }

bool AtlasData::set_rgb(bool value) {
  if (value)
    _renderFlags |= plinth::display::Tilesheet::TILE_RGB;
  else
    _renderFlags &= ~plinth::display::Tilesheet::TILE_RGB;
  _flagRGB = value;
  return value;
}

int32_t AtlasData::get_blend() const {
  // If more than one blend bit were set, ADD wins over MULTIPLY, and MULTIPLY over SCREEN; with
  // none set the result is 0.
  if (_renderFlags & BLEND_ADD) return BLEND_ADD;
  if (_renderFlags & BLEND_MULTIPLY) return BLEND_MULTIPLY;
  return _renderFlags & BLEND_SCREEN;
}

int32_t AtlasData::set_blend(int32_t value) {
  _renderFlags &= ~kBlendBits;
  // Any other value leaves the blend bits cleared and returns 0 rather than the value given.
  if (value == BLEND_ADD || value == BLEND_MULTIPLY || value == BLEND_SCREEN || value == 0) {
    _renderFlags |= value;
    return value;
  }
  return 0;
}

}  // namespace corvel::graphics::atlas
