#pragma once
// Registers one of the repository's fonts for text tests, read from its file.
#include <filesystem>
#include <string>

#include "plinth/text/Font.hpp"
#include "rt/Object.hpp"

namespace testing_support {

// Registers assets/font/<file> and returns the font's name.
inline std::string registerRepoFont(const std::string& file = "04B_03__.ttf") {
  static std::string path;
  path = (std::filesystem::path(__FILE__).parent_path() / "../../assets/font" / file).string();
  static const rt::ClassInfo fontClass(
      "test.RepoFont", &plinth::text::Font::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return plinth::text::Font::create(path); });
  plinth::text::Font::registerFont(fontClass);
  auto fonts = plinth::text::Font::enumerateFonts();
  return fonts.empty() ? std::string() : fonts.back()->fontName;
}

}  // namespace testing_support
