#pragma once
// The framework's application engine: the engine with a natural size (the size
// the application is designed for), a layout unit `em` (10 at the natural
// size) and a stage "resize" handler that maps the natural size onto the window
// by a named scale mode: "noscale", "showall", "noborder" or "showallrounded".
#include <cstdint>
#include <string>

#include "corvel/Engine.hpp"

namespace engine {

class KEngine : public corvel::Engine {
  RT_CLASS
 public:
  // The natural size and the mode are class-level: a second engine overwrites them.
  // Made by corvel::Engine::create<KEngine>(width, height, scaleMode).
  explicit KEngine(Key key, int width = 0, int height = 0, const std::string& scaleMode = "noscale");

  int32_t em = 10;

  static inline int32_t naturalWidth = 0;
  static inline int32_t naturalHeight = 0;
  static inline double naturalRatio = 0;
  static inline std::string scaleMode;
  // Set by this class's own init; gates resizeScene.
  static inline bool initiated = false;
  static void initStatics();

  void init() override;
  // Takes a natural size of 0 from the stage and listens for "resize" after the engine's own listener.
  void onStage(plinth::events::Event& event) override;

  virtual void doResize();
  // Cycles the modes in list order; a mode outside the list is followed by "showall".
  virtual std::string updateScaleMode();
  virtual void setScaleMode(const std::string& mode);
  virtual void onResize(plinth::events::Event& event);
  virtual void resizeNoScale();
  // The current scene's resize, once initiated; the scene must be an engine::KScene.
  virtual void resizeScene();

 private:
  void applyScale(double s);
};

}  // namespace engine
