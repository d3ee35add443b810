#pragma once
// One texture of the hardware render mode: a bitmap, the tile sheet over it,
// its registered tile rectangles and the two batches (plain and smoothed) of
// the frame being drawn. Atlas data live in a pool by name so that pictures of
// one asset id share one texture and one batch. One made from a bitmap without
// a name has no asset to share: the pool only knows it while a picture draws
// from it, and its texture goes with the last such picture. Exactly one atlas data, the
// active one, collects tiles at a time; a tile for another one flushes it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plinth/display/Tilesheet.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Object.hpp"

namespace plinth::display {
class BitmapData;
class Sprite;
}  // namespace plinth::display

namespace corvel {
class Scene;
}

namespace corvel::graphics::atlas {

class AtlasRegion;

class AtlasData : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* kDuplicate = "There should never be a duplicate AtlasData instance!";
  static constexpr int32_t BLEND_NONE = 0;
  static constexpr int32_t BLEND_ADD = plinth::display::Tilesheet::TILE_BLEND_ADD;
  static constexpr int32_t BLEND_NORMAL = plinth::display::Tilesheet::TILE_BLEND_NORMAL;
  static constexpr int32_t BLEND_MULTIPLY = plinth::display::Tilesheet::TILE_BLEND_MULTIPLY;
  static constexpr int32_t BLEND_SCREEN = plinth::display::Tilesheet::TILE_BLEND_SCREEN;

  // Builds an atlas data over the bitmap and enters it in the pool under the
  // name, or "bitmapData_N" when none is given (then held only by its users).
  // A name the pool holds already raises kDuplicate (and a generated number
  // stays used).
  static std::shared_ptr<AtlasData> create(std::shared_ptr<plinth::display::BitmapData> bitmap,
                                           std::optional<std::string> name = std::nullopt);

  // The pooled atlas data of that name; with create, one made from the engine's
  // bitmap cache when an image of that id exists. None otherwise.
  static std::shared_ptr<AtlasData> getAtlasDataByName(const std::string& name, bool create = false);
  // Starts a frame: the scene's sprite receives the batches; its previous
  // drawing is cleared.
  static void startScene(Scene& scene);
  static const std::shared_ptr<AtlasData>& get_active() { return active; }
  // Makes data the collecting atlas, flushing the one it replaces.
  static std::shared_ptr<AtlasData> set_active(std::shared_ptr<AtlasData> data);
  static void destroyAll();
  // How many atlas data the pool knows: the named ones and the live unnamed ones.
  static size_t poolSize();

  int32_t width = 0;
  int32_t height = 0;
  std::string _name;
  int32_t _layerIndex = 0;
  int32_t _renderFlags = 28;
  bool _flagRGB = true;
  bool _flagAlpha = true;
  std::shared_ptr<plinth::display::Tilesheet> _tilesheet;
  std::vector<double> _data;
  int32_t _dataIndex = 0;
  std::vector<double> _smoothData;
  int32_t _smoothDataIndex = 0;
  std::vector<std::shared_ptr<plinth::geom::Rectangle>> _rects;

  static inline std::shared_ptr<AtlasData> active;
  // The scene being rendered and its sprite, which receives the batches (kept
  // alive here so a flush never reaches a freed sprite).
  static inline std::weak_ptr<rt::Object> _scene;
  static inline std::shared_ptr<plinth::display::Sprite> _sceneSprite;
  static inline std::map<std::string, std::shared_ptr<AtlasData>> _dataPool;
  // The live atlas data made without a name; expired entries are pruned as it grows.
  static inline std::map<std::string, std::weak_ptr<AtlasData>> _unnamedPool;
  static inline size_t _unnamedPruneAt = 64;
  // The pooled atlas data of that name, named or unnamed and still alive.
  static std::shared_ptr<AtlasData> pooled(const std::string& name);
  static inline int32_t _uniqueId = 0;

  virtual void reload(std::shared_ptr<plinth::display::BitmapData> bitmap);
  virtual void destroy();
  // A region over a copy of rect, registered under a new tile index. The
  // centre point has no effect.
  virtual std::shared_ptr<AtlasRegion> createRegion(const plinth::geom::Rectangle& rect,
                                                    const plinth::geom::Point* center = nullptr);
  // Draws the pending plain tiles, then the smoothed ones, into the scene's sprite.
  virtual void flush();
  // Appends one tile record; a missing smooth takes Atlas::smooth. The layer is
  // not used: the order of submission is the drawing order.
  virtual void prepareTileMatrix(int32_t tile, double x, double y, int32_t layer, double a, double b,
                                 double c, double d, double red, double green, double blue, double alpha,
                                 std::optional<bool> smooth = std::nullopt);
  virtual void prepareTile(int32_t tile, double x, double y, int32_t layer, double scaleX, double scaleY,
                           double angle, double red, double green, double blue, double alpha,
                           std::optional<bool> smooth = std::nullopt);
  virtual bool get_alpha() const;
  virtual bool set_alpha(bool value);
  virtual bool get_rgb() const;
  virtual bool set_rgb(bool value);
  virtual int32_t get_blend() const;
  virtual int32_t set_blend(int32_t value);

  std::string toString() const override { return _name; }

  // The class's static initialiser: no active data, empty pools.
  static void initStatics();

 protected:
  AtlasData() = default;

 private:
  // The switch rule with this atlas data.
  void activate();
  void writeRecord(int32_t tile, double x, double y, double a, double b, double c, double d, double red,
                   double green, double blue, double alpha, std::optional<bool> smooth);
};

}  // namespace corvel::graphics::atlas
