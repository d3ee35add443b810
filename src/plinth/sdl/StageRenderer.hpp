#pragma once
// Draws the stage into an SDL renderer, once a frame: the display tree in
// z-order, each object with its concatenated transform and alpha. Sprites
// draw their graphics (vector shapes rasterised with cairo, tile batches as
// textured triangles) beneath their children; bitmaps draw their pixels.
// Tiles are turned into vertices straight from their records, and a run of
// tiles with one texture, blend and smoothing, across batches and sprites, goes
// to SDL as one geometry call. Textures are kept per BitmapData and per
// Graphics, re-uploaded when the source's version changes, and dropped once
// the source is disposed or gone.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "plinth/display/Graphics.hpp"
#include "plinth/geom/Matrix.hpp"

namespace plinth::display {
class Bitmap;
class BitmapData;
class DisplayObject;
class Stage;
}  // namespace plinth::display

namespace plinth::text {
class TextField;
}

namespace plinth::sdl {

class StageRenderer {
 public:
  // What the last render handed to SDL. submitNanos is the time spent inside
  // the SDL calls that take drawing (clear, geometry, copies, flushes), so
  // that benchmarks can tell the kit's own work from the renderer's.
  struct Stats {
    uint32_t submissions = 0;  // geometry and copy calls
    uint32_t tiles = 0;        // tiles that reached a geometry call
    uint32_t colourScans = 0;  // pictures read whole for a flat colour
    uint64_t submitNanos = 0;
  };

  explicit StageRenderer(SDL_Renderer* renderer);
  virtual ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Clears to the stage's background colour, then draws the display tree; all
  // of it is handed to SDL before it returns. Leaves the renderer's draw
  // colour as it found it.
  void render(const display::Stage& stage);
  const Stats& stats() const { return stats_; }
  // The clock submitNanos is read on, in nanoseconds: the performance counter
  // unless a benchmark sets another (the thread's processor time, say).
  void setClock(uint64_t (*clock)()) { clock_ = clock; }

  // Textures held now (tests check that disposed sources free theirs).
  size_t bitmapTextureCount() const;
  size_t shapeTextureCount() const;
  // Frees the textures of sources that are gone or disposed.
  void collect();

 protected:
  // Textures padded or not whatever the renderer (tests of the unpadded
  // path on the software renderer).
  StageRenderer(SDL_Renderer* renderer, bool padTextures);
  // A static ARGB texture from the renderer; none when it refuses (larger
  // than it takes, or out of memory).
  virtual SDL_Texture* createTexture(int width, int height);

 private:
  struct BitmapTexture {
    std::weak_ptr<const display::BitmapData> source;
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    bool refused = false;  // the renderer gave no texture for this version of the pixels
    // Every pixel is this opaque colour (ARGB), so tiles of it can be filled.
    std::optional<uint32_t> opaqueColour;
  };
  struct ShapeTexture {
    SDL_Texture* texture = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
  };
  struct TextTexture {
    std::weak_ptr<const rt::Object> source;
    uint32_t version = 0;
    std::shared_ptr<display::BitmapData> pixels;
  };
  struct GraphicsTextures {
    std::weak_ptr<const display::Graphics> source;
    uint32_t version = 0;
    std::vector<ShapeTexture> segments;  // one per run of vector commands
  };

  // The tiles waiting for their geometry call share these.
  struct TileRun {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool smooth = false;
    bool operator==(const TileRun&) const = default;
  };

  // Draws one object and its descendants under a parent transform and alpha.
  void renderObject(const display::DisplayObject& object, const geom::Matrix& parent, double parentAlpha);
  void drawGraphics(const std::shared_ptr<display::Graphics>& graphics, const geom::Matrix& m, double alpha);
  void drawBitmap(const display::Bitmap& bitmap, const geom::Matrix& m, double alpha);
  void drawText(const text::TextField& field, const geom::Matrix& m, double alpha);
  void drawTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m, double alpha);
  // Appends the batch's tiles to the pending run as vertices.
  void appendTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m, double alpha);
  // Tile by tile, each one copied where it can be (see the .cpp).
  void copyTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m, double alpha,
                 SDL_Texture* texture);
  bool copyTile(SDL_Texture* texture, const geom::Matrix& t, SDL_Color color, const SDL_Rect& src, double u0,
                double v0, std::optional<uint32_t> opaqueColour = std::nullopt);
  // Draw a tile of one opaque colour as the copy would: unturned as a fill,
  // turned and opaque from a one-texel texture of the tinted colour (false
  // when the copy must be made after all).
  void fillTile(const SDL_FRect& dst, SDL_Color color, uint32_t texel);
  bool turnFlatTile(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_Color color,
                    uint32_t texel);
  // Whether the picture's tiles are copied one by one rather than drawn as
  // triangles: on the software renderer, for pictures too large for its
  // triangles (see the .cpp).
  bool copiesTiles(const display::BitmapData& picture) const;
  // Whether the quad of (u0, v0)-(u1, v1) under t lies wholly off the target.
  bool outsideTarget(const geom::Matrix& t, double u0, double v0, double u1, double v1) const;
  // Hands the pending run to SDL in one geometry call. Every other drawing
  // calls it first, so that SDL receives everything in stage order.
  void submitTiles();
  // The texture of the bitmap's current pixels; none for an empty bitmap, or
  // one the renderer refused, which is asked for again only once it changes.
  SDL_Texture* textureOf(const std::shared_ptr<display::BitmapData>& bitmap);
  void upload(SDL_Texture* texture, const display::BitmapData& bitmap);
  void buildSegments(const display::Graphics& graphics, GraphicsTextures& cache);
  void drawQuad(SDL_Texture* texture, double x, double y, double w, double h, const geom::Matrix& m,
                double alpha);
  void setScaleMode(SDL_Texture* texture, bool smooth);

  SDL_Renderer* renderer_;
  // Textures carry one more column and row, copies of their last, where the
  // renderer's triangles never reach a texture's last texel; tiles of large
  // textures are copied there (see the .cpp).
  bool padTextures_ = false;
  std::unordered_map<const display::BitmapData*, BitmapTexture> bitmaps_;
  std::unordered_map<const display::Graphics*, GraphicsTextures> shapes_;
  std::unordered_map<const text::TextField*, TextTexture> texts_;
  TileRun run_;
  // The pending run: vertexCount_ vertices at the front of vertices_, which
  // only grows, like quadIndices_ (0, 1, 2, 2, 1, 3 per quad), so that a
  // steady frame allocates nothing.
  std::vector<SDL_Vertex> vertices_;
  size_t vertexCount_ = 0;
  std::vector<int> quadIndices_;
  std::vector<uint32_t> padded_;  // scratch for padded uploads
  // The one-texel texture of turnFlatTile and the colour it holds.
  SDL_Texture* flat_ = nullptr;
  uint32_t flatColour_ = 0;
  // Whether the renderer is SDL's software one, which draws on the CPU: a
  // turned copy's cost there is its turned box (a GPU takes the plain copy as
  // cheaply, without texture updates).
  bool software_ = false;
  Stats stats_;
  uint64_t (*clock_)();
};

}  // namespace plinth::sdl
