/*
 * Drives one platform between placements. Each spawn method deactivates the collider, picks
 * targets and calls startMove, which tweens x_, y_, rot, alpha, L_ and H_ by name. update copies
 * the in-between values onto the entity and its image each frame. respawnEnd then commits them,
 * rebuilds the collider at L × H and turns it on only when the platform is visible. The image is a
 * 600 × 300 white rectangle scaled to L × H, baked once and shared through SharedRect; colour
 * fades run on colorTween, and blinking runs on a looping timer in clignLooper.
 */
#include "game/entities/Platform.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/ImageType.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KImage.hpp"
#include "engine/KLib.hpp"
#include "engine/KP5.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/SatPolygon.hpp"
#include "game/Main.hpp"
#include "game/entities/EntityImage.hpp"
#include "game/managers/Playground.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace entities {

namespace {

int32_t W() { return corvel::CV::width; }
int32_t Hs() { return corvel::CV::height; }
double randFloat(double a, double b) { return engine::KLib::randFloat(a, b); }
double randInt(double a, double b) { return engine::KLib::randInt(a, b); }
double randN(double n) { return corvel::CV::rand(rt::toInt32(n)); }

// The picture the platforms draw: every platform bakes the same white
// rectangle, so the first bake is shared by all the others. They then draw
// from one bitmap (one texture, and one tile batch per run of platforms)
// instead of one each. Held weakly: it goes with the last image showing it.
struct SharedRect {
  // The cache key: a bake is reused only when width, height and render mode all match.
  double w = 0;
  double h = 0;
  std::optional<corvel::RenderMode> mode;
  std::weak_ptr<corvel::graphics::atlas::AtlasRegion> region;
  std::weak_ptr<plinth::display::BitmapData> bitmap;
};

SharedRect& sharedRect() {
  static SharedRect shared;
  return shared;
}

// A white w × h rectangle image placed as the drawing API places it at (0, 0)
// with the current drawing state, which the caller has set to the platforms'
// own: no outline, white fill, centred.
std::shared_ptr<engine::KImage> platformRect(double w, double h) {
  SharedRect& shared = sharedRect();
  // Shapes gathered in complex mode would be baked with the rectangle.
  const bool shareable = !engine::KP5::complexMode_;
  // mode starts empty and never equals the current mode, so the first call always bakes.
  if (shareable && shared.w == w && shared.h == h && shared.mode == corvel::CV::renderMode) {
    std::optional<corvel::ImageType> source;
    // The region is preferred; if neither it nor the bitmap is still held by some image, control
    // falls through to a fresh bake.
    if (auto region = shared.region.lock())
      source.emplace(region);
    else if (auto bitmap = shared.bitmap.lock())
      source.emplace(corvel::ImageType::Type::Left(bitmap));
    if (source) {
      auto image = engine::KImage::create(*source);
      if (engine::KP5::rectMode_ == "center") image->centerOrigin();
      return image;
    }
  }
  auto image = engine::KP5::rect(0, 0, w, h);
  if (shareable) shared = SharedRect{w, h, corvel::CV::renderMode, image->_region, image->_source};
  return image;
}

}  // namespace

const rt::ClassInfo& Platform::staticClassInfo() {
  static const rt::ClassInfo info("entities.Platform", &engine::KEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("L", rt::fieldMember(&Platform::L));
                                    c.addMember("H", rt::fieldMember(&Platform::H));
                                    c.addMember("rot", rt::fieldMember(&Platform::rot));
                                    c.addMember("alpha", rt::fieldMember(&Platform::alpha));
                                    c.addMember("x_", rt::fieldMember(&Platform::x_));
                                    c.addMember("y_", rt::fieldMember(&Platform::y_));
                                    c.addMember("L_", rt::fieldMember(&Platform::L_));
                                    c.addMember("H_", rt::fieldMember(&Platform::H_));
                                    // Empties the shared cache when the class statics are reset.
                                    c.initStatics = [] { sharedRect() = SharedRect{}; };
                                  });
  return info;
}

Platform::Platform(managers::Playground* root) : engine::KEntity(0, 0), root(root) {
  set_layer(9);
  // Starts at a random x across the view and below its bottom edge, with y between one and two
  // view heights; alpha stays 0 until the first move.
  x_ = randN(W());
  y_ = Hs() + randN(Hs());
  myTween =
      std::make_shared<corvel::tweens::misc::MultiVarTween>([this](plinth::events::Event&) { respawnEnd(); });
  addTween(myTween, true);
  color = Main::platformColor;
  colorTween = std::make_shared<corvel::tweens::misc::ColorTween>(
      [this](plinth::events::Event&) { coloriseEnd(); }, corvel::TweenType::Persist);
  addTween(colorTween, true);
  set_type("solide");
  drawRect(600, 300);
  // Commits those starting values: the collider is built at 100 × 100 and left off because alpha
  // is 0.
  respawnEnd();
}

void Platform::drawRect(double w, double h) {
  if (get_graphic()) imageOf(*this).clear();
  Main::defaultStyle();
  engine::KP5::fill(0xFFFFFF);
  auto image = platformRect(w, h);
  image->set_alpha(alpha);
  image->set_color(color);
  image->smooth = false;
  set_graphic(image);
}

void Platform::colorise(std::optional<int32_t> c) {
  color_ = Main::randColorIf(c.value_or(-1));
  // Tweens from the present colour to color_; while changingColor is set, update copies the
  // tween's colour onto the image each frame.
  colorTween->tween(Main::colorDuration, color, color_);
  changingColor = true;
}

void Platform::coloriseEnd() {
  changingColor = false;
  // The tweens are started empty in the constructor, before the platform has an image.
  if (get_graphic()) imageOf(*this).set_color(color_);
  color = color_;
}

// Returns this so it can follow creation in one expression; respawnEnd does not send a static
// platform on while the main menu is shown.
Platform* Platform::setStatic() {
  staticPlatform = true;
  return this;
}

void Platform::freeSpawn(std::optional<double> duration, std::optional<double> x, std::optional<double> y,
                         std::optional<double> l, std::optional<double> h, std::optional<double> r,
                         std::optional<double> a) {
  const double s = Main::scale;
  rt::callMethod(*collider, "desactive");
  // Each draw happens only for a value the caller did not give, in this order.
  const double d = duration ? *duration : randFloat(Main::minTransition, Main::maxTransition);
  const double tx = x ? *x : randN(W());
  // Default y lies between the view height divided by 2.1 and the full height, for example about
  // 300 to 630 for a 630-pixel view.
  const double ty = y ? *y : randInt(rt::toInt32(Hs() / 2.1), Hs());
  const double tl = l ? *l : randInt(Main::minDim, Main::maxDim) * s;
  const double th = h ? *h : randInt(Main::minDim, 300) * s;
  const double tr = r ? *r : randN(360);
  const double ta = a ? *a : 1.0;
  startMove(tx, ty, tl, th, tr, ta, d);
}

// Places a first platform for a run: half the usual transition, y in an upper band (about 300 to
// 420 for a 630-pixel view), width 300 to maxDim, tilt from -25 to 25, and x 0 unless given.
void Platform::spawnFirst(std::optional<double> x) {
  const double s = Main::scale;
  const double d = randFloat(Main::minTransition, Main::maxTransition) * 0.5;
  const double ty = randInt(rt::toInt32(Hs() / 2.1), 2.0 * Hs() / 3);
  const double tl = randInt(300, Main::maxDim);
  const double tr = randInt(-25, 25);
  (void)s;
  freeSpawn(d, x.value_or(0), ty, tl, std::nullopt, tr, 1.0);
}

void Platform::respawnAccueil(std::optional<double> a) {
  const double s = Main::scale;
  staticPlatform = false;
  rt::callMethod(*collider, "desactive");
  // The target lies in the middle half of the view, for example x 200 to 600 for an 800-wide view;
  // the move takes four times the usual transition.
  const double tx = 0.25 * W() + randN(rt::toInt32(0.5 * W()));
  const double ty = 0.25 * Hs() + randN(rt::toInt32(0.5 * Hs()));
  const double tr = randN(360);
  const double tl = randInt(Main::minDim, Main::maxDim) * s;
  const double th = randInt(Main::minDim, 300) * s;
  const double d = randFloat(Main::minTransition, Main::maxTransition) * 4;
  startMove(tx, ty, tl, th, tr, a.value_or(1.0), d);
}

void Platform::respawn(std::optional<double> px_, std::optional<double> py_, std::optional<double> a) {
  const double s = Main::scale;
  const double px = px_.value_or(-600);
  const double py = py_.value_or(-600);
  staticPlatform = false;
  rt::callMethod(*collider, "desactive");
  const double camX = corvel::CV::camera->x;
  const double d = randFloat(Main::minTransition, Main::maxTransition);
  double tx = camX + randN(rt::toInt32(Main::platformsWider * s + Main::platformsDiffusion * 1200 * s));
  double ty = randInt(rt::toInt32(Hs() / 2.1), Hs());
  const double tl = randInt(Main::minDim, Main::maxDim) * s;
  const double th = randInt(Main::minDim, 300) * s;
  const double tr = randN(360);
  if (managers::Playground::playerDiag) {
    // Centres closer than half the runner's diagonal plus half the platform's could overlap; for
    // example, diagonals 100 and 500 give 300. The draw is repeated at most kMaxRespawnRetries
    // times, and the last one is used.
    const double clearance = *managers::Playground::playerDiag / 2 + std::sqrt(tl * tl + th * th) / 2;
    for (int tries = 0; tries < kMaxRespawnRetries && std::hypot(tx - px, ty - py) <= clearance; ++tries) {
      tx = camX + randN(Main::platformsDiffusion * rt::toInt32(1200 * s));
      ty = randInt(rt::toInt32(Hs() / 2.1), Hs());
    }
  }
  startMove(tx, ty, tl, th, tr, a.value_or(1.0), d);
}

void Platform::startMove(double tx, double ty, double tl, double th, double tr, double ta, double d) {
  auto values = std::make_shared<rt::Record>();
  values->fields["x_"] = tx;
  values->fields["y_"] = ty;
  values->fields["rot"] = tr;
  values->fields["alpha"] = ta;
  values->fields["L_"] = tl;
  values->fields["H_"] = th;
  // Eased with quartInOut over d seconds; respawnEnd runs when the move completes.
  myTween->tween(selfValue().object(), rt::Value(values), d, &corvel::utils::Ease::quartInOut);
  spawning = true;
}

void Platform::respawnEnd() {
  spawning = false;
  // The move tween is started empty in the constructor, before the platform is
  // drawn; the constructor's own call after drawRect does the work.
  if (!get_graphic()) return;
  // Places are committed only here, so a platform is never solid during a move.
  moveTo(x_, y_);
  L = L_;
  H = H_;
  setCollider(engine::KSatCollider::rect(L, H));
  rt::callMethod(*collider, alpha == 0 ? "desactive" : "reactive");
  auto& image = imageOf(*this);
  // The bake is 600 × 300, so L = 450 gives scaleX 0.75.
  image.scaleX = L / 600;
  image.scaleY = H / 300;
  image.set_alpha(alpha);
  image.set_color(color);
  image.smooth = false;
  rotate(rot);
  // On the main menu, a non-static platform starts another drift as soon as one ends, keeping the
  // same alpha.
  if (root && root->layout == "accueil" && !staticPlatform) respawnAccueil(alpha);
}

void Platform::update() {
  engine::KEntity::update();
  // Only the look follows the tween; the collider keeps its last size and stays off until
  // respawnEnd.
  if (spawning) {
    rotate(rot);
    moveTo(x_, y_);
    auto& image = imageOf(*this);
    image.scaleX = L_ / 600;
    image.scaleY = H_ / 300;
    image.set_alpha(alpha);
  }
  if (changingColor) imageOf(*this).set_color(colorTween->color);
}

void Platform::almostDead() {
  engine::KTimer::clear(clignLooper);
  clignLooper = engine::KTimer::loop(
      [this] {
        auto& image = imageOf(*this);
        // Toggles every 0.5 s between half and full alpha; the old looper is cleared first so
        // repeated calls do not stack timers.
        image.set_alpha(image.get_alpha() > 0.5 ? 0.5 : 1.0);
      },
      0.5);
}

void Platform::notDead() {
  engine::KTimer::clear(clignLooper);
  clignLooper = nullptr;
  imageOf(*this).set_alpha(1.0);
}

void Platform::isDead() {
  engine::KTimer::clear(clignLooper);
  clignLooper = nullptr;
  // A dead platform stays fully visible, but the runner no longer collides with it.
  imageOf(*this).set_alpha(1.0);
  rt::callMethod(*collider, "desactive");
}

}  // namespace entities
