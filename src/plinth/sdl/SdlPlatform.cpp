// The default platform: SDL2 and its image, font and mixer libraries for the
// window, input, pictures, text and sound; cairo for drawing; libcurl for
// transfers; POSIX calls for the store's files.
#include <memory>

#include "plinth/cairo/CairoPainter.hpp"
#include "plinth/curl/CurlTransport.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/posix/PosixFileSystem.hpp"
#include "plinth/sdl/SdlAudioDevice.hpp"
#include "plinth/sdl/SdlDesktop.hpp"
#include "plinth/sdl/SdlFontEngine.hpp"
#include "plinth/sdl/SdlImageCodec.hpp"
#include "plinth/sdl/SdlWindow.hpp"

namespace plinth::platform {

Platform defaultPlatform() {
  Platform p;
  p.windows = [](const Lib::WindowRequest& request) { return std::make_unique<sdl::SdlWindow>(request); };
  p.desktop = std::make_shared<sdl::SdlDesktop>();
  p.files = std::make_shared<posix::PosixFileSystem>();
  p.images = std::make_shared<sdl::SdlImageCodec>();
  p.painter = std::make_shared<cairo::CairoPainter>();
  p.fonts = std::make_shared<sdl::SdlFontEngine>();
  p.audio = std::make_shared<sdl::SdlAudioDevice>();
  p.transport = [] { return std::make_shared<curl::CurlTransport>(); };
  return p;
}

}  // namespace plinth::platform
