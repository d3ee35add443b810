#pragma once
// Immediate-mode vector drawing with one process-wide drawing state. Each
// shape is drawn on the engine's scratch sprite (CV::sprite) and baked into a
// new bitmap, returned as a KImage; nothing reaches the screen by the call.
// Every baked shape gets its own bitmap and, in hardware rendering, its own
// atlas data that stays in the atlas pool: bake once, then move and recolour
// the image.
//
// Outside complex mode each shape clears the sprite first; in complex mode
// shapes accumulate until getComplex bakes them together.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvel/Graphic.hpp"

namespace engine {

class KImage;

class KP5 : public corvel::Graphic {
  RT_CLASS
 public:
  static constexpr const char* kIllegalRect = "Illegal rect, sizes cannot be 0.";
  static constexpr const char* kIllegalEllipse = "Illegal ellipse, sizes cannot be 0.";
  static constexpr const char* kIllegalShape = "Illegal shape, needs at least 2 vertex.";

  struct Style {
    int32_t strokeColor;
    double strokeAlpha;
    double strokeThickness;
    int32_t fillColor;
    double fillAlpha;
    std::string ellipseMode;
    std::string rectMode;
  };
  struct Vertex {
    double x;
    double y;
  };

  static inline int32_t strokeColor = 0x000000;
  // Also the margin every baked bitmap gets on each side; 0: no outline.
  static inline double strokeThickness = 1.0;
  static inline double strokeAlpha = 1.0;
  static inline int32_t fillColor = 0xFFFFFF;
  // 0 or less: no fill.
  static inline double fillAlpha = 1.0;
  static inline std::string ellipseMode_ = "center";
  static inline std::string rectMode_ = "center";
  static inline bool complexMode_ = false;
  static inline std::optional<Style> storedStyle;
  static inline std::vector<Vertex> vectArray;
  // The last polygon's vertices as x, y pairs in its bitmap's coordinates.
  static inline std::optional<std::vector<double>> sommets;

  // The class's static initialiser: the initial drawing state.
  static void initStatics();

  static void stroke(int32_t color, std::optional<double> alpha = std::nullopt);
  static void strokeWeight(double weight);
  static void noStroke();
  static void fill(int32_t color, std::optional<double> alpha = std::nullopt);
  static void noFill();
  // Exactly "center" or "CENTER" selects "center"; anything else (none included) "corner".
  static void rectMode(const std::optional<std::string>& mode);
  static void ellipseMode(const std::optional<std::string>& mode);
  static void storeStyle();
  // Copies the stored style back, modes as stored; fails when none was stored.
  static void restoreStyle();
  static void applyStyle();
  static void endStyle();

  static std::shared_ptr<KImage> rect(double x = 0, double y = 0, double w = 0, double h = 0,
                                      double radius = 0);
  // An h of 0 makes a circle of diameter w.
  static std::shared_ptr<KImage> ellipse(double x = 0, double y = 0, double w = 0, double h = 0);
  static std::shared_ptr<KImage> line(double x1, double y1, double x2, double y2);
  static std::shared_ptr<KImage> point(double x = 0, double y = 0);
  static std::shared_ptr<KImage> background(int32_t color, std::optional<double> alpha = std::nullopt);
  static void beginShape();
  static void vertex(double x, double y);
  static std::shared_ptr<KImage> endShape(std::optional<bool> close = std::nullopt);
  static std::shared_ptr<KImage> quad(double x1, double y1, double x2, double y2, double x3, double y3,
                                      double x4, double y4);
  static std::shared_ptr<KImage> triangle(double x1, double y1, double x2, double y2, double x3, double y3);
  // A star-shaped polygon around (0, 0); an h of 0 takes w, a count of 0
  // draws 3 to 8 corners from the engine's seeded generator.
  static std::shared_ptr<KImage> randomPolygon(int32_t w, int32_t h = 0, int32_t count = 0);

  static void complexMode();
  // A size of 0 takes the sprite's drawn size on that axis.
  static std::shared_ptr<KImage> getComplex(int32_t w = 0, int32_t h = 0);

  // Bakes the sprite into a bitmap of ceil(w + 2 st) × ceil(h + 2 st).
  static std::shared_ptr<KImage> createKImage(double w, double h);
};

}  // namespace engine
