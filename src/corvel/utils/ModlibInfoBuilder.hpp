#pragma once
// A class with no members, kept so the package layout stays complete.
#include "rt/Object.hpp"

namespace corvel::utils {

class ModlibInfoBuilder : public rt::Object {
  RT_CLASS
};

}  // namespace corvel::utils
