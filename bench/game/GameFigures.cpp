// The game's start-up, idle and run figures, measured in a real window:
// time from process start to the first presented frame, the whole process's
// CPU at the menu, the main thread's busy time per frame and the frame rate in
// a run, and the resident memory. Run it through bench/game_figures.sh, which
// starts a virtual display; the renderer is whatever SDL_RENDER_DRIVER picks.
//
// It is the product's program with a scripted player: the shell's ready hook
// fixes the seeds and pushes the key presses, and the two SDL calls that
// bound a frame from the outside are wrapped here (this executable's own
// definitions take the calls the kit makes): SDL_RenderPresent marks the end
// of a frame, SDL_Delay on the main thread is the loop's idle wait. A frame's
// busy time is the time between two presents less the waits between them.
//
// Prints one line on stdout:
//   first_frame_ms=.. menu_cpu_pct=.. run_busy_ms_median=.. run_busy_ms_p99=.. run_fps=.. rss_mb=..
//   rss_peak_mb=..
// and diagnostics on stderr as lines starting with "# ".
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedPlayer.hpp"
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "game/Main.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "shell/ApplicationMain.hpp"

// Under callgrind, each measured phase is dumped as its own profile part.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PHASE_BEGIN() CALLGRIND_ZERO_STATS
#define PHASE_END(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define PHASE_BEGIN()
#define PHASE_END(name)
#endif

namespace {

using namespace scripted;

// Seconds of CPU of the whole process (every thread).
double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
double statusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr);
  return 0;
}

// Milliseconds from the process's start (as the kernel recorded it, in clock
// ticks since boot) to now.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  double startSeconds = std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(nowOn(CLOCK_BOOTTIME)) / 1e9 - startSeconds) * 1000;
}

struct Frame {
  Nanos end;        // after the present returned
  Nanos slept;      // idle waits on the main thread since the previous present
  Nanos threadCpu;  // the main thread's CPU since the previous present
};

struct Recorder {
  pthread_t mainThread{};
  Nanos sleptSincePresent = 0;
  Nanos lastThreadCpu = 0;
  std::vector<Frame> frames;
  double firstFrameMs = -1;
  double firstFrameFromMainMs = -1;
  double firstFrameMainCpuMs = -1;  // the main thread's CPU up to the first frame
  double firstFrameProcessCpuMs = -1;
  double firstFrameMainSysMs = -1;
  long firstFrameMinorFaults = 0;
  Nanos mainEntered = 0;
  double mainEnteredMs = 0;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

bool onMainThread() { return pthread_equal(pthread_self(), recorder().mainThread) != 0; }

template <class F>
F realFunction(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    std::fprintf(stderr, "# cannot find %s in the SDL library\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(symbol);
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The scripted session: waits for the menu, measures its first seconds
// (platforms fading in) and then its steady state (every menu platform
// wandering at full opacity: the fades end at most 13.5 s in), starts a run
// and measures it, then closes the window. Steps are checked once a frame.
class Script {
 public:
  Script(double menuSettle, double menuSeconds, double runSettle, double runSeconds)
      : menuSettle_(menuSettle), menuSeconds_(menuSeconds), runSettle_(runSettle), runSeconds_(runSeconds) {}

  void frame() {
    const Nanos t = now();
    switch (step_) {
      case Step::WaitMenu:
        if (layout() == "accueil") {
          menuStart_ = t;
          next(Step::MenuEntry, t);
          entryCpu_ = processCpuSeconds();
        }
        break;
      case Step::MenuEntry:
        // While the menu's platforms fade in.
        if (seconds(t) >= kMenuEntrySeconds) {
          menuEntryCpuPct_ = (processCpuSeconds() - entryCpu_) / seconds(t) * 100;
          next(Step::MenuSettle, t);
        }
        break;
      case Step::MenuSettle:
        if (static_cast<double>(t - menuStart_) / 1e9 >= menuSettle_) {
          menuCpu_ = processCpuSeconds();
          PHASE_BEGIN();
          next(Step::Menu, t);
        }
        break;
      case Step::Menu:
        if (seconds(t) >= menuSeconds_) {
          menuCpuPct_ = (processCpuSeconds() - menuCpu_) / seconds(t) * 100;
          PHASE_END("menu");
          pushKey(SDL_KEYDOWN, SDLK_SPACE);
          next(Step::Release, t);
        }
        break;
      case Step::Release:
        pushKey(SDL_KEYUP, SDLK_SPACE);
        next(Step::WaitRun, t);
        break;
      case Step::WaitRun:
        if (layout() == "game") next(Step::RunSettle, t);
        if (seconds(t) > 10) fail("the run did not start");
        break;
      case Step::RunSettle:
        if (seconds(t) >= runSettle_) {
          firstRunFrame_ = recorder().frames.size();
          PHASE_BEGIN();
          next(Step::Run, t);
        }
        break;
      case Step::Run:
        // Until the time is up or the run, game over included, has given way to the menu.
        if (seconds(t) >= runSeconds_ || layout() != "game") {
          runSecondsMeasured_ = seconds(t);
          lastRunFrame_ = recorder().frames.size();
          PHASE_END("run");
          rssMb_ = statusKb("VmRSS") / 1024;
          quit();
          next(Step::Done, t);
        }
        break;
      case Step::Done:
        break;
    }
  }

  bool done() const { return step_ == Step::Done; }
  double menuCpuPct() const { return menuCpuPct_; }
  double menuEntryCpuPct() const { return menuEntryCpuPct_; }
  double rssMb() const { return rssMb_; }
  size_t firstRunFrame() const { return firstRunFrame_; }
  size_t lastRunFrame() const { return lastRunFrame_; }
  double runSecondsMeasured() const { return runSecondsMeasured_; }

 private:
  enum class Step { WaitMenu, MenuEntry, MenuSettle, Menu, Release, WaitRun, RunSettle, Run, Done };
  static constexpr double kMenuEntrySeconds = 5;

  void next(Step step, Nanos t) {
    step_ = step;
    since_ = t;
  }
  double seconds(Nanos t) const { return static_cast<double>(t - since_) / 1e9; }
  [[noreturn]] static void fail(const char* why) {
    std::fprintf(stderr, "# failed: %s\n", why);
    std::exit(2);
  }

  double menuSettle_, menuSeconds_, runSettle_, runSeconds_;
  Step step_ = Step::WaitMenu;
  Nanos since_ = 0;
  Nanos menuStart_ = 0;
  double entryCpu_ = 0;
  double menuEntryCpuPct_ = 0;
  double menuCpu_ = 0;
  double menuCpuPct_ = 0;
  double rssMb_ = 0;
  size_t firstRunFrame_ = 0;
  size_t lastRunFrame_ = 0;
  double runSecondsMeasured_ = 0;
};

std::unique_ptr<Script>& script() {
  static std::unique_ptr<Script> s;
  return s;
}

double argOr(int argc, char** argv, int index, double fallback) {
  return argc > index ? std::strtod(argv[index], nullptr) : fallback;
}

}  // namespace

// The wrapped SDL calls. The kit's calls reach these definitions; SDL's own
// internal calls do not.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real = realFunction<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  if (!onMainThread()) return;
  Recorder& r = recorder();
  const Nanos end = now();
  const Nanos cpu = nowOn(CLOCK_THREAD_CPUTIME_ID);
  if (r.frames.empty()) {
    r.firstFrameMs = msSinceProcessStart();
    r.firstFrameFromMainMs = static_cast<double>(end - r.mainEntered) / 1e6;
    r.firstFrameMainCpuMs = static_cast<double>(cpu) / 1e6;
    rusage self{};
    getrusage(RUSAGE_THREAD, &self);
    r.firstFrameMainSysMs = static_cast<double>(self.ru_stime.tv_sec) * 1000 + self.ru_stime.tv_usec / 1000.0;
    r.firstFrameMinorFaults = self.ru_minflt;
    r.firstFrameProcessCpuMs = processCpuSeconds() * 1000;
  }
  r.frames.push_back(Frame{end, r.sleptSincePresent, cpu - r.lastThreadCpu});
  r.sleptSincePresent = 0;
  r.lastThreadCpu = cpu;
}

extern "C" void SDL_Delay(Uint32 ms) {
  static auto real = realFunction<void (*)(Uint32)>("SDL_Delay");
  if (!onMainThread()) {
    real(ms);
    return;
  }
  const Nanos start = now();
  real(ms);
  recorder().sleptSincePresent += now() - start;
}

// Usage: brimvex_game_figures [menu_settle_s menu_s run_settle_s run_s]
//        (seconds from the menu's start to its measure, of that measure, from
//        the run's start to its measure, of that measure at most: 15 5 2.5 20)
//        brimvex_game_figures --first-frame   (ends after the first frame, for profiles of the start-up)
int main(int argc, char** argv) {
  Recorder& r = recorder();
  r.mainThread = pthread_self();
  r.mainEntered = now();
  r.mainEnteredMs = msSinceProcessStart();
  r.lastThreadCpu = nowOn(CLOCK_THREAD_CPUTIME_ID);
  if (argc > 1 && std::string(argv[1]) == "--first-frame") {
    plinth::Lib::setFrameLimit(1);
    ApplicationMain::run();
    std::printf(
        "first_frame_ms=%.0f main_entered_ms=%.0f main_thread_cpu_ms=%.0f (system %.0f, %ld page faults) "
        "process_cpu_ms=%.0f\n",
        r.firstFrameMs, r.mainEnteredMs, r.firstFrameMainCpuMs, r.firstFrameMainSysMs,
        r.firstFrameMinorFaults, r.firstFrameProcessCpuMs);
    return 0;
  }
  script() = std::make_unique<Script>(argOr(argc, argv, 1, 15.0), argOr(argc, argv, 2, 5.0),
                                      argOr(argc, argv, 3, 2.5), argOr(argc, argv, 4, 20.0));
  if (!play([] { script()->frame(); }, [] { return script()->done(); })) return 2;
  const Script& s = *script();

  std::vector<double> busy, cpu;
  for (size_t i = std::max<size_t>(s.firstRunFrame(), 1); i < s.lastRunFrame(); ++i) {
    const Frame& f = r.frames[i];
    busy.push_back(static_cast<double>(f.end - r.frames[i - 1].end - f.slept) / 1e6);
    cpu.push_back(static_cast<double>(f.threadCpu) / 1e6);
  }
  const size_t first = std::max<size_t>(s.firstRunFrame(), 1) - 1;
  const double runSeconds =
      static_cast<double>(r.frames[s.lastRunFrame() - 1].end - r.frames[first].end) / 1e9;
  const double fps = runSeconds > 0 ? static_cast<double>(busy.size()) / runSeconds : 0;

  std::fprintf(stderr,
               "# main_entered_ms=%.0f first_frame_from_main_ms=%.1f first_frame_cpu_ms main_thread=%.0f "
               "process=%.0f\n",
               r.mainEnteredMs, r.firstFrameFromMainMs, r.firstFrameMainCpuMs, r.firstFrameProcessCpuMs);
  std::fprintf(stderr, "# menu_entry_cpu_pct=%.1f\n", s.menuEntryCpuPct());
  std::fprintf(stderr, "# run_seconds=%.1f\n", s.runSecondsMeasured());
  std::fprintf(stderr, "# run_frames=%zu run_main_thread_cpu_ms_median=%.2f\n", busy.size(),
               percentile(cpu, 0.5));
  std::printf(
      "first_frame_ms=%.0f menu_cpu_pct=%.1f run_busy_ms_median=%.2f run_busy_ms_p99=%.2f run_fps=%.1f "
      "rss_mb=%.1f rss_peak_mb=%.1f\n",
      r.firstFrameMs, s.menuCpuPct(), percentile(busy, 0.5), percentile(busy, 0.99), fps, s.rssMb(),
      statusKb("VmHWM") / 1024);
  return 0;
}
