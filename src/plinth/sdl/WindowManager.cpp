// Kept out of unity units: the X11 headers define macros (None, Status, Bool)
// that would leak into the sources compiled after this one.
#include "plinth/sdl/WindowManager.hpp"

#include <SDL.h>

#include <algorithm>
#if defined(BRIMVEX_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#define PLINTH_ASKS_X11 1
#endif

namespace plinth::sdl {

#if defined(PLINTH_ASKS_X11)
namespace {
bool x11Window(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}
}  // namespace

std::optional<bool> windowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Window(window, info)) return std::nullopt;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return std::nullopt;
  // The full-screen request is a window-manager hint of the same convention
  // as this property: a manager that does not set it ignores the request.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  int status = XGetWindowProperty(display, attributes.root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                  &items, &left, &value);
  bool runs = status == Success && type == XA_WINDOW && format == 32 && items == 1 && value &&
              *reinterpret_cast<Window*>(value) != 0;
  if (value) XFree(value);
  return runs;
}

bool askFullScreen(SDL_Window* window, bool full) {
  SDL_SysWMinfo info;
  if (!x11Window(window, info)) return false;
  Display* display = info.info.x11.display;
  // A client message to the root window, which the manager listens to.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = info.info.x11.window;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = full ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &e);
  XFlush(display);
  return true;
}

void hearStateChanges(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (x11Window(window, info)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool stateChanged(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != PropertyNotify) return false;
  SDL_SysWMinfo info;
  // The atom was interned when SDL opened the display: Xlib answers it from
  // its cache, with no round trip.
  return x11Window(window, info) && x.xproperty.window == info.info.x11.window &&
         x.xproperty.atom == XInternAtom(info.info.x11.display, "_NET_WM_STATE", False);
}

std::optional<bool> shownFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Window(window, info)) return std::nullopt;
  Display* display = info.info.x11.display;
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &items,
                         &left, &value) != Success)
    return std::nullopt;
  bool shown = false;
  if (value && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(value);
    shown = std::find(atoms, atoms + items, full) != atoms + items;
  }
  if (value) XFree(value);
  return shown;
}
#else
std::optional<bool> windowManagerRuns(SDL_Window*) { return std::nullopt; }
bool askFullScreen(SDL_Window*, bool) { return false; }
void hearStateChanges(SDL_Window*) {}
bool stateChanged(const SDL_Event&, SDL_Window*) { return false; }
std::optional<bool> shownFullScreen(SDL_Window*) { return std::nullopt; }
#endif

}  // namespace plinth::sdl
