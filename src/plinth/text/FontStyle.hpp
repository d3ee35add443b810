/*
 * Names the four combinations of bold and italic that a font style can take.
 */
#pragma once

namespace plinth::text {

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };

}  // namespace plinth::text
