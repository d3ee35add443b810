#include "corvel/utils/Draw.hpp"

namespace corvel::utils {

void Draw::init() {}

void Draw::resetTarget() {}

}  // namespace corvel::utils
