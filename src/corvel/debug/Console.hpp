#pragma once
// The engine's on-screen debug console: an overlay of display objects on the
// stage above the engine that shows the frame rate, frame timings, memory,
// the entity count, a log and watched fields of a selected entity; it pauses
// and steps the engine, selects and moves entities, pans the camera and hides
// layers. Created by CV::get_console() (Console::create), active once enabled.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvel/debug/LayerList.hpp"
#include "corvel/debug/TraceCapture.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/events/EventDispatcher.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/text/TextField.hpp"
#include "plinth/text/TextFormat.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"
#include "rt/Value.hpp"

namespace corvel {
class Entity;
}

namespace corvel::debug {

class Console : public rt::Object {
  RT_CLASS
 private:
  // Only create() can name it: a console is never left without its init().
  struct Key {
    explicit Key() = default;
  };

 public:
  static constexpr int32_t BIG_WIDTH_THRESHOLD = 420;
  static constexpr const char* kBanner = "-- Corvel v2.5.3 --";

  // Constructs, runs init() and defines the input "_ARROWS".
  static std::shared_ptr<Console> create();
  explicit Console(Key);
  ~Console() override;

  int32_t toggleKey = 192;
  bool debugDraw = true;

  bool _enabled = false;
  bool _visible = false;
  bool _paused = false;
  bool _debug = false;
  bool _scrolling = false;
  bool _selecting = false;
  bool _dragging = false;
  bool _panning = false;

  std::shared_ptr<plinth::display::Sprite> _sprite;
  std::shared_ptr<plinth::text::TextFormat> _format;
  std::shared_ptr<plinth::display::Bitmap> _back;
  std::shared_ptr<plinth::display::Sprite> _fpsRead;
  std::shared_ptr<plinth::text::TextField> _fpsReadText;
  std::shared_ptr<plinth::display::Sprite> _fpsInfo;
  std::shared_ptr<plinth::text::TextField> _fpsInfoText0;
  std::shared_ptr<plinth::text::TextField> _fpsInfoText1;
  std::shared_ptr<plinth::text::TextField> _memReadText;
  std::shared_ptr<LayerList> _layerList;
  std::shared_ptr<plinth::display::Sprite> _logRead;
  std::shared_ptr<plinth::text::TextField> _logReadText0;
  std::shared_ptr<plinth::text::TextField> _logReadText1;
  int32_t _logHeight = 0;
  std::shared_ptr<plinth::geom::Rectangle> _logBar;
  std::shared_ptr<plinth::geom::Rectangle> _logBarGlobal;
  double _logScroll = 0;
  std::shared_ptr<plinth::display::Sprite> _entRead;
  std::shared_ptr<plinth::text::TextField> _entReadText;
  std::shared_ptr<plinth::display::Sprite> _debRead;
  std::shared_ptr<plinth::text::TextField> _debReadText0;
  std::shared_ptr<plinth::text::TextField> _debReadText1;
  std::shared_ptr<plinth::display::Sprite> _butRead;
  std::shared_ptr<plinth::display::Bitmap> _butDebug;
  std::shared_ptr<plinth::display::Bitmap> _butOutput;
  std::shared_ptr<plinth::display::Bitmap> _butPlay;
  std::shared_ptr<plinth::display::Bitmap> _butPause;
  std::shared_ptr<plinth::display::Bitmap> _butStep;
  std::shared_ptr<plinth::display::Bitmap> _bmpLogo;
  std::shared_ptr<plinth::display::Sprite> _entScreen;
  std::shared_ptr<plinth::display::Sprite> _entSelect;
  std::shared_ptr<plinth::geom::Rectangle> _entRect;
  int32_t _logLines = 33;

  // Every message, oldest first; never shortened.
  std::vector<std::string> LOG;
  std::map<int32_t, int32_t> LAYER_LIST;
  std::vector<std::shared_ptr<Entity>> ENTITY_LIST;
  std::vector<std::shared_ptr<Entity>> SCREEN_LIST;
  std::vector<std::shared_ptr<Entity>> SELECT_LIST;
  // Field names; an empty watch() adds a none, which shows nothing.
  std::vector<std::optional<std::string>> WATCH_LIST;

  virtual void init();
  // The console's form of a trace line: "className(line): message", kept in
  // LOG and written to standard output.
  virtual void traceLog(const std::string& message, const std::string& className, int lineNumber);
  virtual void log(const std::vector<rt::Value>& values);
  virtual void watch(const std::vector<std::optional<std::string>>& names);
  void watch(const std::vector<std::string>& names);
  virtual void show();
  virtual void hide();
  virtual void enable(std::optional<TraceCapture> capture = std::nullopt,
                      std::optional<int32_t> toggleKey = std::nullopt);
  virtual void onResize();
  virtual bool get_visible() const;
  virtual bool set_visible(bool value);
  virtual bool set_debugDraw(bool value);
  virtual void update();
  virtual bool get_paused() const { return _paused; }
  virtual bool set_paused(bool value);
  virtual bool get_debug() const { return _debug; }
  virtual bool set_debug(bool value);
  virtual void stepFrame();
  virtual void startDragging();
  virtual void updateDragging();
  virtual void moveSelected(int32_t dx, int32_t dy);
  virtual void startPanning();
  virtual void updatePanning();
  virtual void panCamera(int32_t dx, int32_t dy);
  virtual void setCamera(int32_t x, int32_t y);
  virtual void startSelection();
  virtual void updateSelection();
  virtual void selectEntities(plinth::geom::Rectangle& rect);
  virtual void selectAll();
  virtual void startScrolling();
  virtual void updateScrolling();
  virtual void updateKeyMoving();
  virtual void updateKeyPanning();
  virtual void updateEntityLists(std::optional<bool> refetch = true);
  virtual void renderEntities();
  virtual void updateLog();
  virtual void updateFPSRead();
  virtual void updateDebugRead();
  virtual void updateEntityCount();
  virtual void updateButtons();
  virtual std::shared_ptr<plinth::text::TextFormat> format(int32_t size = 16, int32_t color = 0xFFFFFF,
                                                           const std::string& align = "left");
  virtual int32_t get_width() const;
  virtual int32_t get_height() const;

  // The engine-facing names of the earlier console.
  const std::vector<std::string>& logLines() const { return LOG; }
  std::vector<std::string> watchList() const;

 private:
  // enable()'s steps. The panels are built bottom of the stack first; each
  // panel's builder sits beside its update in Console*.cpp.
  bool loadButtonImages();
  void buildBackdrop();
  void buildEntityCount(int32_t width);
  void buildFrameRate(bool big);
  void buildTimings(bool big);
  void buildLog(int32_t width, int32_t height, bool big);
  void buildDebugRead(int32_t height);
  void buildButtons();
  void listenForResize();
  void captureTrace(std::optional<TraceCapture> capture);
  // update() while paused in debug mode with the engine stopped.
  void updateInspection();
  bool isSelected(const Entity* entity) const;
  bool wide() const { return get_width() >= BIG_WIDTH_THRESHOLD; }

  bool wideLayout_ = false;
  bool capturing_ = false;
  rt::TraceHandler previousTrace_;
  plinth::events::ListenerId resizeListener_ = 0;
};

}  // namespace corvel::debug
