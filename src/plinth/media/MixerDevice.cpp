/*
 * Opens the SDL audio subsystem and mixer device at most once per process, falling back to SDL's
 * dummy driver, and keeps the result in a file-wide flag.
 */
#include "plinth/media/MixerDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

namespace plinth::media {

namespace {
bool opened = false;

bool openWithCurrentDriver() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // Undoes the subsystem start so that the retry with another driver initialises it afresh.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}
}  // namespace

bool MixerDevice::ensureOpen() {
  if (opened) return true;
  opened = openWithCurrentDriver();
  if (!opened) {
    // The final 1 overwrites any driver chosen before.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = openWithCurrentDriver();
  }
  if (opened) Mix_Init(MIX_INIT_OGG);
  return opened;
}

bool MixerDevice::isOpen() { return opened; }

}  // namespace plinth::media
