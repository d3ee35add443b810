#pragma once
// The window manager of a window's screen, asked and told through the window
// system itself rather than through SDL. Only X11 is reached, and only where
// the kit was built with its client library (BRIMVEX_X11); elsewhere nothing
// is known and nothing is asked.
#include <optional>

struct SDL_Window;
union SDL_Event;

namespace plinth::sdl {

// Whether a window manager that carries out full-screen requests runs on the
// window's screen (an X11 window manager announces itself on the root
// window); none where that cannot be asked. Two round trips to the X server.
std::optional<bool> windowManagerRuns(SDL_Window* window);

// Asks the window manager to show the window full screen, or as it was: the
// request SDL's own switch sends, without the switch's wait of up to 100 ms
// for the answer and without SDL taking the screen's size for the window
// before the manager gives it. The answer, whenever it comes, is the window's
// size change, which SDL reports as usual. False where the request cannot be
// sent (not an X11 window).
bool askFullScreen(SDL_Window* window, bool full);

// Has SDL pass on the window system's own events (SDL_SYSWMEVENT), where the
// window is an X11 window, so that a change of the window manager's state of
// the window is heard: SDL reports none for full screen. Nothing elsewhere.
void hearStateChanges(SDL_Window* window);

// Whether the event is the X server's word that the window manager's state of
// the window (_NET_WM_STATE) changed. Asks the server nothing.
bool stateChanged(const SDL_Event& event, SDL_Window* window);

// Whether the window manager shows the window full screen, as its state of
// the window says; none where that cannot be asked. One round trip.
std::optional<bool> shownFullScreen(SDL_Window* window);

}  // namespace plinth::sdl
