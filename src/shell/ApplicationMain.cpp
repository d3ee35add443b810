#include "shell/ApplicationMain.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <exception>
#include <memory>
#include <type_traits>

#include "game/Main.hpp"
#include "game/Version.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"
#include "rt/Object.hpp"
#include "rt/StdRandom.hpp"

namespace {

void onWindowReady() {
  auto root = plinth::Lib::current();
  plinth::display::Stage* stage = root->stage();
  stage->align = plinth::display::StageAlign::TOP_LEFT;
  stage->scaleMode = plinth::display::StageScaleMode::NO_SCALE;
  root->loaderInfo = plinth::display::LoaderInfo::create();
  Main::main();
  if (ApplicationMain::readyHook) ApplicationMain::readyHook();
}

}  // namespace

namespace {
// Kept for code that reaches them by name; nothing in the program uses them.
std::shared_ptr<plinth::display::Sprite> barA, barB, container;
int32_t forceWidth = 0, forceHeight = 0;

template <class T>
void addStatic(rt::ClassInfo& c, const char* name, T& storage) {
  c.addStatic(
      name, [&storage] { return rt::Value(storage); },
      [&storage](const rt::Value& v) {
        if constexpr (std::is_same_v<T, int32_t>)
          storage = v.toInt();
        else
          storage = rt::cast<plinth::display::Sprite>(v.object());
      });
}
}  // namespace

const rt::ClassInfo& ApplicationMain::staticClassInfo() {
  static const rt::ClassInfo info("ApplicationMain", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    // The statics by name only; the test hooks are
                                    // the hook program's, set before the start-up.
                                    c.initStatics = [] {
                                      barA = barB = container = nullptr;
                                      forceWidth = forceHeight = 0;
                                    };
                                    addStatic(c, "barA", barA);
                                    addStatic(c, "barB", barB);
                                    addStatic(c, "container", container);
                                    addStatic(c, "forceWidth", forceWidth);
                                    addStatic(c, "forceHeight", forceHeight);
                                  });
  return info;
}

namespace {

// Pictures, decoded sounds and the software renderer's surfaces are large
// buffers made and freed in bursts, at start-up and in every frame. By
// default each one over 128 KiB is mapped afresh and the system zeroes its
// pages again on first touch (a quarter of the page faults before the first
// frame); kept in the heap, freed buffers are reused.
void keepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

int ApplicationMain::run() {
  keepLargeBuffersInTheHeap();
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  rt::StdRandom::seedFromClock();
  try {
    shell::registerClasses();
    if (startupHook) startupHook();
    rt::ClassRegistry::runStaticInitialisers();
    main();
  } catch (const std::exception& error) {
    // rt::Error's text is its message; a system error, a failed allocation or
    // any other exception ends the start-up the same way.
    std::printf("Error : %s\n", error.what());
    return -1;
  } catch (...) {
    std::printf("Error : Unknown exception\n");
    return -1;
  }
  return 0;
}

void ApplicationMain::main() {
  const std::string version(kBrimvexVersion);
  plinth::Lib::setPackage("Orlen K.", "Brimvex-" + version, "com.orlenk.brimvex", version);
  int flags =
      plinth::Lib::RESIZABLE | plinth::Lib::HARDWARE | plinth::Lib::VSYNC | plinth::Lib::ALLOW_SHADERS;
  plinth::Lib::create(onWindowReady, 1200, 700, 60.0, 0xFFFFFF, flags, "Brimvex !");
}
