/*
 * Builds fonts in two phases: create makes the object, then init loads its bytes from a file or
 * from a resource the class names, and readFace takes family and style from the platform's font
 * engine. A process-wide registry keeps registered fonts in order, with their data keyed by family
 * name.
 */
#include "plinth/text/Font.hpp"

#include <map>

#include "plinth/platform/FontEngine.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Resource.hpp"

namespace plinth::text {

namespace {
struct Registry {
  std::vector<std::shared_ptr<Font>> fonts;
  std::map<std::string, Font::Bytes> data;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Exposes the protected init so create can call it on an object it made itself.
class PlainFont : public Font {
 public:
  using Font::init;
};
}  // namespace

const rt::ClassInfo& Font::staticClassInfo() {
  static const rt::ClassInfo info("plinth.text.Font", &rt::Object::staticClassInfo(),
                                  [](const std::vector<rt::Value>& args) -> std::shared_ptr<rt::Object> {
                                    std::string name;
                                    // A missing or non-string first argument leaves the name
                                    // empty, which loads the class's embedded resource.
                                    if (!args.empty() && args[0].isString()) name = args[0].str();
                                    return create(name);
                                  });
  return info;
}

std::shared_ptr<Font> Font::create(const std::string& fileName, std::optional<FontStyle> style,
                                   std::optional<FontType> type) {
  auto font = std::make_shared<PlainFont>();
  font->init(fileName, style, type);
  return font;
}

void Font::init(const std::string& fileName, std::optional<FontStyle> style, std::optional<FontType> type) {
  fontStyle = style;
  fontType = type;
  if (!fileName.empty()) {
    // An unreadable file is no error: the font keeps no data, and registerFont skips it.
    if (auto file = utils::ByteArray::readFile(fileName))
      readFace(std::make_shared<const std::vector<uint8_t>>(std::move(file->bytes())));
    return;
  }
  // Read from the object's own class, so a subclass naming a resource gets it; naming none leaves
  // the font without data.
  rt::Value resourceName = classInfo().getStatic("resourceName");
  if (resourceName.isNull()) return;
  const std::string& name = resourceName.str();
  auto data = rt::getResource(name);
  if (!data) rt::fail("Missing embedded resource \"" + name + "\" for class " + classInfo().name());
  readFace(std::make_shared<const std::vector<uint8_t>>(std::move(*data)));
  // Set after the resource is read, so any type passed in is replaced.
  fontType = FontType::EMBEDDED;
}

void Font::readFace(const Bytes& bytes) {
  auto face = platform::current().fonts->describe(bytes);
  if (!face) rt::fail("Could not read font data (" + std::to_string(bytes->size()) + " bytes)");
  fontName = face->family;
  // Replaces any style passed to init; both flags give BOLD_ITALIC.
  fontStyle = face->bold && face->italic ? FontStyle::BOLD_ITALIC
              : face->bold               ? FontStyle::BOLD
              : face->italic             ? FontStyle::ITALIC
                                         : FontStyle::REGULAR;
  bytes_ = bytes;
}

void Font::registerFont(const rt::ClassInfo& fontClass) {
  auto font = rt::cast<Font>(fontClass.create({}));
  if (!font || !font->bytes_) return;
  auto& fonts = registry().fonts;
  // Drops an earlier font of the same family, so registering it again moves it to the end.
  std::erase_if(fonts, [&](const std::shared_ptr<Font>& f) { return f->fontName == font->fontName; });
  fonts.push_back(font);
  registry().data[font->fontName] = font->bytes_;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool) { return registry().fonts; }

Font::Bytes Font::registeredFontData(const std::string& fontName) {
  auto it = registry().data.find(fontName);
  return it == registry().data.end() ? nullptr : it->second;
}

void Font::clearRegistry() { registry() = Registry(); }

}  // namespace plinth::text
