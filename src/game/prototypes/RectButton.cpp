/*
 * A tinted rectangle button with a typed label. The rectangle is drawn at width L. getIn(),
 * getOut() and hovering animate L_ through the registered field, and update() turns L_ into the
 * rectangle's horizontal scale. A three-state label guard keeps a delayed type-in, a leave and a
 * text change from overwriting one another.
 */
#include "game/prototypes/RectButton.hpp"

#include <algorithm>
#include <cctype>

#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "engine/Zone.hpp"
#include "game/Main.hpp"
#include "game/prototypes/Terminal.hpp"

namespace prototypes {

const rt::ClassInfo& RectButton::staticClassInfo() {
  static const rt::ClassInfo info("prototypes.RectButton", &ColoredEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    // L_ must be registered by name: the multi-variable tween
                                    // writes it through the record that widthTarget builds.
                                    c.addMember("L_", rt::fieldMember(&RectButton::L_));
                                    c.addMember("L", rt::fieldMember(&RectButton::L));
                                    c.addMember("H", rt::fieldMember(&RectButton::H));
                                    c.addMember("spaceTweening", rt::fieldMember(&RectButton::spaceTweening));
                                  });
  return info;
}

namespace {

// Builds a record with a single field, L_, holding the target width.
rt::Value widthTarget(double to) {
  auto values = std::make_shared<rt::Record>();
  rt::setField(*values, "L_", rt::Value(to));
  return rt::Value(values);
}

}  // namespace

RectButton::RectButton(managers::Playground* root, const std::string& texte,
                       const std::optional<std::string>& colorStatic)
    : ColoredEntity(), colorStatic(colorStatic.value_or("playerColor")), root(root) {
  color = RectButton::getStaticColor();
  this->texte = texte;
  terminal = std::make_shared<Terminal>(0, 0, 16, 0xFFFFFF);
  terminal->terminal->set_text(texte);
  terminal->terminal->smooth = false;
  terminal->upperCase();
  attach(terminal, 4, 18);
  // The width is the label width plus 55, so a label 100 wide gives L = 155.
  L = terminal->terminal->textWidth + 55;
  auto* self = this;
  spaceTween = std::make_shared<corvel::tweens::misc::MultiVarTween>(
      [self](plinth::events::Event&) { self->spaceTweenEnd(); });
  addTween(spaceTween);
  RectButton::draw();
}

int32_t RectButton::getStaticColor() { return Main::colorByName(colorStatic); }

void RectButton::draw() {
  // Drawn between two resets of the drawing state, so the rectangle starts from defaults and
  // leaves defaults behind.
  Main::defaultStyle();
  engine::KP5::rectMode("corner");
  engine::KP5::fill(0xFFFFFF);
  rect = engine::KP5::rect(0, 0, L, H);
  rect->set_color(color);
  rect->smooth = false;
  addGraphic(rect);
  Main::defaultStyle();
}

void RectButton::colorise() {
  nextColor = getStaticColor();
  ColoredEntity::colorise();
  terminal->terminal->set_color(Main::bkgColor);
}

void RectButton::resize() {
  // With a density of 2, the label sits 8 right and 32 down from the button, and the click zone
  // becomes 2L by 2H.
  double d = Main::density;
  rect->set_scale(d);
  terminal->terminal->set_scale(d);
  terminal->moveTo(get_x() + 4 * d, get_y() + 16 * d);
  if (!zones.empty()) zones.front()->redim(L * d, H * d);
}

void RectButton::getIn() {
  terminal->stopAll();
  terminal->clearLine();
  // Waiting lets the delayed type-in detect that updateText() or getOut() came first, and then
  // skip.
  label_ = Label::Waiting;
  // A weak reference, so a button gone before the half-second delay is not typed into.
  std::weak_ptr<RectButton> self = std::static_pointer_cast<RectButton>(shared_from_this());
  engine::KTimer::delay(
      [self] {
        auto button = self.lock();
        if (!button || button->label_ != Label::Waiting) return;
        button->label_ = Label::Shown;
        button->terminal->setSpeed(4);
        button->terminal->typeText(button->texte, 0);
      },
      0.5);
  // The width restarts from 0 and grows to L over 0.8 s, so the bar draws in from the left.
  L_ = 0;
  spaceTween->tween(shared_from_this(), widthTarget(L), 0.8, &corvel::utils::Ease::quartInOut);
  spaceTweening = true;
}

void RectButton::getOut(rt::Fn<void()> done) {
  label_ = Label::Leaving;
  terminal->setSpeed(2);
  terminal->untypeAll();
  spaceTween->tween(shared_from_this(), widthTarget(0), 0.6, &corvel::utils::Ease::quartInOut);
  spaceTweening = true;
  // The callback runs on the timer after 0.6 s, the same length as the shrink.
  engine::KTimer::delay(std::move(done), 0.6);
}

void RectButton::update() {
  ColoredEntity::update();
  // Scale is L_ over L: with L = 155 and L_ = 77.5 the bar is at half width. A zero L is skipped
  // to avoid dividing by it.
  if (spaceTweening && L != 0) rect->scaleX = L_ / L;
}

void RectButton::spaceTweenEnd() { spaceTweening = false; }

std::shared_ptr<engine::Zone> RectButton::cliquable(std::optional<bool> hover) {
  // The zone is created only once, at the button's unscaled L by H.
  if (zones.empty()) createZone(0, 0, L, H);
  // Hover growth is wired unless false is passed; the result is the first zone, or null if none
  // exists.
  if (hover.value_or(true)) scaleHover();
  return zones.empty() ? nullptr : zones.front();
}

void RectButton::scaleHover() {
  if (zones.empty()) cliquable();
  auto* self = this;
  auto zone = zones.front();
  zone->on("rollOver", [self] {
    // Hover widens the bar by 24, so L = 155 grows to a scale of 179/155, about 1.15, over 0.3 s.
    self->spaceTween->tween(self->shared_from_this(), widthTarget(self->L + 24), 0.3,
                            &corvel::utils::Ease::quartOut);
    self->spaceTweening = true;
  });
  zone->on("rollOut", [self] {
    self->spaceTween->tween(self->shared_from_this(), widthTarget(self->L), 0.3,
                            &corvel::utils::Ease::quartOut);
    self->spaceTweening = true;
  });
}

void RectButton::updateText(const std::string& text) {
  // The text is stored even while leaving, so the next getIn() types the new label.
  texte = text;
  if (label_ == Label::Leaving) return;
  label_ = Label::Shown;  // a label waiting for getIn's delay is not typed any more
  std::string shown = text;
  // Only ASCII a to z are raised; other characters pass through unchanged.
  if (terminal->isUpper) {
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; });
  }
  // A typing still under way would go on inserting the old label into the new one.
  terminal->stopAll();
  terminal->terminal->set_text(shown);
}

}  // namespace prototypes
