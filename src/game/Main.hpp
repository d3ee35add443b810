#pragma once
// The game's application object and the home of every game-wide constant and
// setting: the run's tunables, the current colour style (six colours that
// every visible part reads when it colours itself), the display factors that
// sizes are multiplied by, the pause flag and the start-up flags.
// Main::main() builds it with the natural size 1200 × 700; init() runs during
// that construction and builds the sound cues and the one play scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/KEngine.hpp"
#include "game/Version.hpp"

namespace managers {
class Playground;
class SoundBank;
}  // namespace managers

class Main : public engine::KEngine {
  RT_CLASS
 public:
  // Made by main() (or corvel::Engine::create<Main>).
  explicit Main(Key key, int width = 0, int height = 0, const std::string& scaleMode = "noscale");

  // Null until init has run.
  std::shared_ptr<managers::Playground> playground;

  static inline std::string version = "Beta " + std::string(kBrimvexVersion);
  static inline bool arcadeCabMode = false;
  static inline bool cycleColors = false;
  static constexpr int32_t maxNbJumps = 6;
  // Unscaled pixels; the distance score counts from startX.
  static constexpr double startX = 150.0;
  static constexpr double rightX = 240.0;
  static constexpr int32_t minPlatforms = 12;
  static constexpr int32_t maxPlatforms = 45;
  static constexpr int32_t accueilPlatforms = 20;
  static constexpr int32_t accueilColoredPlatforms = 5;
  static constexpr int32_t platformsDiffusion = 3;
  static constexpr double platformsWiderBy = 0.2;
  // The play scene's spread counter to the nearest integer, during a run.
  static inline int32_t platformsWider = 0;
  static constexpr double platformDuration = 5.0;
  static constexpr int32_t platformAlertDuration = 5;
  static constexpr int32_t minDim = 10;
  static constexpr int32_t maxDim = 600;
  static constexpr double minTransition = 0.6;
  static constexpr double maxTransition = 3.0;
  static constexpr double minStable = 6.0;
  static constexpr double maxStable = 16.0;
  static constexpr double colorDuration = 0.5;
  // 24-bit RGB; -1 means "a random colour wherever applied" (see randColorIf).
  static inline int32_t bkgColor = 0;
  static inline int32_t platformColor = 0;
  static inline int32_t scoreColor = 0;
  static inline int32_t playerColor = 0;
  static inline int32_t revealColor = 0;
  static inline int32_t titreColor = 0;
  static constexpr int32_t marge = 25;
  static inline std::shared_ptr<managers::SoundBank> audio;
  static inline bool isPaused = false;
  static inline bool touchEnabled = false;
  static inline bool joystickEnabled = false;
  static inline bool connected = true;
  static constexpr int32_t rainbowStyle = 4;
  static inline int32_t curStyle = 0;
  static inline int32_t nbStyles = 5;
  static constexpr double kSmallestScale = 0.2;
  static inline double scale = 1.0;
  static inline double minedScale = 1.0;
  static inline double density = 1.0;
  static inline double linearDensity = 1.0;
  // The game's own flag, apart from the framework engine's: true once init has built the play scene.
  static inline bool initiated = false;
  static void initStatics();

  // Builds the application object; its init() has run when this returns.
  static std::shared_ptr<Main> main();

  // None or 0 picks 1..nbStyles from the engine's seeded generator. A number
  // outside the table becomes curStyle and leaves the colours alone.
  static void getStyle(std::optional<int32_t> style = std::nullopt);
  static void getNextStyle();
  static void getRandStyle();
  // The drawing state of the game's rectangles: no stroke, fill platformColor, both modes "center".
  static void defaultStyle();
  // A colour of 0 or more as is; a negative one becomes a fresh random colour.
  static int32_t randColorIf(int32_t color);
  // The current scene must be the play scene (invalid cast otherwise).
  static void closeSysConsole();
  static double rescale(double value) { return value * scale; }
  static double minedRescale(double value) { return value * minedScale; }
  static double redensify(double value) { return value * density; }
  // A colour field by its name ("bkgColor", "platformColor", ...); 0 for an unknown name.
  static int32_t colorByName(std::string_view name);

  // Whole even tenths: 2 × floor(v / 2) / 10.
  static double scaleStep(double v);
  // Sets scale, minedScale, density and linearDensity from the layout unit and the screen's DPI.
  static void applyDisplayFactors(int32_t em, double dpi);

  void init() override;
  // Every resize is laid out the "noscale" way, whatever the scale mode.
  void onResize(plinth::events::Event& event) override;
};
