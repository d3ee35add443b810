#pragma once
// Draws the stage into the window's renderer, once a frame. This is where the
// display tree gets drawn; for now a frame is the background colour alone.
struct SDL_Renderer;

namespace plinth::display {
class Stage;
}

namespace plinth::sdl {

class StageRenderer {
 public:
  explicit StageRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Clears to the stage's background colour, then draws the display tree.
  // Leaves the renderer's draw colour as it found it.
  void render(const display::Stage& stage);

 private:
  SDL_Renderer* renderer_;
};

}  // namespace plinth::sdl
