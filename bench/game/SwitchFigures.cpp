// The game's full-screen switches as a player sees them, in a real window on
// an X server: for each press of F, the time from the key to the first right
// frame at the new size, and the longest gap between two frames shown from the
// key until a second after that frame; beside them, the usual frame interval.
// Run it through bench/switch_figures.sh, which starts a virtual display (and
// a window manager when asked); the renderer is whatever SDL_RENDER_DRIVER
// picks.
//
// A frame is right when the X server shows the window at the size it was
// drawn at, that is the switch's target (the screen, or the window's first
// size), and the game ran that frame's update at that size: its layout was
// made for it. SDL_RenderPresent is wrapped here (this executable's own
// definition takes the kit's calls) to see each frame shown.
//
// Prints one line on stdout:
//   switches=.. never_right=.. in_key_to_right_ms=.. out_key_to_right_ms=.. in_gap_ms=.. out_gap_ms=..
//   gap_ms_max=.. frame_ms=..
// (the switches with no right frame within 5 s of the key; medians over the
// others into and out of full screen, of the gaps into and out of full
// screen, the longest gap of all, the median frame interval at the menu), and
// diagnostics on stderr as lines starting with "# ".
//
//   brimvex_switch_figures [switches]     the game, 10 switches by default
//   brimvex_switch_figures --wm [delay_ms] a stand-in window manager that
//                                          grants full screen delay_ms after
//                                          it is asked (0 by default); it
//                                          prints "ready" once it manages
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPlayer.hpp"
#include "corvel/CV.hpp"
#include "game/Main.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "shell/ApplicationMain.hpp"
// Last: the X11 headers' macros (None, Status, Bool).
#include <SDL_syswm.h>

#include "support/StandInWindowManager.hpp"

namespace {

using namespace scripted;

double ms(Nanos n) { return static_cast<double>(n) / 1e6; }

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

Size shownSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  XWindowAttributes a;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {};
  return {a.width, a.height};
}

// The scripted player: waits for the menu, lets it run a while, then presses
// F, waits for the right frame and a second more, and again, `switches` times.
class Script {
 public:
  explicit Script(int switches) : switches_(switches) {}

  // At the start of each frame (a stage listener: before the game's update).
  void frame() {
    laidOut_ = {plinth::Lib::stage()->stageWidth(), plinth::Lib::stage()->stageHeight()};
    const Nanos t = now();
    switch (step_) {
      case Step::WaitMenu:
        if (layout() == "accueil") next(Step::Menu, t);
        break;
      case Step::Menu:
        if (t - since_ > 3000000000) {
          windowed_ = laidOut_;
          SDL_Rect screen;
          SDL_GetDisplayBounds(0, &screen);
          screen_ = {screen.w, screen.h};
          press(t);
        }
        break;
      case Step::Release:
        pushKey(SDL_KEYUP, SDLK_f);
        next(Step::Wait, t);
        break;
      case Step::Wait:
        if (t - key_ > kNever) {
          ++never_;
          right_ = t;
          next(Step::After, t);
        }
        break;
      case Step::After:
        if (t - right_ > 1000000000) {
          (full_ ? inGap_ : outGap_).push_back(ms(gap_));
          if (++switched_ == switches_) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            next(Step::Done, t);
          } else {
            press(t);
          }
        }
        break;
      case Step::Done:
        break;
    }
  }

  // After each frame shown.
  void presented(SDL_Renderer* renderer) {
    const Nanos t = now();
    if (step_ == Step::Menu && last_ > 0) frames_.push_back(ms(t - last_));
    if (step_ == Step::Release || step_ == Step::Wait || step_ == Step::After)
      gap_ = std::max(gap_, t - last_);
    last_ = t;
    if (step_ != Step::Release && step_ != Step::Wait) return;
    Size target = full_ ? screen_ : windowed_;
    Size drawn;
    SDL_GetRendererOutputSize(renderer, &drawn.w, &drawn.h);
    if (laidOut_ == target && drawn == target && shownSize(SDL_RenderGetWindow(renderer)) == target) {
      right_ = t;
      (full_ ? inRight_ : outRight_).push_back(ms(t - key_));
      next(Step::After, t);
    }
  }

  bool done() const { return step_ == Step::Done; }

  void report() const {
    std::vector<double> gaps = inGap_;
    gaps.insert(gaps.end(), outGap_.begin(), outGap_.end());
    std::printf(
        "switches=%d never_right=%d in_key_to_right_ms=%.1f out_key_to_right_ms=%.1f in_gap_ms=%.1f "
        "out_gap_ms=%.1f gap_ms_max=%.1f frame_ms=%.1f\n",
        switched_, never_, median(inRight_), median(outRight_), median(inGap_), median(outGap_),
        gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end()), median(frames_));
    for (double ms : inRight_) std::fprintf(stderr, "# in: %.1f ms to the right frame\n", ms);
    for (double ms : outRight_) std::fprintf(stderr, "# out: %.1f ms to the right frame\n", ms);
    for (double ms : gaps) std::fprintf(stderr, "# gap %.1f ms\n", ms);
  }

 private:
  enum class Step { WaitMenu, Menu, Release, Wait, After, Done };

  void press(Nanos t) {
    pushKey(SDL_KEYDOWN, SDLK_f);
    full_ = !full_;
    key_ = t;
    gap_ = 0;
    next(Step::Release, t);
  }
  void next(Step step, Nanos t) {
    step_ = step;
    since_ = t;
  }
  // A switch with no right frame this long after its key never came right.
  static constexpr Nanos kNever = 5000000000;

  int switches_;
  int switched_ = 0;
  int never_ = 0;
  Step step_ = Step::WaitMenu;
  Nanos since_ = 0, key_ = 0, right_ = 0, last_ = 0, gap_ = 0;
  bool full_ = false;
  Size laidOut_, windowed_, screen_;
  std::vector<double> inRight_, outRight_, inGap_, outGap_, frames_;
};

std::unique_ptr<Script>& script() {
  static std::unique_ptr<Script> s;
  return s;
}

// The stand-in window manager's loop, until the process is ended.
int manageWindows(Nanos delay) {
  testing_support::StandInWindowManager manager(nullptr);
  if (!manager.running()) {
    std::fprintf(stderr, "# cannot manage the display's windows\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  Nanos asked = -1;
  for (;;) {
    pollfd connection{manager.connection(), POLLIN, 0};
    poll(&connection, 1, 1);
    if (!manager.pump()) {
      asked = -1;
      continue;
    }
    if (asked < 0) asked = now();
    if (now() - asked >= delay) {
      manager.grant();
      asked = -1;
    }
  }
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  if (script()) script()->presented(renderer);
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--wm")
    return manageWindows(static_cast<Nanos>(argc > 2 ? std::strtod(argv[2], nullptr) * 1e6 : 0));
  script() = std::make_unique<Script>(argc > 1 ? std::atoi(argv[1]) : 10);
  if (!play([] { script()->frame(); }, [] { return script()->done(); })) return 2;
  script()->report();
  return 0;
}
