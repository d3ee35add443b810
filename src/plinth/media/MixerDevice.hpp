#pragma once
// The one open SDL_mixer device. Decoding a sound needs it open (the mixer
// converts every sound to the device's format when loading it), so it opens
// on the first decode rather than at start-up.
namespace plinth::media {

class MixerDevice {
 public:
  // Opens the device once: the system's audio output, or the silent dummy
  // output when there is none, so sounds still decode. False when neither opens.
  static bool ensureOpen();
  static bool isOpen();
};

}  // namespace plinth::media
