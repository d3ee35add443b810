#pragma once
// Engine-wide state and helpers: sizes, the current engine, screen and camera,
// frame time, the engine-wide tweener, sound volume, the seeded generator,
// numeric, colour and array functions, the bitmap cache and scratch objects.
// Static only; initStatics() gives every member its initial value.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvel/BitmapCache.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/TweenType.hpp"
#include "corvel/Tweener.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/events/EventDispatcher.hpp"
#include "plinth/geom/Matrix.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "rt/Error.hpp"
#include "rt/Value.hpp"

namespace plinth::display {
class BitmapData;
class Stage;
}  // namespace plinth::display

namespace corvel {

class Engine;
class Entity;
class Scene;
class Screen;
class Tween;
namespace debug {
class Console;
}
namespace tweens::misc {
class Alarm;
class MultiVarTween;
}  // namespace tweens::misc

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// The platform side of the bitmap cache: an image by asset id without the
// platform's own cache, and freeing a bitmap's pixels.
std::shared_ptr<plinth::display::BitmapData> loadBitmapUncached(const std::string& id);
void disposeBitmapData(plinth::display::BitmapData& bitmap);
}  // namespace detail

// Options of CV::tween. Taken by value: the delay is consumed from a copy,
// never from the caller's options.
struct TweenOptions {
  std::optional<double> delay;
  std::optional<TweenType> type;
  plinth::events::Listener complete;
  std::function<double(double)> ease;
  std::shared_ptr<Tweener> tweener;
};

class CV {
 public:
  CV() = delete;

  // Resets every member to its initial value (class start-up, and tests).
  static void initStatics();
  // The class value "com.corvel.CV", whose static initialiser is initStatics.
  static const rt::ClassInfo& staticClassInfo();

  static constexpr const char* kChooseEmpty = "Can't choose a random element on an empty array";

  static constexpr const char* VERSION = "2.5.3";
  static constexpr int32_t INT_MIN_VALUE = std::numeric_limits<int32_t>::min();
  static constexpr int32_t INT_MAX_VALUE = std::numeric_limits<int32_t>::max();
  static constexpr int32_t blackColor = 0;
  static double get_NUMBER_MAX_VALUE() { return 1.79e308; }
  static double get_DEG();
  static double get_RAD();

  // Sizes and display.
  static inline int32_t width = 0;
  static inline int32_t height = 0;
  static inline int32_t windowWidth = 0;
  static inline int32_t windowHeight = 0;
  static inline double halfWidth = 0;
  static inline double halfHeight = 0;
  static inline std::shared_ptr<plinth::geom::Rectangle> bounds;
  static inline std::shared_ptr<Screen> screen;
  static inline std::shared_ptr<plinth::display::BitmapData> buffer;
  static inline std::optional<RenderMode> renderMode;
  static inline plinth::display::Stage* stage = nullptr;
  // The one engine; the platform's root display list owns it.
  static inline Engine* engine = nullptr;
  static inline std::vector<int32_t> orientations;
  static inline bool focused = false;

  static RenderMode set_renderMode(RenderMode value);
  static bool get_fullscreen();
  static bool set_fullscreen(bool value);

  // Time.
  static inline double elapsed = 0;
  static inline double rate = 1;
  static inline bool fixed = false;
  static inline double assignedFrameRate = 0;
  static inline double frameRate = 0;
  static inline double _updateTime = 0;
  static inline double _renderTime = 0;
  static inline double _gameTime = 0;
  static inline double _systemTime = 0;
  static inline double _time = 0;
  static double set_time(double value);

  // Scene, camera and tweens. `scene` forwards to the engine (which must exist);
  // a switch takes effect at the engine's next update.
  static std::shared_ptr<Scene> get_scene();
  static std::shared_ptr<Scene> set_scene(std::shared_ptr<Scene> value);
  // The engine as a display object; none before the engine exists.
  static plinth::display::DisplayObject* engineDisplay();
  static std::shared_ptr<Scene> get_world() { return get_scene(); }
  static std::shared_ptr<Scene> set_world(std::shared_ptr<Scene> value) {
    return set_scene(std::move(value));
  }
  static inline std::shared_ptr<plinth::geom::Point> camera = std::make_shared<plinth::geom::Point>();
  static inline std::shared_ptr<Tweener> tweener = std::make_shared<Tweener>();
  static inline std::string defaultFont = "font/04B_03__.ttf";

  // Sound.
  static inline double _volume = 1;
  static inline double _pan = 0;
  static inline std::shared_ptr<plinth::media::SoundTransform> _soundTransform =
      std::make_shared<plinth::media::SoundTransform>();
  static double get_volume() { return _volume; }
  static double set_volume(double value);
  static double get_pan() { return _pan; }
  static double set_pan(double value);

  // The seeded generator (minimal standard: x 16807 mod 2147483647).
  static inline int32_t randomSeed = 0;
  static inline int32_t _seed = 0;
  static int32_t set_randomSeed(int32_t value);
  static void randomizeSeed();
  static double get_random();
  static double random() { return get_random(); }
  static int32_t rand(int32_t amount);
  template <class T>
  static T choose(const std::vector<T>& values) {
    if (values.empty()) rt::fail(kChooseEmpty);
    return values[static_cast<size_t>(rand(static_cast<int32_t>(values.size())))];
  }
  template <class T, class... Rest>
  requires(!detail::IsVector<std::decay_t<T>>::value) static std::decay_t<T> choose(T&& first,
                                                                                    Rest&&... rest) {
    std::vector<std::decay_t<T>> all{std::forward<T>(first), std::decay_t<T>(std::forward<Rest>(rest))...};
    return choose(all);
  }
  [[noreturn]] static void choose() { rt::fail(kChooseEmpty); }
  template <class T>
  static void shuffle(std::vector<T>& values) {
    for (int32_t i = static_cast<int32_t>(values.size()) - 1; i > 0; --i) {
      int32_t j = rand(i + 1);
      std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(j)]);
    }
  }

  // Numbers and geometry. Functions taking an object read and write its
  // fields "x" and "y" by name (see Position).
  static int32_t sign(double value);
  [[nodiscard]] static double approach(double value, double target, double amount);
  [[nodiscard]] static double lerp(double a, double b, double t = 1);
  [[nodiscard]] static double clamp(double value, double min, double max);
  static void clampInRect(rt::Object& object, double x, double y, double width, double height,
                          double inset = 0);
  [[nodiscard]] static double scale(double value, double min, double max, double min2, double max2);
  [[nodiscard]] static double scaleClamp(double value, double min, double max, double min2, double max2);
  [[nodiscard]] static double round(double num, int32_t precision);
  static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                              double h2);
  static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);
  static double angle(double x1, double y1, double x2, double y2);
  static void angleXY(rt::Object& object, double angle, double length = 1, double x = 0, double y = 0);
  static double angleDifference(double angle1, double angle2);
  static void rotateAround(rt::Object& object, rt::Object& anchor, double angle = 0, bool relative = true);
  static void stepTowards(rt::Object& object, double x, double y, double distance = 1);
  static void anchorTo(rt::Object& object, rt::Object& anchor, double distance = 0);
  static void setCamera(double x = 0, double y = 0);
  static void resetCamera();

  // Colours: 0xRRGGBB, or 0xAARRGGBB where stated.
  static int32_t getColorRGB(int32_t r = 0, int32_t g = 0, int32_t b = 0);
  static int32_t getRed(int32_t color) { return (color >> 16) & 0xFF; }
  static int32_t getGreen(int32_t color) { return (color >> 8) & 0xFF; }
  static int32_t getBlue(int32_t color) { return color & 0xFF; }
  static int32_t getColorHSV(double h, double s, double v);
  static double getColorHue(int32_t color);
  static double getColorSaturation(int32_t color);
  static double getColorValue(int32_t color);
  [[nodiscard]] static int32_t colorLerp(int32_t fromColor, int32_t toColor, double t = 1);

  // Arrays.
  template <class T>
  static void clear(std::vector<T>& values) {
    values.clear();
  }
  template <class T>
  static int32_t indexOf(const std::vector<T>& values, const T& value) {
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == value) return static_cast<int32_t>(i);
    return -1;
  }
  // The element after current (the first after the last, and for a value not
  // listed); none for an empty list.
  template <class T>
  static std::optional<T> next(const T& current, const std::vector<T>& options, bool loop = true) {
    if (options.empty()) return std::nullopt;
    int32_t n = static_cast<int32_t>(options.size());
    int32_t i = indexOf(options, current);
    if (loop) return options[static_cast<size_t>((i + 1) % n)];
    return options[static_cast<size_t>(i + 1 < n ? i + 1 : n - 1)];
  }
  template <class T>
  static std::optional<T> prev(const T& current, const std::vector<T>& options, bool loop = true) {
    if (options.empty()) return std::nullopt;
    int32_t n = static_cast<int32_t>(options.size());
    int32_t i = indexOf(options, current);
    if (loop) return options[static_cast<size_t>(((i - 1) + n) % n)];
    return options[static_cast<size_t>(i - 1 < 0 ? 0 : i - 1)];
  }
  template <class T>
  static T swap(const T& current, const T& a, const T& b) {
    return current == a ? b : a;
  }
  // Bisection insert into a list sorted by compare(element, key); an equal
  // element already there leaves the list unchanged.
  template <class T, class K, class Compare>
  static void insertSortedKey(std::vector<T>& list, const K& key, Compare compare) {
    int32_t lo = 0, hi = static_cast<int32_t>(list.size()) - 1, mid = 0, c = 0;
    while (hi >= lo) {
      mid = lo + (hi - lo) / 2;
      c = compare(list[static_cast<size_t>(mid)], key);
      if (c > 0)
        hi = mid - 1;
      else if (c < 0)
        lo = mid + 1;
      else
        return;
    }
    int32_t at = list.empty() ? 0 : (c > 0 ? mid : mid + 1);
    list.insert(list.begin() + at, T(key));
  }
  static std::vector<int32_t> frames(int32_t from, int32_t to, int32_t skip = 0);

  // Bitmap cache, loading without the platform's own cache.
  static inline BitmapCache<plinth::display::BitmapData> _bitmap{detail::loadBitmapUncached,
                                                                 detail::disposeBitmapData};
  static std::shared_ptr<plinth::display::BitmapData> getBitmap(const std::string& source);
  static void overwriteBitmapCache(const std::string& source,
                                   std::shared_ptr<plinth::display::BitmapData> data);
  static bool removeBitmap(const std::string& source);
  static std::shared_ptr<plinth::display::BitmapData> createBitmap(int32_t width, int32_t height,
                                                                   bool transparent = false,
                                                                   int32_t color = 0);

  // Tween shortcuts on CV::tweener (or the given owner).
  static std::shared_ptr<tweens::misc::Alarm> alarm(double delay, plinth::events::Listener complete,
                                                    TweenType type = TweenType::OneShot,
                                                    std::shared_ptr<Tweener> tweener = nullptr);
  // Moves object's fields named in the record `values` to their targets over
  // duration seconds. With a delay, an alarm starts the tween later and the
  // result is none.
  static std::shared_ptr<tweens::misc::MultiVarTween> tween(std::shared_ptr<rt::Object> object,
                                                            rt::Value values, double duration,
                                                            TweenOptions options = {});

  // The debug console exists only once `console` has been read; log and watch
  // forward to it only then.
  static inline std::shared_ptr<debug::Console> _console;
  static std::shared_ptr<debug::Console> get_console();
  static bool consoleEnabled() { return _console != nullptr; }
  static void log(const std::vector<rt::Value>& values);
  template <class... A>
  requires(std::is_constructible_v<rt::Value, A&&>&&...) static void log(A&&... values) {
    log(std::vector<rt::Value>{rt::Value(std::forward<A>(values))...});
  }
  static void watch(const std::vector<std::string>& names);
  // Seconds since the previous call (or since the engine was made).
  static double timeFlag();

  // The logical screen: window size over the screen's full scale.
  static void resize(int32_t width, int32_t height);
  static void resizeStage(int32_t width, int32_t height);

  // Shared scratch objects: overwrite freely, never keep across calls.
  static inline std::shared_ptr<plinth::geom::Point> point = std::make_shared<plinth::geom::Point>();
  static inline std::shared_ptr<plinth::geom::Point> point2 = std::make_shared<plinth::geom::Point>();
  static inline std::shared_ptr<plinth::geom::Point> zero = std::make_shared<plinth::geom::Point>();
  static inline std::shared_ptr<plinth::geom::Rectangle> rect = std::make_shared<plinth::geom::Rectangle>();
  static inline std::shared_ptr<plinth::geom::Matrix> matrix = std::make_shared<plinth::geom::Matrix>();
  static inline std::shared_ptr<plinth::display::Sprite> sprite = std::make_shared<plinth::display::Sprite>();
  static inline std::shared_ptr<Entity> entity;

 private:
  static double draw();
};

}  // namespace corvel
