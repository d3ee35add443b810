#pragma once
// A text graphic with the framework's defaults (size 20, white, left aligned,
// the engine's default font as it is when the text is made) and setters that
// return the text so that calls chain.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvel/graphics/Text.hpp"

namespace engine {

class KText : public corvel::graphics::Text {
  RT_CLASS
 protected:
  void construct(const std::string& text, double x, double y, int32_t size, int32_t color,
                 const std::optional<std::string>& font);

 public:
  explicit KText(Key key) : Text(key) {}
  // A font that is none or empty means corvel::CV::defaultFont.
  static std::shared_ptr<KText> create(const std::string& text, double x = 0, double y = 0, int32_t size = 20,
                                       int32_t color = 0xFFFFFF, const std::optional<std::string>& font = {});

  // Degrees, as the image angle.
  virtual KText& rotate(double a);
  virtual KText& rotateBy(double a);
  virtual KText& lineSpacing(int32_t n);
  virtual KText& center();
  virtual KText& left();
  virtual KText& right();
  // Relative to the owning entity.
  virtual KText& moveTo(double x, double y);
  virtual KText& moveBy(double dx, double dy);
};

}  // namespace engine
