#pragma once
// The engine's own description as a reusable package. Nothing reads it at run
// time; the list and record fields are filled by the class's static initialiser.
#include <memory>
#include <string>
#include <vector>

#include "rt/Object.hpp"

namespace corvel::utils {

class ModlibInfo {
 public:
  ModlibInfo() = delete;

  static const rt::ClassInfo& staticClassInfo();
  static void initStatics();

  static constexpr const char* name = "Corvel";
  static constexpr const char* license = "MIT";
  static inline std::vector<std::string> tags;
  static constexpr const char* description =
      "Corvel is a 2D game engine for the Plinth platform kit, derived from an earlier open 2D game engine.";
  static inline std::vector<std::string> contributors;
  static constexpr const char* releasenote = "See CHANGELOG";
  // Kept equal to CV::VERSION.
  static constexpr const char* version = "2.5.3";
  static constexpr const char* url = "https://corvel.example.org/";
  // Package name to version (the empty text: any).
  static inline std::shared_ptr<rt::Record> install;
  static inline std::shared_ptr<rt::Record> dependencies;
};

}  // namespace corvel::utils
