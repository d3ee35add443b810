// Rotating, tinted, translucent sprites of one texture drawn through the whole
// stack: the engine's update and render into tile records, the kit turning
// them into vertices and handing them to SDL in its window. The same scene
// written by hand on SDL2 is bench/baseline; bench/sprites.sh runs both.
//   brimvex_sprites [--mode entity|atlas] N F
// entity: one entity with an image of the pooled texture per sprite, as a game
// writes it; atlas: one graphic drawing every sprite through an atlas region.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "SpriteScene.hpp"
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Scene.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/Lib.hpp"
#include "plinth/LibState.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/sdl/SdlWindow.hpp"
#include "plinth/sdl/StageRenderer.hpp"
#include "rt/Error.hpp"

// Every allocation through operator new is counted, so that the run can
// report what a frame allocates (SDL's and the driver's own are not seen).
// The standard operator delete frees with free, which matches malloc.
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

namespace {

using corvel::graphics::atlas::AtlasRegion;
using sprites::Clock;
using sprites::nanosSince;

// Image angles are degrees, counter-clockwise on a screen whose y points down.
double degreesOf(double rot) { return rot * -180 / sprites::kPi; }

// entity mode: one sprite, moved in its update as a game would.
class SpriteEntity : public corvel::Entity {
 public:
  SpriteEntity(const sprites::Sprite& s, const std::shared_ptr<AtlasRegion>& region)
      : corvel::Entity(s.x, s.y), vx_(s.vx), vy_(s.vy), rot_(s.rot), vrot_(s.vrot) {
    image_ = corvel::graphics::Image::create(corvel::ImageType(region));
    image_->centerOrigin();
    image_->smooth = true;
    image_->set_color(sprites::toByte(s.r) << 16 | sprites::toByte(s.g) << 8 | sprites::toByte(s.b));
    image_->set_alpha(sprites::toByte(s.a) / 255.0);
    image_->angle = degreesOf(rot_);
    set_graphic(image_);
  }
  void update() override {
    sprites::step(x, y, vx_, vy_, rot_, vrot_);
    image_->angle = degreesOf(rot_);
  }

 private:
  std::shared_ptr<corvel::graphics::Image> image_;
  double vx_, vy_, rot_, vrot_;
};

// atlas mode: every sprite as one tile record through the region, each
// frame's matrix built from its angle.
class SpriteBatch : public corvel::Graphic {
 public:
  SpriteBatch(std::vector<sprites::Sprite> list, std::shared_ptr<AtlasRegion> region)
      : list_(std::move(list)), region_(std::move(region)) {}
  void step() {
    for (sprites::Sprite& s : list_) sprites::step(s.x, s.y, s.vx, s.vy, s.rot, s.vrot);
  }
  void renderAtlas(int32_t layer, plinth::geom::Point&, plinth::geom::Point&) override {
    const double h = sprites::kSize / 2.0;
    for (const sprites::Sprite& s : list_) {
      double cs = std::cos(s.rot), sn = std::sin(s.rot);
      region_->drawMatrix(s.x - h * cs + h * sn, s.y - h * sn - h * cs, cs, sn, -sn, cs, layer, s.r, s.g, s.b,
                          s.a, true);
    }
  }
  const std::vector<sprites::Sprite>& list() const { return list_; }

 private:
  std::vector<sprites::Sprite> list_;
  std::shared_ptr<AtlasRegion> region_;
};

class BatchEntity : public corvel::Entity {
 public:
  explicit BatchEntity(std::shared_ptr<SpriteBatch> batch) : batch_(std::move(batch)) { set_graphic(batch_); }
  void update() override { batch_->step(); }

 private:
  std::shared_ptr<SpriteBatch> batch_;
};

std::shared_ptr<AtlasRegion> spriteRegion() {
  std::vector<uint32_t> pixels = sprites::texturePixels();
  auto bitmap = std::make_shared<plinth::display::BitmapData>(sprites::kSize, sprites::kSize, true, 0);
  for (int y = 0; y < sprites::kSize; ++y)
    for (int x = 0; x < sprites::kSize; ++x) bitmap->setPixel32(x, y, pixels[y * sprites::kSize + x]);
  auto data = corvel::graphics::atlas::AtlasData::create(bitmap, "sprite");
  return corvel::graphics::atlas::Atlas::loadImageAsRegion(data);
}

// Fills the scene; returns how to read the sum of x + y over all sprites.
std::function<double()> populate(corvel::Scene& scene, const sprites::Options& options) {
  auto region = spriteRegion();
  std::vector<sprites::Sprite> list = sprites::makeSprites(options.sprites);
  if (options.atlas) {
    auto batch = std::make_shared<SpriteBatch>(std::move(list), region);
    scene.add(std::make_shared<BatchEntity>(batch));
    return [batch] {
      double sum = 0;
      for (const sprites::Sprite& s : batch->list()) sum += s.x + s.y;
      return sum;
    };
  }
  std::vector<std::shared_ptr<corvel::Entity>> entities;
  for (const sprites::Sprite& s : list) entities.push_back(std::make_shared<SpriteEntity>(s, region));
  scene.addList(entities);
  return [entities] {
    double sum = 0;
    for (const auto& e : entities) sum += e->x + e->y;
    return sum;
  };
}

int run(const sprites::Options& options) {
  plinth::Lib::WindowRequest request;
  request.width = sprites::kWidth;
  request.height = sprites::kHeight;
  request.color = 0x000000;
  request.title = "brimvex_sprites";
  plinth::sdl::SdlWindow window(request);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.renderer(), &info);
  std::fprintf(stderr, "# mode=%s renderer=%s\n", options.atlas ? "atlas" : "entity", info.name);

  corvel::CV::initStatics();
  std::shared_ptr<corvel::Engine> engine;
  plinth::Lib::createHeadless([&] { engine = corvel::Engine::create<corvel::Engine>(0, 0, 60, false); },
                              window.width(), window.height(), 60, request.color);
  std::shared_ptr<plinth::display::Stage> stage = plinth::LibState::get().stage;
  window.attach(stage);
  auto scene = std::make_shared<corvel::Scene>();
  std::function<double()> checksum = populate(*scene, options);
  engine->set_scene(scene);

  plinth::sdl::StageRenderer& renderer = window.stageRenderer();
  renderer.setClock([] { return static_cast<uint64_t>(sprites::threadNanos()); });
  // One frame, from the event pump to after present. Its CPU part, the
  // thread's processor time, is all of it but the SDL calls that take the
  // drawing (timed by the kit's renderer) and the present.
  auto frame = [&](double& cpu) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = sprites::threadNanos();
    SDL_Event event;
    while (SDL_PollEvent(&event)) window.handleEvent(event);
    stage->enterFrame();
    renderer.render(*stage);
    cpu = sprites::threadNanos() - cpuStart - static_cast<double>(renderer.stats().submitNanos);
    SDL_RenderPresent(window.renderer());
    return nanosSince(start);
  };
  const int warmup = sprites::warmUp(frame, options.frames);
  sprites::Figures figures(options.frames);
  const uint64_t allocatedBefore = allocations.load();
  sprites::measure(frame, options.frames, figures);
  const double allocated = static_cast<double>(allocations.load() - allocatedBefore) / options.frames;
  const auto& stats = renderer.stats();
  std::fprintf(stderr,
               "# warmup_frames=%d submissions_per_frame=%u tiles_per_frame=%u allocations_per_frame=%.1f\n",
               warmup, stats.submissions, stats.tiles, allocated);
  sprites::printChecksum(checksum());
  figures.print(options.sprites);

  scene.reset();
  engine.reset();
  plinth::Lib::reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  sprites::Options options;
  if (!sprites::parseOptions(argc, argv, true, options)) return 2;
  try {
    return run(options);
  } catch (const rt::Error& error) {
    std::fprintf(stderr, "# %s\n", error.message().c_str());
    return 1;
  }
}
