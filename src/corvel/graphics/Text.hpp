#pragma once
// An image whose pixels are text laid out by a platform text field and drawn
// into the image's own bitmap; every change of text or format redraws it.
// The bitmap only grows. A rich-text mode marks parts of the text with tags
// naming registered styles.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/StyleType.hpp"
#include "plinth/text/TextField.hpp"
#include "plinth/text/TextFormat.hpp"
#include "rt/Value.hpp"

namespace corvel::graphics {

class Text : public Image {
  RT_CLASS
 protected:
  void construct(std::optional<std::string> text, double x, double y, int32_t width, int32_t height,
                 std::shared_ptr<rt::Object> options);

 public:
  explicit Text(Key key);
  // A width or height of 0 fits the text. Options is an object with named
  // members ("font", "size", "align", "color", "resizable", "wordWrap",
  // "leading"); the missing ones are added to it with their defaults.
  static std::shared_ptr<Text> create(std::optional<std::string> text = std::nullopt, double x = 0,
                                      double y = 0, int32_t width = 0, int32_t height = 0,
                                      std::shared_ptr<rt::Object> options = nullptr);

  bool resizable = true;
  int32_t textWidth = 0;
  int32_t textHeight = 0;
  std::optional<std::string> font;
  int32_t size = 0;
  std::optional<std::string> align;
  int32_t leading = 0;
  bool wordWrap = false;
  int32_t _width = 0;
  int32_t _height = 0;
  std::string _text;
  std::optional<std::string> _richText;
  std::shared_ptr<plinth::text::TextField> _field;
  std::shared_ptr<plinth::text::TextFormat> _format;
  std::map<std::string, std::shared_ptr<plinth::text::TextFormat>> _styles;

  void destroy() override;
  void updateColorTransform() override;
  int32_t get_width() const override { return _width; }
  int32_t get_height() const override { return _height; }

  virtual void addStyle(const std::string& tagName, const StyleType& params);
  virtual void matchStyles();
  virtual void updateTextBuffer();
  virtual std::string get_text() const { return _text; }
  virtual std::string set_text(const std::string& value);
  virtual std::string get_richText() const { return _richText ? *_richText : _text; }
  virtual std::optional<std::string> set_richText(const std::optional<std::string>& value);
  virtual rt::Value getTextProperty(const std::string& name);
  virtual bool setTextProperty(const std::string& name, const rt::Value& value);
  // Takes an asset id; stores and returns the font's name.
  virtual std::string set_font(const std::string& value);
  virtual int32_t set_size(int32_t value);
  virtual std::string set_align(const std::string& value);
  virtual int32_t set_leading(int32_t value);
  virtual bool set_wordWrap(bool value);

 private:
  static std::string fontName(const std::string& id);
  void replaceSource(const std::shared_ptr<plinth::display::BitmapData>& bitmap);
};

}  // namespace corvel::graphics
