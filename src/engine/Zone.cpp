#include "engine/Zone.hpp"

#include <algorithm>
#include <cctype>

#include "engine/KEntity.hpp"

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

Zone& Zone::redim(double l, double h) {
  L = l;
  H = h;
  return *this;
}

rt::Fn<void()>& Zone::callbackFor(const std::string& event) {
  std::string name = event;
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
    onRelease = onPress = onRollOver = onRollOut = nullptr;
    return;
  }
  callbackFor(event) = nullptr;
}

void Zone::drawShape(bool) {}

}  // namespace engine
