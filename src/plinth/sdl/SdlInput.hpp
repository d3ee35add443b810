#pragma once
// Turns SDL's keyboard, mouse, finger and controller events into the stage's
// input events. Key codes and character codes are the engine's: letters 65-90
// with a non-zero character in the case the modifiers give, digits 48-57,
// arrows 37-40, F1 112, the menu key 16777234. Controllers are numbered from
// 0 and use SDL's game-controller button and axis order when SDL knows the
// device; other joysticks report their raw buttons and axes.
#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace plinth::display {
class Stage;
}

namespace plinth::sdl {

class SdlInput {
 public:
  SdlInput() = delete;

  // Starts the controller subsystem (controllers already plugged in then
  // arrive as events), looks for a touch screen and links the cursor.
  static void open();
  // Closes every open controller and the subsystem.
  static void close();

  // Translates one event; false when it is not an input event.
  static bool handleEvent(const SDL_Event& event, display::Stage& stage, SDL_Window* window);

  // The engine's code of a key (0 when the engine has none): SDL keycode and scancode.
  static int32_t keyCodeOf(int32_t sdlKey, int32_t scancode);
  // The character a key types under the modifiers (SDL_Keymod bits), 0 when none.
  static int32_t charCodeOf(int32_t sdlKey, int32_t modifiers);
  // The device number of an open controller by SDL instance id; -1 when unknown.
  static int32_t deviceOf(int32_t instanceId);

  static constexpr int32_t kMenuKey = 16777234;
};

}  // namespace plinth::sdl
