#pragma once
// A TrueType font: its family name and style, read from the font data, and the
// registry of fonts that text can be drawn with, by name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plinth/text/FontStyle.hpp"
#include "plinth/text/FontType.hpp"
#include "rt/Object.hpp"

namespace plinth::text {

class Font : public rt::Object {
  RT_CLASS
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // A font read from a file; with an empty file name, from the embedded
  // resource named by the class's static "resourceName" (see init).
  static std::shared_ptr<Font> create(const std::string& fileName = "",
                                      std::optional<FontStyle> style = std::nullopt,
                                      std::optional<FontType> type = std::nullopt);

  std::string fontName;
  std::optional<FontStyle> fontStyle;
  std::optional<FontType> fontType;

  // The font data, kept for as long as a text renderer may read it.
  const Bytes& bytes() const { return bytes_; }

  // Constructs `fontClass` with an empty file name and registers its data
  // under the new font's name; a later registration of a name replaces it.
  static void registerFont(const rt::ClassInfo& fontClass);
  // The registered fonts, in registration order.
  static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
  // The data registered under a font name, or none.
  static Bytes registeredFontData(const std::string& fontName);
  // Tests only: forget every registration.
  static void clearRegistry();

 protected:
  Font() = default;
  // The second construction phase, run once the object has its final class:
  // a file name reads that file; the empty name reads the resource named by
  // the class's static "resourceName" and makes the font embedded.
  void init(const std::string& fileName, std::optional<FontStyle> style, std::optional<FontType> type);

 private:
  void readFace(const Bytes& bytes);

  Bytes bytes_;
};

}  // namespace plinth::text
