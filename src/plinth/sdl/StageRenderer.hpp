#pragma once
// Draws the stage into an SDL renderer, once a frame: the display tree in
// z-order, each object with its concatenated transform and alpha. Sprites
// draw their graphics (vector shapes rasterised with cairo, tile batches as
// textured triangles) beneath their children; bitmaps draw their pixels.
// Textures are kept per BitmapData and per Graphics, re-uploaded when the
// source's version changes, and dropped once the source is disposed or gone.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "plinth/display/Graphics.hpp"
#include "plinth/geom/Matrix.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;
struct SDL_FRect;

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
  explicit StageRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Clears to the stage's background colour, then draws the display tree.
  // Leaves the renderer's draw colour as it found it.
  void render(const display::Stage& stage);
  // Draws one object and its descendants under a parent transform and alpha.
  void renderObject(const display::DisplayObject& object, const geom::Matrix& parent, double parentAlpha);

  // Textures held now (tests check that disposed sources free theirs).
  size_t bitmapTextureCount() const { return bitmaps_.size(); }
  size_t shapeTextureCount() const;
  // Frees the textures of sources that are gone or disposed.
  void collect();

 private:
  struct BitmapTexture {
    std::weak_ptr<const display::BitmapData> source;
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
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

  void drawGraphics(const std::shared_ptr<display::Graphics>& graphics, const geom::Matrix& m, double alpha);
  void drawBitmap(const display::Bitmap& bitmap, const geom::Matrix& m, double alpha);
  void drawText(const text::TextField& field, const geom::Matrix& m, double alpha);
  bool copyTile(SDL_Texture* texture, const geom::Matrix& t, SDL_Color color, const SDL_Rect& src, double u0,
                double v0, std::optional<uint32_t> opaqueColour = std::nullopt);
  // Draw a tile of one opaque colour as the copy would: unturned as a fill,
  // turned and opaque from a one-texel texture of the tinted colour (false
  // when the copy must be made after all).
  void fillTile(const SDL_FRect& dst, SDL_Color color, uint32_t texel);
  bool turnFlatTile(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_Color color,
                    uint32_t texel);
  // Whether the renderer draws on the CPU, where a turned copy's cost is its
  // turned box (a GPU takes the plain copy as cheaply, without texture updates).
  bool software();
  // Whether the quad of (u0, v0)–(u1, v1) under t lies wholly off the target.
  bool outsideTarget(const geom::Matrix& t, double u0, double v0, double u1, double v1) const;
  void drawTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m, double alpha);
  // The texture of the bitmap's current pixels; none for an empty bitmap.
  SDL_Texture* textureOf(const std::shared_ptr<display::BitmapData>& bitmap);
  void buildSegments(const display::Graphics& graphics, GraphicsTextures& cache);
  void drawQuad(SDL_Texture* texture, double x, double y, double w, double h, const geom::Matrix& m,
                double alpha);
  void setScaleMode(SDL_Texture* texture, bool smooth);

  SDL_Renderer* renderer_;
  std::unordered_map<const display::BitmapData*, BitmapTexture> bitmaps_;
  std::unordered_map<const display::Graphics*, GraphicsTextures> shapes_;
  std::unordered_map<const text::TextField*, TextTexture> texts_;
  // The one-texel texture of turnFlatTile and the colour it holds.
  SDL_Texture* flat_ = nullptr;
  uint32_t flatColour_ = 0;
  // Whether the renderer draws on the CPU (-1: not asked yet).
  int software_ = -1;
};

}  // namespace plinth::sdl
