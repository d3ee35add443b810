/*
 * Draws a string with a text field into a bitmap that then serves as this image's source.
 * construct fills in option defaults, builds the format and field, sizes the bitmap and runs
 * Image::construct. Each setter updates the field or format and then calls updateTextBuffer, which
 * measures the text, grows the bitmap when needed, clears and redraws it, and refreshes the tinted
 * buffer. In plain mode the text is drawn white and colored by the image tint. In rich mode tags
 * are stripped, styles registered with addStyle are applied over their character ranges, and the
 * color is drawn into the format, leaving only alpha in the tint.
 */
#include "corvel/graphics/Text.hpp"

#include <algorithm>
#include <cmath>
#include <regex>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/text/Font.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics {

namespace {

// An opening tag, the inner text (none of ( ? : < / ) ), any closing tag.
const std::regex& tag_re() {
  static const std::regex re{"<([^>]+)>([^(?:</)]+)</[^>]+>"};
  return re;
}

int32_t codePoints(const std::string& s, size_t bytes) {
  // Turns a byte offset into a character count by skipping UTF-8 continuation bytes: in "aé" (3
  // bytes), an offset of 3 gives 2.
  int32_t n = 0;
  for (size_t i = 0; i < bytes && i < s.size(); ++i)
    n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

template <class T>
rt::Member textProperty(T Text::*storage, std::function<void(Text&, const rt::Value&)> set) {
  rt::Member m = rt::fieldMember(storage);
  m.set = [set](rt::Object& o, const rt::Value& v) { set(static_cast<Text&>(o), v); };
  return m;
}

rt::Member optionalTextProperty(std::optional<std::string> Text::*storage,
                                std::function<void(Text&, const rt::Value&)> set) {
  rt::Member m;
  m.get = [storage](rt::Object& o) {
    const auto& v = static_cast<Text&>(o).*storage;
    return v ? rt::Value(*v) : rt::Value();
  };
  m.plainGet = m.get;
  m.set = [set](rt::Object& o, const rt::Value& v) { set(static_cast<Text&>(o), v); };
  m.plainSet = [storage](rt::Object& o, const rt::Value& v) {
    static_cast<Text&>(o).*storage = v.isNull() ? std::nullopt : std::optional<std::string>(v.str());
  };
  return m;
}

}  // namespace

const rt::ClassInfo& Text::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.graphics.Text", &Image::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("resizable", rt::fieldMember(&Text::resizable));
        c.addMember("textWidth", rt::fieldMember(&Text::textWidth));
        c.addMember("textHeight", rt::fieldMember(&Text::textHeight));
        c.addMember("text",
                    rt::propertyMember<Text>([](Text& t) { return t.get_text(); },
                                             [](Text& t, const rt::Value& v) { t.set_text(v.str()); }));
        c.addMember("richText",
                    rt::propertyMember<Text>(
                        [](Text& t) { return t.get_richText(); },
                        [](Text& t, const rt::Value& v) {
                          // A null value turns rich-text mode off.
                          t.set_richText(v.isNull() ? std::nullopt : std::optional<std::string>(v.str()));
                        }));
        c.addMember("font", optionalTextProperty(&Text::font,
                                                 [](Text& t, const rt::Value& v) { t.set_font(v.str()); }));
        c.addMember("align", optionalTextProperty(&Text::align,
                                                  [](Text& t, const rt::Value& v) { t.set_align(v.str()); }));
        c.addMember("size",
                    textProperty(&Text::size, [](Text& t, const rt::Value& v) { t.set_size(v.toInt()); }));
        c.addMember("leading", textProperty(&Text::leading,
                                            [](Text& t, const rt::Value& v) { t.set_leading(v.toInt()); }));
        c.addMember("wordWrap", textProperty(&Text::wordWrap, [](Text& t, const rt::Value& v) {
                      t.set_wordWrap(v.toBool());
                    }));
        // width and height have only getters, which report the drawn size.
        rt::Member width, height;
        width.get = [](rt::Object& o) { return rt::Value(static_cast<Text&>(o)._width); };
        height.get = [](rt::Object& o) { return rt::Value(static_cast<Text&>(o)._height); };
        c.addMember("width", width);
        c.addMember("height", height);
      });
  return info;
}

Text::Text(Key key) : Image(key) {}

std::shared_ptr<Text> Text::create(std::optional<std::string> text, double x, double y, int32_t width,
                                   int32_t height, std::shared_ptr<rt::Object> options) {
  auto t = std::make_shared<Text>(Key());
  t->construct(std::move(text), x, y, width, height, std::move(options));
  return t;
}

std::string Text::fontName(const std::string& id) {
  // An id naming no font leaves the name empty: the field then uses its fallback font.
  auto f = plinth::Assets::getFont(id);
  return f ? f->fontName : std::string();
}

void Text::construct(std::optional<std::string> text, double x, double y, int32_t width, int32_t height,
                     std::shared_ptr<rt::Object> options) {
  resizable = true;
  // Missing options are written into the options object itself, so the caller's object ends up
  // holding every default.
  if (!options) options = std::make_shared<rt::Record>();
  std::string content = text.value_or("");
  const std::pair<const char*, rt::Value> defaults[] = {{"font", rt::Value(CV::defaultFont)},
                                                        {"size", rt::Value(16)},
                                                        {"align", rt::Value("left")},
                                                        {"color", rt::Value(0xFFFFFF)},
                                                        {"resizable", rt::Value(true)},
                                                        {"wordWrap", rt::Value(false)},
                                                        {"leading", rt::Value(0)}};
  for (const auto& [name, value] : defaults)
    if (!rt::hasField(*options, name)) rt::setField(*options, name, value);
  auto option = [&](const char* name) { return rt::getField(*options, name); };

  rt::Value fontId = option("font");
  // The text is drawn white here because in plain mode the color comes later from the image tint.
  _format = std::make_shared<plinth::text::TextFormat>(
      fontName(fontId.isString() ? fontId.str() : std::string()), option("size").toReal(), 0xFFFFFF);
  _format->align = option("align").isString() ? option("align").str() : std::string("left");
  _format->leading = option("leading").toReal();

  _field = std::make_shared<plinth::text::TextField>();
  _field->set_wordWrap(option("wordWrap").toBool());
  _field->set_defaultTextFormat(*_format);
  _text = content;
  _field->set_text(content);
  _field->selectable = false;
  resizable = option("resizable").toBool();
  _styles.clear();

  // A size of 0 takes the measured text plus 4 pixels, so text 50 wide gives 54.
  _width = width != 0 ? width : rt::toInt32(_field->get_textWidth() + 4);
  _height = height != 0 ? height : rt::toInt32(_field->get_textHeight() + 4);
  auto bitmap = CV::createBitmap(_width, _height, true, 0);
  // On the hardware path the bitmap, its rectangle and an atlas region over it are in place before
  // Image::construct, which is given no source.
  if (CV::renderMode == RenderMode::HARDWARE) {
    _source = bitmap;
    _sourceRect = bitmap->get_rect();
    _region = atlas::Atlas::loadImageAsRegion(atlas::AtlasData::create(bitmap));
    blit = true;
    Image::construct(std::nullopt, nullptr);
  } else {
    Image::construct(ImageType(ImageType::Type::Left(bitmap)), nullptr);
  }
  // Whatever held during Image::construct, blit ends up true only in buffer render mode.
  blit = CV::renderMode == RenderMode::BUFFER;

  updateTextBuffer();
  // Size and color go through their setters so that the format and tint match the options.
  set_size(option("size").toInt());
  set_color(option("color").toInt());
  this->x = x;
  this->y = y;
}

// Swaps in a new source bitmap and rebuilds the buffer. Without blitting, the old atlas region is
// released and a new one is made over the bitmap.
void Text::replaceSource(const std::shared_ptr<plinth::display::BitmapData>& bitmap) {
  _source = bitmap;
  _sourceRect = _source->get_rect();
  createBuffer();
  if (!blit) {
    if (_region) _region->destroy();
    _region = atlas::Atlas::loadImageAsRegion(atlas::AtlasData::create(_source));
  }
}

void Text::updateTextBuffer() {
  if (!_richText) {
    _format->color = 0xFFFFFF;
    _field->setTextFormat(*_format);
  } else {
    _format->color = _color;
    matchStyles();
  }
  // The text is measured first at the set width so that wrapping follows it. The field is then
  // narrowed to the text plus 4 pixels before the height is taken.
  _field->set_width(_width);
  textWidth = rt::toInt32(std::ceil(_field->get_textWidth() + 4));
  _field->set_width(textWidth);
  textHeight = rt::toInt32(std::ceil(_field->get_textHeight() + 4));
  _field->set_height(textHeight);
  // Only a resizable text grows to fit, and it never shrinks below its current size here.
  if (resizable) {
    _width = std::max(_width, textWidth);
    _height = std::max(_height, textHeight);
  }
  int32_t oldWidth = _source ? _source->width() : 0, oldHeight = _source ? _source->height() : 0;
  // The bitmap only grows. A 100 x 20 source asked for 120 x 20 is replaced by a 120 x 20 one,
  // while a later 80 x 20 reuses it after clearing.
  if (!_source || _width > oldWidth || _height > oldHeight)
    replaceSource(CV::createBitmap(std::max(_width, oldWidth), std::max(_height, oldHeight), true, 0));
  else
    _source->fillRect(*_sourceRect, 0);
  _field->set_width(_width);
  _field->set_height(_height);
  // Drawing happens at the image size, then Image::updateBuffer applies the tint.
  _source->draw(*_field);
  Image::updateBuffer();
}

void Text::matchStyles() {
  // The field shows the text with every matched tag stripped, in the base format. The loop then
  // removes tags one at a time and styles each inner range.
  _text = _richText.value_or("");
  _field->set_text(std::regex_replace(_text, tag_re(), "$2"));
  _field->setTextFormat(*_format);
  std::smatch m;
  while (std::regex_search(_text, m, tag_re())) {
    // Inner text cannot hold '<', so nested tags resolve innermost first.
    std::string tag = m[1].str(), inner = m[2].str();
    size_t p = static_cast<size_t>(m.position(0)), n = static_cast<size_t>(m.length(0));
    std::string next = _text.substr(0, p) + inner + _text.substr(p + n);
    if (auto it = _styles.find(tag); it != _styles.end()) {
      // Positions are counted in the string with this tag and all earlier ones removed, so they
      // match the displayed text: "a<b>xy</b>" styles characters 1 to 3 of "axy". A tag with no
      // registered style is stripped without styling.
      int32_t begin = codePoints(next, p);
      _field->setTextFormat(*it->second, begin, begin + codePoints(inner, inner.size()));
    }
    _text = std::move(next);
  }
}

void Text::addStyle(const std::string& tagName, const StyleType& params) {
  // A tag name given twice keeps the last style, and only rich mode redraws.
  _styles[tagName] = params.format();
  if (_richText) updateTextBuffer();
}

std::string Text::set_text(const std::string& value) {
  // Plain text equal to the shown text needs no redraw.
  if (value == _text && !_richText) return value;
  _text = value;
  _field->set_text(value);
  // In rich mode the refresh goes through updateColorTransform, which redraws the text only when
  // the format color differs from _color.
  if (_richText)
    updateColorTransform();
  else
    updateTextBuffer();
  return value;
}

std::optional<std::string> Text::set_richText(const std::optional<std::string>& value) {
  if (value == _richText) return value;
  bool wasPlain = !_richText;
  _richText = value;
  // An empty rich string also empties the field.
  if (value && value->empty()) {
    _text = "";
    _field->set_text("");
  }
  // Entering rich mode resets the format to white and the tint channels to 1. updateColorTransform
  // then sees the white format differ from, say, a red _color and redraws, which writes red into
  // the format.
  if (wasPlain && value) {
    _format->color = 0xFFFFFF;
    _red = _green = _blue = 1;
    updateColorTransform();
  } else {
    updateTextBuffer();
  }
  return value;
}

void Text::updateColorTransform() {
  if (!_richText) {
    Image::updateColorTransform();
    return;
  }
  // In rich mode the tint carries only alpha. Full opacity drops it; any other value gets an
  // alpha-only transform.
  if (_alpha == 1) {
    _tint = nullptr;
  } else {
    if (!_colorTransform) _colorTransform = std::make_shared<plinth::geom::ColorTransform>();
    _colorTransform->redMultiplier = _colorTransform->greenMultiplier = _colorTransform->blueMultiplier = 1;
    _colorTransform->redOffset = _colorTransform->greenOffset = _colorTransform->blueOffset = 0;
    _colorTransform->alphaMultiplier = _alpha;
    _tint = _colorTransform;
  }
  // A matching format color only needs the buffer refreshed; a changed one needs the text redrawn.
  if (_format->color == _color)
    Image::updateBuffer();
  else
    updateTextBuffer();
}

void Text::destroy() {
  // Only the atlas region is released.
  if (_region) _region->destroy();
}

rt::Value Text::getTextProperty(const std::string& name) {
  // Lookup order is this object, then the text field, then the format; the first non-null value
  // wins.
  rt::Value v = rt::getField(*this, name);
  if (v.isNull() && _field) v = rt::getField(*_field, name);
  if (v.isNull() && _format) v = rt::getField(*_format, name);
  return v;
}

bool Text::setTextProperty(const std::string& name, const rt::Value& value) {
  try {
    // This object's own members are tried first, so their setters handle the redraw.
    rt::setField(*this, name, value);
    return true;
  } catch (const rt::Error&) {
  }
  bool written = false;
  if (_field) {
    try {
      rt::setField(*_field, name, value);
      written = true;
    } catch (const rt::Error&) {
    }
  }
  if (!written && _format) {
    try {
      rt::setField(*_format, name, value);
      written = true;
    } catch (const rt::Error&) {
    }
  }
  // The result is false only when both field and format exist and neither took the value;
  // otherwise the text is redrawn and true is returned.
  if (!written && _field && _format) return false;
  updateTextBuffer();
  return true;
}

std::string Text::set_font(const std::string& value) {
  // The check compares against the stored resolved name, not the id.
  if (font && value == *font) return value;
  std::string name = fontName(value);
  font = name;
  _format->font = name;
  updateTextBuffer();
  return name;
}

int32_t Text::set_size(int32_t value) {
  // Like the setters below, an unchanged value returns early; a new one is copied into the format
  // and the text is redrawn.
  if (value == size) return value;
  size = value;
  _format->size = value;
  updateTextBuffer();
  return value;
}

std::string Text::set_align(const std::string& value) {
  if (align && value == *align) return value;
  align = value;
  _format->align = value;
  updateTextBuffer();
  return value;
}

int32_t Text::set_leading(int32_t value) {
  if (value == leading) return value;
  leading = value;
  _format->leading = value;
  updateTextBuffer();
  return value;
}

bool Text::set_wordWrap(bool value) {
  if (value == wordWrap) return value;
  wordWrap = value;
  // Wrapping is set on the field, not on the format.
  _field->set_wordWrap(value);
  updateTextBuffer();
  return value;
}

}  // namespace corvel::graphics
