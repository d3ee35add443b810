#pragma once
// A window manager played by a test or a benchmark on a connection of its own
// to an X server. It announces itself on the root window, maps and configures
// windows as they ask, and carries out a full-screen request (the
// _NET_WM_STATE client message a window sends to the root) only when told to
// grant it: at once, after frames or after a time, as the caller decides. It
// can also switch a window's full screen, or change its other state, on its
// own, as a manager's full-screen key does. The state it shows on a window
// (_NET_WM_STATE) says what it did; it keeps one window's state, the one
// last switched.
// Include it last: the X11 headers define macros (None, Status, Bool).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace testing_support {

class StandInWindowManager {
 public:
  // Takes the window manager's place on the display's root; running() is
  // false where the display cannot be opened or another manager runs.
  explicit StandInWindowManager(const char* displayName) {
    display_ = XOpenDisplay(displayName);
    if (!display_) return;
    Window root = DefaultRootWindow(display_);
    refused() = false;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
      refused() = true;
      return 0;
    });
    XSelectInput(display_, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (refused()) {
      XCloseDisplay(display_);
      display_ = nullptr;
      return;
    }
    state_ = XInternAtom(display_, "_NET_WM_STATE", False);
    fullScreen_ = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
    above_ = XInternAtom(display_, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&root), 1);
    XSync(display_, False);
  }
  ~StandInWindowManager() {
    if (!display_) return;
    XDeleteProperty(display_, DefaultRootWindow(display_),
                    XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
    XCloseDisplay(display_);
  }
  StandInWindowManager(const StandInWindowManager&) = delete;
  StandInWindowManager& operator=(const StandInWindowManager&) = delete;

  bool running() const { return display_ != nullptr; }
  int connection() const { return ConnectionNumber(display_); }

  // Handles what the server has for the manager; true when a full-screen
  // request waits for grant().
  bool pump() {
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == MapRequest) {
        XMapWindow(display_, e.xmaprequest.window);
      } else if (e.type == ConfigureRequest) {
        const XConfigureRequestEvent& r = e.xconfigurerequest;
        XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(display_, r.window, static_cast<unsigned>(r.value_mask), &changes);
      } else if (e.type == ClientMessage && e.xclient.message_type == state_ &&
                 (static_cast<Atom>(e.xclient.data.l[1]) == fullScreen_ ||
                  static_cast<Atom>(e.xclient.data.l[2]) == fullScreen_)) {
        waiting_ = Request{e.xclient.window, e.xclient.data.l[0] == 1};
        ++requests_;
      }
    }
    XFlush(display_);
    return waiting_.has_value();
  }

  // The full-screen requests heard so far.
  int requests() const { return requests_; }
  // The waiting request: full screen or back; none when none waits.
  std::optional<bool> requested() const {
    return waiting_ ? std::optional<bool>(waiting_->full) : std::nullopt;
  }

  // Carries out the waiting request: the window gets the whole screen, or
  // back the place it had before.
  void grant() {
    if (!waiting_) return;
    Request r = *waiting_;
    waiting_.reset();
    switchFullScreen(r.window, r.full);
  }

  // Switches the window full screen, or back, unasked: its place and its
  // state, as a grant does.
  void switchFullScreen(Window window, bool full) {
    if (full) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(display_, window, &a)) return;
      windowed_ = {a.x, a.y, a.width, a.height};
      Screen* screen = DefaultScreenOfDisplay(display_);
      XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(WidthOfScreen(screen)),
                        static_cast<unsigned>(HeightOfScreen(screen)));
    } else if (windowed_.width > 0) {
      XMoveResizeWindow(display_, window, windowed_.x, windowed_.y, static_cast<unsigned>(windowed_.width),
                        static_cast<unsigned>(windowed_.height));
    }
    full_ = full;
    showState(window);
  }

  // Keeps the window above the others, or no longer: a change of its state
  // that leaves full screen as it is.
  void keepAbove(Window window, bool above) {
    kept_ = above;
    showState(window);
  }

 private:
  struct Request {
    Window window;
    bool full;
  };
  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Sets the window's _NET_WM_STATE to what the manager did to it.
  void showState(Window window) {
    Atom state[2];
    int count = 0;
    if (full_) state[count++] = fullScreen_;
    if (kept_) state[count++] = above_;
    XChangeProperty(display_, window, state_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), count);
    XSync(display_, False);
  }

  static bool& refused() {
    static bool value = false;
    return value;
  }

  Display* display_ = nullptr;
  Atom state_ = 0;
  Atom fullScreen_ = 0;
  Atom above_ = 0;
  bool full_ = false, kept_ = false;  // the window's state
  std::optional<Request> waiting_;
  int requests_ = 0;
  Place windowed_;
};

}  // namespace testing_support
