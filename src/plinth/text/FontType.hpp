/*
 * Names three kinds of font: device, embedded and embedded CFF.
 */
#pragma once

namespace plinth::text {

enum class FontType { DEVICE, EMBEDDED, EMBEDDED_CFF };

}  // namespace plinth::text
