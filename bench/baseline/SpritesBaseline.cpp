// The sprite scene of brimvex_sprites written by hand directly on SDL2, as the
// yardstick the engine is measured against in the same run: the update, one
// array of SDL_Vertex quads built each frame, one SDL_RenderGeometry.
//   brimvex_sprites_baseline N F
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../SpriteScene.hpp"

namespace {

using sprites::Clock;
using sprites::nanosSince;

// The four corners of each sprite, local (-16, -16) at uv (0, 0).
void buildQuads(const std::vector<sprites::Sprite>& list, std::vector<SDL_Vertex>& vertices) {
  // Fills four vertices per sprite through a moving pointer; `vertices` must already hold 4 ×
  // list.size() entries, which `run` allocates once.
  SDL_Vertex* v = vertices.data();
  for (const sprites::Sprite& s : list) {
    double cs = std::cos(s.rot), sn = std::sin(s.rot);
    SDL_Color color{sprites::toByte(s.r), sprites::toByte(s.g), sprites::toByte(s.b), sprites::toByte(s.a)};
    const double h = sprites::kSize / 2.0;
    // Corner order top-left, top-right, bottom-left, bottom-right; k & 1 gives u and k >> 1 gives
    // v, so k = 2 maps to uv (0, 1).
    const double corners[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
    for (int k = 0; k < 4; ++k) {
      double lx = corners[k][0], ly = corners[k][1];
      // Rotates the local corner by `rot` and then moves it to the sprite's centre; at rot = 0
      // corner 0 lands at (x − 16, y − 16).
      v->position.x = static_cast<float>(s.x + cs * lx - sn * ly);
      v->position.y = static_cast<float>(s.y + sn * lx + cs * ly);
      v->color = color;
      v->tex_coord.x = static_cast<float>(k & 1);
      v->tex_coord.y = static_cast<float>(k >> 1);
      ++v;
    }
  }
}

int run(const sprites::Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "# cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("brimvex_sprites_baseline", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, sprites::kWidth, sprites::kHeight, 0);
  // A renderer is only asked for once the window exists, so both failures meet in one check.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "# cannot open the window or its renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::fprintf(stderr, "# baseline renderer=%s\n", info.name);

  std::vector<uint32_t> pixels = sprites::texturePixels();
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           sprites::kSize, sprites::kSize);
  // The pitch is 4 bytes for each of the kSize pixels in a row of ARGB8888.
  SDL_UpdateTexture(texture, nullptr, pixels.data(), sprites::kSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

  std::vector<sprites::Sprite> list = sprites::makeSprites(options.sprites);
  std::vector<SDL_Vertex> vertices(list.size() * 4);
  std::vector<int> indices;
  indices.reserve(list.size() * 6);
  // Two triangles per quad over its vertices 4q..4q+3; for q = 1 the indices are 4, 5, 6, 6, 5, 7.
  // They never change, so they are built once.
  for (int q = 0; q < options.sprites; ++q)
    for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(4 * q + i);

  // One frame: from the event pump to after present. Its CPU part, the
  // thread's processor time, ends before the first SDL submission call.
  auto frame = [&](double& cpu) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = sprites::threadNanos();
    SDL_Event event;
    // Events are drained so the window keeps being serviced, but none of them is acted on.
    while (SDL_PollEvent(&event)) {
    }
    for (sprites::Sprite& s : list) sprites::step(s.x, s.y, s.vx, s.vy, s.rot, s.vrot);
    buildQuads(list, vertices);
    // The CPU figure covers the update and the quad build only.
    cpu = sprites::threadNanos() - cpuStart;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderPresent(renderer);
    return nanosSince(start);
  };
  // Warm-up frames also move the sprites, so the checksum reflects warm-up plus measured frames.
  const int warmup = sprites::warmUp(frame, options.frames);
  sprites::Figures figures(options.frames);
  sprites::measure(frame, options.frames, figures);
  std::fprintf(stderr, "# warmup_frames=%d\n", warmup);
  double sum = 0;
  // The sum of positions depends only on N and the frame counts, so it must match the engine's
  // run.
  for (const sprites::Sprite& s : list) sum += s.x + s.y;
  sprites::printChecksum(sum);
  figures.print(options.sprites);

  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  sprites::Options options;
  // Passing false means a `--mode` argument makes the usage check fail, returning 2.
  if (!sprites::parseOptions(argc, argv, false, options)) return 2;
  return run(options);
}
