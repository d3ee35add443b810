#include "plinth/LayerClasses.hpp"

#include "plinth/Assets.hpp"
#include "plinth/Capabilities.hpp"
#include "plinth/Lib.hpp"
#include "plinth/LibState.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/URLLoader.hpp"
#include "plinth/system/System.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/ui/Mouse.hpp"
#include "plinth/ui/Multitouch.hpp"

namespace plinth {

namespace {
void resetKitState() {
  // A playing channel keeps its sound's listeners (and what they hold) alive.
  media::SoundChannel::stopAll();
  // Callbacks a test installed may point into it: dropped before anything
  // they could be called from goes.
  Lib::setClock(nullptr);
  Lib::setURLOpener(nullptr);
  system::System::setMemorySource(nullptr);
  display::Stage::shouldRotateInterface = nullptr;
  ui::Mouse::onVisibilityChange = nullptr;
  ui::Mouse::show();
  // The stage lets go of its children before it goes.
  Lib::reset();
  LibState::get() = LibState();
  Assets::reset();
  text::Font::clearRegistry();
  net::SharedObject::forgetOpenObjects();
  net::URLLoader::setTransport(nullptr);
  Capabilities::setScreenDPI(std::nullopt);
  ui::Multitouch::supportsTouchEvents = false;
  ui::Multitouch::inputMode = ui::MultitouchInputMode::NONE;
  ui::Multitouch::maxTouchPoints = 0;
}
}  // namespace

const rt::LayerClasses& layerClasses() {
  static const rt::LayerClasses layer{.classes = {}, .late = {}, .resetState = resetKitState};
  return layer;
}

}  // namespace plinth
