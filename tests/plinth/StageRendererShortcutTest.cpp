// Shortcuts of the renderer that must leave the picture as it was: tiles of a
// one-colour opaque picture are filled (or turned from one texel) instead of
// copied, and turned tiles wholly off the target are not drawn at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/sdl/StageRenderer.hpp"

namespace plinth::sdl {
namespace {

using display::BitmapData;
using display::Tilesheet;

constexpr int kSize = 48;
// Tiles are cut from pictures this wide: the software renderer copies the
// tiles of such large textures one by one, the path these shortcuts serve.
constexpr int kWide = 520;

// A stage with a patterned backdrop (or black) under one sprite of tiles.
struct TileScene {
  std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(kSize, kSize, 60, 0x000000);
  std::shared_ptr<display::Sprite> sprite = std::make_shared<display::Sprite>();

  explicit TileScene(bool patterned = true) {
    stage->addChild(sprite);
    if (!patterned) return;
    auto backdrop = std::make_shared<BitmapData>(kSize, kSize, true, 0);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        backdrop->setPixel32(x, y,
                             0xFF000000u | static_cast<uint32_t>(x * 5 << 16 | y * 5 << 8 | (x ^ y) * 3));
    stage->addChildAt(std::make_shared<display::Bitmap>(backdrop), 0);
  }
};

// Pixels of the scene drawn by a software renderer over a surface of the
// format, of the given size (rows of `size` pixels).
std::vector<uint32_t> drawn(const TileScene& scene, Uint32 format, int size = kSize) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, format);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    StageRenderer stageRenderer(renderer);
    stageRenderer.render(*scene.stage);
    SDL_RenderFlush(renderer);
  }
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(surface->pixels),
                               static_cast<const uint32_t*>(surface->pixels) + size * size);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return pixels;
}

// Tiles at whole and fractional places, partly outside the surface,
// stretched and shrunk (down to less than a pixel), unturned and turned by
// degrees (clockwise on screen), tinted and faded: x, y, scale x, scale y,
// angle, red, green, blue, alpha.
const std::vector<std::vector<double>> kTiles = {
    {3, 4, 1, 1, 0, 1, 1, 1, 1},
    {10.6, 2.3, 2.5, 0.75, 0, 0.2, 0.9, 0.5, 1},
    {-5.5, 20.2, 3, 2, 0, 1, 0, 0, 0.5},
    {30.9, 30.1, 0.3, 5.2, 0, 0.33, 0.66, 1, 0.25},
    {40, -3.7, 1.9, 1.1, 0, 0.8, 0.8, 0.8, 0.999},
    {20, 40, 0.1, 3, 0, 1, 1, 1, 1},
    {25.5, 10, 0.13, 0.06, 0, 1, 1, 1, 1},
    {12, 12, 4, 4, 0, 0.5, 0.25, 0.125, 0.6},
    {24, 24, 3, 2.5, 33, 0.7, 0.2, 0.9, 1},
    {8.4, 30.7, 1.3, 4, 90, 1, 1, 1, 1},
    {40.2, 12.9, 2.2, 0.6, 207.5, 0.1, 0.5, 0.3, 1},
    {-2, 2, 5, 3, -61, 1, 0.5, 0, 1},
    {30, 44, 0.4, 0.4, 12, 0.9, 0.9, 0.1, 1},
    {16, 16, 2, 2, 140, 1, 1, 1, 0.7},
};

// The same tiles of the colour over a picture that is that colour only where
// the tile lies, or everywhere.
std::shared_ptr<TileScene> sceneOf(uint32_t colour, bool oneColour, bool smooth) {
  auto scene = std::make_shared<TileScene>();
  auto bitmap = std::make_shared<BitmapData>(kWide, 4, true, colour);
  if (!oneColour) bitmap->fillRect(geom::Rectangle(kWide - 1, 0, 1, 4), 0x00000000);
  auto sheet = std::make_shared<Tilesheet>(bitmap);
  sheet->addTileRect(geom::Rectangle(0, 0, 8, 4));
  std::vector<double> data;
  for (const auto& t : kTiles) {
    const double turn = t[4] * M_PI / 180, cs = std::cos(turn), sn = std::sin(turn);
    data.insert(data.end(),
                {t[0], t[1], 0, cs * t[2], sn * t[2], -sn * t[3], cs * t[3], t[5], t[6], t[7], t[8]});
  }
  sheet->drawTiles(*scene->sprite->graphics, data, smooth, 28, static_cast<int32_t>(data.size()));
  return scene;
}

TEST(StageRendererShortcutTest, OneColourTilesAreDrawnAsTheirCopiesWouldBe) {
  for (uint32_t colour : {0xFFFFFFFFu, 0xFF80C041u, 0x80FF8000u}) {
    for (bool smooth : {false, true}) {
      for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        auto filled = drawn(*sceneOf(colour, true, smooth), format);
        auto copied = drawn(*sceneOf(colour, false, smooth), format);
        // The unused byte of a pixel without alpha is no part of the picture.
        const uint32_t picture = format == SDL_PIXELFORMAT_RGB888 ? 0xFFFFFFu : 0xFFFFFFFFu;
        int differing = 0;
        for (size_t i = 0; i < filled.size(); ++i)
          differing += (filled[i] & picture) != (copied[i] & picture);
        EXPECT_EQ(differing, 0) << std::hex << colour << " smooth " << smooth << " format "
                                << SDL_GetPixelFormatName(format);
        // The scene shows the tiles at all.
        EXPECT_NE(copied, drawn(TileScene(), format));
      }
    }
  }
}

// Turned tiles of a two-colour picture around the edges of a kSize target,
// inside, straddling and just outside each of them, over black, all moved by
// `offset`. Whole places: a copy's place is then the same wherever it lies.
std::shared_ptr<TileScene> edgeScene(double offset) {
  auto scene = std::make_shared<TileScene>(false);
  scene->sprite->x = scene->sprite->y = offset;
  auto bitmap = std::make_shared<BitmapData>(kWide, 4, true, 0xFFFFFFFF);
  bitmap->fillRect(geom::Rectangle(0, 0, 4, 2), 0xFF2060E0);
  auto sheet = std::make_shared<Tilesheet>(bitmap);
  sheet->addTileRect(geom::Rectangle(0, 0, 8, 4));
  std::vector<double> data;
  for (double angle : {30.0, 135.0, 250.0})
    for (double at : {-10.0, -7.0, -4.0, -1.0, 3.0, 45.0, 48.0, 51.0, 55.0})
      for (auto [x, y] : {std::pair{at, 20.0}, {20.0, at}, {at, at}}) {
        const double turn = angle * M_PI / 180, cs = std::cos(turn), sn = std::sin(turn);
        data.insert(data.end(), {x, y, 0, cs, sn, -sn, cs, 1, 1, 1, 1});
      }
  sheet->drawTiles(*scene->sprite->graphics, data, false, 28, static_cast<int32_t>(data.size()));
  return scene;
}

TEST(StageRendererShortcutTest, TurnedTilesOffTheTargetGoWithoutTakingAnyVisiblePixel) {
  // Drawn in the middle of a target three times as wide, no tile is off it:
  // the small target must show exactly the middle of the large one.
  auto small = drawn(*edgeScene(0), SDL_PIXELFORMAT_ARGB8888);
  auto large = drawn(*edgeScene(kSize), SDL_PIXELFORMAT_ARGB8888, 3 * kSize);
  int differing = 0, shown = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const uint32_t middle = large[(y + kSize) * 3 * kSize + x + kSize];
      differing += small[y * kSize + x] != middle;
      shown += (middle & 0xFFFFFF) != 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(shown, 100);
}

}  // namespace
}  // namespace plinth::sdl
