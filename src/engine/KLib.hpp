#pragma once
// Class-level platform utilities of the framework: the cursor, the browser,
// quitting, full screen, random numbers and the screen's density.
#include <cstdint>
#include <string>

#include "rt/Object.hpp"

namespace engine {

class KLib : public rt::Object {
  RT_CLASS
 public:
  KLib() = delete;

  static void hideMouse();
  static void showMouse();
  static std::string getPlatform() { return "Qel"; }
  // Opens a web address (http or https only) in the system browser; anything
  // else is ignored. True when it was handed to the browser.
  static bool getURL(const std::string& url, const std::string& window = "_blank");
  static void quit();
  // Any full-screen state goes back to normal; normal goes full screen with keyboard input.
  static void toggleFullscreen();
  static void goFullScreen();
  static void quitFullScreen();

  // From the standard generator: u × (b − a) + a.
  static double randFloat(double a, double b);
  // From the engine's seeded generator, one step per call whatever a and b:
  // a to b − 1 for integral a < b.
  static int32_t randInt(double a, double b);
  // From the standard generator: 0 to 0xFFFFFE.
  static int32_t randColor();

  static double getScreenDPI();
  // 1 below 200 DPI, 1.5 below 300, else 2.
  static double getScreenDensity();
  static double densityOf(double dpi);
};

}  // namespace engine
