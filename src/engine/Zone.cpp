/*
 * A zone keeps an offset, a size and four click callbacks. The constructor picks rectangle or
 * circle from whether a height was given and binds checkMouse to the matching test. Each check
 * works out the absolute position from the parent entity and hands the zone, its geometry and its
 * callbacks to KInput. getShape and drawShape produce the outline for display.
 */
#include "engine/Zone.hpp"

#include <algorithm>
#include <cctype>

#include "corvel/CV.hpp"
#include "engine/KEntity.hpp"
#include "engine/KImage.hpp"
#include "engine/KInput.hpp"
#include "engine/KP5.hpp"

namespace engine {

const rt::ClassInfo& Zone::staticClassInfo() {
  static const rt::ClassInfo info("engine.Zone", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMember("relX", rt::fieldMember(&Zone::relX));
    c.addMember("relY", rt::fieldMember(&Zone::relY));
    c.addMember("L", rt::fieldMember(&Zone::L));
    c.addMember("H", rt::fieldMember(&Zone::H));
    c.addMember("shape", rt::fieldMember(&Zone::shape));
  });
  return info;
}

// A circle stores H as 0. checkMouse is bound here once, so changing shape later does not switch
// the click test.
Zone::Zone(KEntity* parent, double relX, double relY, double L, std::optional<double> H)
    : relX(relX), relY(relY), L(L), H(H.value_or(0)), parent(parent) {
  if (H) {
    shape = "rect";
    checkMouse = [this] { checkMouseRect(); };
  } else {
    shape = "circle";
    checkMouse = [this] { checkMouseCircle(); };
  }
}

void Zone::moveTo(double x, double y) {
  relX = x;
  relY = y;
}

void Zone::moveBy(double dx, double dy) {
  relX += dx;
  relY += dy;
}

// Returns the zone for chaining. On a circle, h is stored but the click test and the outline use
// only L.
Zone& Zone::redim(double l, double h) {
  L = l;
  H = h;
  return *this;
}

rt::Fn<void()>& Zone::callbackFor(const std::string& event) {
  std::string name = event;
  // Works on a lower-cased copy, so "RollOver" and "ROLLOVER" both select onRollOver.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name == "rollover") return onRollOver;
  if (name == "press") return onPress;
  if (name == "rollout") return onRollOut;
  return onRelease;
}

Zone& Zone::on(const std::string& event, rt::Fn<void()> callback) {
  callbackFor(event) = std::move(callback);
  return *this;
}

void Zone::off(const std::string& event) {
  if (event.empty()) {
    // The chained assignment leaves all four callbacks empty.
    onRelease = onPress = onRollOver = onRollOut = nullptr;
    return;
  }
  callbackFor(event) = nullptr;
}

Zone::Pos Zone::absPos() const {
  KEntity* p = parent.get();
  if (!p) rt::fail("Zone has no parent entity: create zones through KEntity::createZone or addZone");
  // Reads the parent's position at call time: a parent at (100, 50) with offset (10, -5) gives
  // (110, 45), before any camera offset is added.
  Pos pos{p->x + relX, p->y + relY};
  if (p->followCamera) {
    pos.x += corvel::CV::camera->x;
    pos.y += corvel::CV::camera->y;
  }
  return pos;
}

void Zone::checkMouseRect() {
  Pos p = absPos();
  KInput::cliquableRect(shared_from_this(), p.x, p.y, L, H, onRelease, onRollOver, onRollOut, onPress);
}

void Zone::checkMouseCircle() {
  Pos p = absPos();
  KInput::cliquableCircle(shared_from_this(), p.x, p.y, L, onRelease, onRollOver, onRollOut, onPress);
}

std::shared_ptr<KImage> Zone::getShape() {
  // Uses relX and relY rather than absPos, because drawShape adds the image to the parent's own
  // graphics.
  if (shape == "circle") return KP5::ellipse(relX, relY, L, L);
  return KP5::rect(relX, relY, L, H);
}

void Zone::drawShape(bool flag) {
  KEntity* p = parent.get();
  if (!p) rt::fail("Zone has no parent entity: create zones through KEntity::createZone or addZone");
  // The style is stored first and restored last, so the debug colours and the modes set here do
  // not carry over into later drawing.
  KP5::storeStyle();
  if (flag) {
    KP5::fill(0x000000, 0);
    KP5::stroke(0xFF0000);
    KP5::strokeWeight(1);
  }
  // The modes are set whether or not the flag is set, so the rectangle is placed by its corner and
  // the circle by its centre, as in the click tests.
  KP5::rectMode("corner");
  KP5::ellipseMode("center");
  p->addGraphic(getShape());
  KP5::restoreStyle();
}

}  // namespace engine
