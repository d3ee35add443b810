/*
 * Defines Main's runtime class, the defaults of its statics and the table of colour styles.
 * getStyle copies one row of the five-row table into Main's six colour statics. The runtime
 * reaches the statics by name through getter/setter pairs, and initStatics puts their defaults
 * back. applyDisplayFactors turns the layout unit and the screen DPI into the scale and density
 * factors. onResize reruns it, then asks the play scene to lay itself out again. init builds the
 * sound bank and the play scene, then raises the `initiated` flag that guards that resize call.
 */
#include "game/Main.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "engine/KLib.hpp"
#include "engine/KP5.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "rt/Error.hpp"

namespace {

// One row per style, in the same order as the six colour statics. Row 4 (rainbowStyle) holds -1
// for every colour but the background.
struct Style {
  int32_t bkg, platform, score, player, reveal, titre;
};

// Index 0 is style 1.
constexpr Style kStyles[] = {
    {0xFFFFFF, 0x8D988A, 0xF8DF4E, 0x000000, 0xF8DF4E, 0x000000},
    {0xFFFFFF, 0xFF6600, 0xFF6600, 0x26211F, 0xB6B9B5, 0x26211F},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFF6600, 0xFF6600, 0x000000},
    {0xFFFFFF, -1, -1, -1, -1, -1},
    {0x103D20, 0x45E79D, 0x45E79D, 0xA9F4B1, 0xA9F4B1, 0x103D20},
};

// Both the runtime registration and colorByName go through this map. A new colour therefore needs
// a name here and in the registration loop. An unknown name gives null.
int32_t* colorField(std::string_view name) {
  if (name == "bkgColor") return &Main::bkgColor;
  if (name == "platformColor") return &Main::platformColor;
  if (name == "scoreColor") return &Main::scoreColor;
  if (name == "playerColor") return &Main::playerColor;
  if (name == "revealColor") return &Main::revealColor;
  if (name == "titreColor") return &Main::titreColor;
  return nullptr;
}

// Exposes one static under `name`. The getter wraps its current value. The setter converts the
// incoming value to the field's type, with the branch chosen at compile time. Any type other than
// bool, int32_t or double falls to the string case, so T must accept v.str().
template <class T>
void addStaticField(rt::ClassInfo& c, const char* name, T* field) {
  c.addStatic(
      name, [field] { return rt::Value(*field); },
      [field](const rt::Value& v) {
        if constexpr (std::is_same_v<T, bool>)
          *field = v.toBool();
        else if constexpr (std::is_same_v<T, int32_t>)
          *field = v.toInt();
        else if constexpr (std::is_same_v<T, double>)
          *field = v.toReal();
        else
          *field = v.str();
      });
}

}  // namespace

// The runtime class is named "Main" and derives from the engine's class. Only the statics
// registered below can be reached through it.
const rt::ClassInfo& Main::staticClassInfo() {
  static const rt::ClassInfo info("Main", &engine::KEngine::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    // The colours are reached by name (a menu button names the one it takes).
    for (const char* name :
         {"bkgColor", "platformColor", "scoreColor", "playerColor", "revealColor", "titreColor"})
      addStaticField(c, name, colorField(name));
    addStaticField(c, "curStyle", &curStyle);
    addStaticField(c, "isPaused", &isPaused);
    addStaticField(c, "scale", &scale);
    addStaticField(c, "initiated", &initiated);
    // Hands the runtime the function that restores the statics' defaults.
    c.initStatics = &Main::initStatics;
  });
  return info;
}

// Resets each mutable static to the same value as its in-class initialiser; the constexpr tunables
// are constants and are not touched.
void Main::initStatics() {
  version = "Beta " + std::string(kBrimvexVersion);
  arcadeCabMode = false;
  cycleColors = false;
  platformsWider = 0;
  bkgColor = platformColor = scoreColor = playerColor = revealColor = titreColor = 0;
  // Drops this reference to the sound bank; init makes a new one.
  audio.reset();
  isPaused = false;
  touchEnabled = false;
  joystickEnabled = false;
  connected = true;
  curStyle = 0;
  nbStyles = 5;
  scale = minedScale = density = linearDensity = 1.0;
  initiated = false;
}

Main::Main(Key key, int width, int height, const std::string& mode)
    : engine::KEngine(key, width, height, mode) {}

std::shared_ptr<Main> Main::main() { return corvel::Engine::create<Main>(1200, 700, "noscale"); }

// Example: getStyle(2) sets curStyle 2 and copies kStyles[1]. getStyle() and getStyle(0) first
// draw a number. getStyle(7) sets curStyle 7 and returns without touching the colours.
void Main::getStyle(std::optional<int32_t> style) {
  int32_t s = style.value_or(0);
  if (s == 0) s = engine::KLib::randInt(1, nbStyles + 1);
  curStyle = s;
  // The index is guarded by the table's size, not by nbStyles. If nbStyles grew past the table,
  // the extra numbers would only change curStyle.
  if (s < 1 || s > static_cast<int32_t>(std::size(kStyles))) return;
  const Style& c = kStyles[s - 1];
  bkgColor = c.bkg;
  platformColor = c.platform;
  scoreColor = c.score;
  playerColor = c.player;
  revealColor = c.reveal;
  titreColor = c.titre;
}

// Cycles 1, 2, …, nbStyles and then back to 1. From curStyle 0 (the default) it goes to 1.
void Main::getNextStyle() { getStyle(curStyle < nbStyles ? curStyle + 1 : 1); }

void Main::getRandStyle() { getStyle(engine::KLib::randInt(1, nbStyles + 1)); }

// Restores the shared drawing state after code that changes it to build images; Bkg and Cadre call
// it when they finish drawing.
void Main::defaultStyle() {
  engine::KP5::noStroke();
  engine::KP5::fill(platformColor);
  engine::KP5::rectMode("center");
  engine::KP5::ellipseMode("center");
}

int32_t Main::randColorIf(int32_t color) { return color >= 0 ? color : engine::KLib::randColor(); }

void Main::closeSysConsole() {
  auto scene = rt::cast<managers::Playground>(corvel::CV::get_scene());
  scene->sysConsole->finish();
}

int32_t Main::colorByName(std::string_view name) {
  int32_t* field = colorField(name);
  return field ? *field : 0;
}

// Example: v = 7 gives floor(3.5) = 3, so 2 × 3 / 10 = 0.6. v = 10 gives 1.0, and any v under 2
// gives 0.
double Main::scaleStep(double v) { return 2.0 * std::floor(v / 2.0) / 10.0; }

// Example: em 12 at dpi 96 gives linearDensity ≈ 9.80, which is not above 10. So scale =
// scaleStep(12) = 1.2 and minedScale = 1.2. At dpi 144, linearDensity is 12, so scale =
// scaleStep(max(12, em)) and density = 1.2. Each branch leaves one factor as it was: the first
// keeps minedScale, the second keeps density.
void Main::applyDisplayFactors(int32_t em, double dpi) {
  linearDensity = std::sqrt(dpi);
  if (linearDensity > 10) {
    scale = scaleStep(std::max(linearDensity, static_cast<double>(em)));
    density = scaleStep(linearDensity);
  } else {
    // A window under a fifth of the natural size would give scale 0 and
    // shapes of size 0, which cannot be drawn: the smallest step holds.
    scale = std::max(kSmallestScale, scaleStep(em));
    // minedScale never drops below 1, so panels scaled by it keep at least their natural size on
    // small windows.
    minedScale = std::max(1.0, scale);
  }
}

// The font is set and style 3 applied before the Playground is made, so entities built with the
// scene find these colours, such as the background colour Bkg reads in its constructor.
// `initiated` goes true only once the scene is set.
void Main::init() {
  corvel::CV::defaultFont = "font/uni0553-webfont.ttf";
  getStyle(3);
  audio = std::make_shared<managers::SoundBank>();
  playground = std::make_shared<managers::Playground>();
  set_scene(playground);
  initiated = true;
}

// The factors are recomputed before the scene's resize, so every part lays itself out with the new
// scale. The `initiated` and null checks skip the scene when a resize arrives before init has
// built it.
void Main::onResize(plinth::events::Event&) {
  resizeNoScale();
  applyDisplayFactors(em, engine::KLib::getScreenDPI());
  if (initiated && playground) playground->resize();
}
