#include "plinth/sdl/StageRenderer.hpp"

#include <SDL.h>

#include "plinth/display/Stage.hpp"

namespace plinth::sdl {

void StageRenderer::render(const display::Stage& stage) {
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer_, (stage.color >> 16) & 0xFF, (stage.color >> 8) & 0xFF, stage.color & 0xFF,
                         0xFF);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

}  // namespace plinth::sdl
