#pragma once
// The seam between the kit's model and the platform libraries. The model
// (display tree, events, bitmaps, text, sound, store, net) calls the platform
// only through the interfaces in this folder; backends implement them in
// their own folders (sdl/, cairo/, curl/, headless/), the only code that
// includes a platform library's headers, and no model file includes a
// backend's header.
//
// To add a backend: implement the interfaces it replaces in a folder of its
// own, then either change defaultPlatform() (in sdl/SdlPlatform.cpp) or, at
// the program's start, install() a Platform whose members are the new ones.
#include <functional>
#include <memory>

#include "plinth/platform/Window.hpp"

namespace plinth::net {
class URLTransport;
}

namespace plinth::platform {

class AudioDevice;
class Desktop;
class FileSystem;
class FontEngine;
class ImageCodec;
class Painter;

// One implementation of each interface. Objects the model keeps for the whole
// run are held here; what it makes for each use (a transport) comes from a
// factory. Every member must be set.
struct Platform {
  WindowFactory windows;
  std::shared_ptr<Desktop> desktop;
  std::shared_ptr<FileSystem> files;
  std::shared_ptr<ImageCodec> images;
  std::shared_ptr<Painter> painter;
  std::shared_ptr<FontEngine> fonts;
  std::shared_ptr<AudioDevice> audio;
  // Makes the transport URL loaders use (once, at the first load).
  std::function<std::shared_ptr<net::URLTransport>()> transport;
};

// The platform in use: the one installed, or else defaultPlatform(), made on
// first use. Backends start nothing until they are first called.
const Platform& current();
// Replaces the platform in use (tests, a port); call it before the kit uses
// the platform, or between uses that keep nothing of it (no open window, no
// sound playing).
void install(Platform platform);

// The platform the kit runs on unless told otherwise: defined by the default
// backend (SDL2 window, input, images, fonts and sound; cairo drawing;
// libcurl transfers; POSIX files).
Platform defaultPlatform();

}  // namespace plinth::platform
