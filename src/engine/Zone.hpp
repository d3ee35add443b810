#pragma once
// A clickable rectangle or circle placed relative to its parent entity, which
// runs its checkMouse every frame. Zones answer clicks only; their click state
// lives in engine::KInput's shared lists, so a zone must be owned by a
// shared_ptr when it is checked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/EntityLink.hpp"
#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace engine {

class KImage;

class KEntity;

class Zone : public rt::Object {
  RT_CLASS
 public:
  // With H a rectangle L × H whose top-left corner is (relX, relY); without, a circle of diameter L centred
  // there.
  Zone(KEntity* parent, double relX, double relY, double L, std::optional<double> H = std::nullopt);

  double relX;
  double relY;
  double L;
  double H;
  std::string shape;
  EntityLink parent;
  rt::Fn<void()> onRelease;
  rt::Fn<void()> onPress;
  rt::Fn<void()> onRollOver;
  rt::Fn<void()> onRollOut;
  // Bound by the constructor to this zone's checkMouseRect or checkMouseCircle.
  rt::Fn<void()> checkMouse;

  virtual void moveTo(double x, double y);
  virtual void moveBy(double dx, double dy);
  virtual Zone& redim(double l, double h);
  // Event names are matched in lower case; a name other than the three known ones means release.
  virtual Zone& on(const std::string& event, rt::Fn<void()> callback);
  // An empty name clears all four callbacks.
  virtual void off(const std::string& event = "");
  struct Pos {
    double x;
    double y;
  };
  // The parent's stored position plus the offset, and the camera when the parent follows it.
  virtual Pos absPos() const;
  virtual void checkMouseRect();
  virtual void checkMouseCircle();
  // The zone's outline as a baked image, in the drawing API's current style and modes.
  virtual std::shared_ptr<KImage> getShape();
  // Appends the outline to the parent's graphics: red, unfilled and 1 px wide
  // when the flag is set, otherwise in the drawing API's current style.
  virtual void drawShape(bool flag = true);

 private:
  rt::Fn<void()>& callbackFor(const std::string& event);
};

}  // namespace engine
