/*
 * Turns key codes into display names and exposes the key constants to the runtime by name. One
 * table gives the display names of special keys; the class info derives constant names from it,
 * and nameOfKey consults it after the letter, function and numpad ranges.
 */
#include "corvel/utils/Key.hpp"

namespace corvel::utils {

namespace {
// The prefix followed by the number. Appended rather than `prefix + to_string(n)`:
// at -O3, GCC 12 takes the insert at the front of the number for a copy of
// unbounded size and warns (-Wstringop-overflow).
std::string numbered(const char* prefix, int32_t n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

// Display names for keys outside the letter, digit, function and numpad runs; nullptr for every
// other code, which callers read as unnamed.
const char* namedKey(int32_t code) {
  switch (code) {
    case 8:
      return "BACKSPACE";
    case 9:
      return "TAB";
    case 13:
      return "ENTER";
    case 16:
      return "SHIFT";
    case 17:
      return "CONTROL";
    case 20:
      return "CAPS LOCK";
    case 27:
      return "ESCAPE";
    case 32:
      return "SPACE";
    case 33:
      return "PAGE UP";
    case 34:
      return "PAGE DOWN";
    case 35:
      return "END";
    case 36:
      return "HOME";
    case 37:
      return "LEFT";
    case 38:
      return "UP";
    case 39:
      return "RIGHT";
    case 40:
      return "DOWN";
    case 45:
      return "INSERT";
    case 46:
      return "DELETE";
    case 106:
      return "NUMPAD MULTIPLY";
    case 107:
      return "NUMPAD ADD";
    case 108:
      return "NUMPAD ENTER";
    case 109:
      return "NUMPAD SUBTRACT";
    case 110:
      return "NUMPAD DECIMAL";
    case 111:
      return "NUMPAD DIVIDE";
    case 192:
      return "~";
    case 219:
      return "{";
    case 221:
      return "}";
    default:
      return nullptr;
  }
}
}  // namespace

const rt::ClassInfo& Key::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Key", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        auto constant = [&c](const std::string& name, int32_t code) {
          c.addStatic(name, [code] { return rt::Value(code); });
        };
        constant("ANY", ANY);
        // The display names with blanks as underscores are the constant names,
        // but for the three keys whose display name is their character.
        for (int32_t code = 0; code < 256; ++code)
          if (const char* name = namedKey(code); name && code != 192 && code != 219 && code != 221) {
            // Spaces become underscores, so "PAGE UP" registers as PAGE_UP and "NUMPAD MULTIPLY"
            // as NUMPAD_MULTIPLY.
            std::string n(name);
            for (char& ch : n)
              if (ch == ' ') ch = '_';
            constant(n, code);
          }
        // These four have no usable display name in the table, so they are registered by their
        // constant names.
        constant("COMMAND", COMMAND);
        constant("TILDE", TILDE);
        constant("LEFT_SQUARE_BRACKET", LEFT_SQUARE_BRACKET);
        constant("RIGHT_SQUARE_BRACKET", RIGHT_SQUARE_BRACKET);
        // Letters take codes by offset from A: i = 2 gives "C" with code 67.
        for (int32_t i = 0; i < 26; ++i) constant(std::string(1, static_cast<char>('A' + i)), A + i);
        for (int32_t i = 0; i < 15; ++i) constant(numbered("F", i + 1), F1 + i);
        // Digits and numpad digits share one loop: i = 3 gives DIGIT_3 = 51 and NUMPAD_3 = 99.
        for (int32_t i = 0; i < 10; ++i) {
          constant(numbered("DIGIT_", i), DIGIT_0 + i);
          constant(numbered("NUMPAD_", i), NUMPAD_0 + i);
        }
      });
  return info;
}

std::string Key::nameOfKey(int32_t code) {
  if (code == ANY) return "";
  // Letter codes equal their uppercase character codes, so the code itself is the character: 65
  // gives "A".
  if (code >= A && code <= Z) return std::string(1, static_cast<char>(code));
  // Subtracting 111 numbers the function keys from 1: 123 gives "F12".
  if (code >= F1 && code <= F15) return numbered("F", code - 111);
  // Numpad digits start at 96: 100 gives "NUMPAD 4", with a space where the constant name has an
  // underscore.
  if (code >= NUMPAD_0 && code <= NUMPAD_9) return numbered("NUMPAD ", code - 96);
  if (const char* name = namedKey(code)) return name;
  // Any other code in byte range becomes its own character, so digit key 49 gives "1"; codes
  // outside 0..255 give "".
  if (code >= 0 && code <= 255) return std::string(1, static_cast<char>(code));
  return "";
}

}  // namespace corvel::utils
