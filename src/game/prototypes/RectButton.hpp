#pragma once
// The main menu's button: a flat rectangle tinted with the colour field of
// Main named by colorStatic, with an upper-case terminal label attached. It
// grows in while its label is typed and shrinks away while it is untyped.
#include <memory>
#include <optional>
#include <string>

#include "game/prototypes/ColoredEntity.hpp"
#include "rt/Fn.hpp"

namespace corvel::tweens::misc {
class MultiVarTween;
}
namespace engine {
class KImage;
class Zone;
}  // namespace engine
namespace managers {
class Playground;
}

namespace prototypes {

class Terminal;

class RectButton : public ColoredEntity {
  RT_CLASS
 public:
  // colorStatic: a colour field of Main by name; "playerColor" when none.
  RectButton(managers::Playground* root, const std::string& texte,
             const std::optional<std::string>& colorStatic = std::nullopt);

  // Unscaled size of the rectangle; L is the label's width at construction + 55.
  double L = 0;
  double H = 44.0;
  std::shared_ptr<engine::KImage> rect;
  std::shared_ptr<Terminal> terminal;
  std::string texte;
  std::string colorStatic;
  managers::Playground* root;
  std::shared_ptr<corvel::tweens::misc::MultiVarTween> spaceTween;
  bool spaceTweening = false;
  // The animated width, written by name ("L_") by spaceTween.
  double L_ = 0;

  // The Main field named colorStatic; 0 when Main has no such field.
  virtual int32_t getStaticColor();
  virtual void draw();
  // Follows Main.density.
  virtual void resize();
  virtual void getIn();
  // done runs 0.6 s later through the timer list.
  virtual void getOut(rt::Fn<void()> done);
  virtual void spaceTweenEnd();
  // The button's first click zone, created L × H when there is none.
  virtual std::shared_ptr<engine::Zone> cliquable(std::optional<bool> hover = std::nullopt);
  virtual void scaleHover();
  // Makes text the label (texte, so a later getIn types it; L stays), shown
  // whole at once (upper-cased like the label), also when the label was
  // waiting to be typed or being typed; a label being erased goes on.
  virtual void updateText(const std::string& text);

  void colorise() override;
  void update() override;

 private:
  // Where the label is: on show (or being typed), waiting for getIn's delay, or erased by getOut.
  enum class Label { Shown, Waiting, Leaving };
  Label label_ = Label::Shown;
};

}  // namespace prototypes
