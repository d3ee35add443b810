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
  // The stage lets go of its children before it goes.
  Lib::reset();
  LibState::get() = LibState();
  Lib::setURLOpener(nullptr);
  Assets::reset();
  text::Font::clearRegistry();
  net::SharedObject::resetForTesting();
  net::URLLoader::setTransport(nullptr);
  Capabilities::setScreenDPI(std::nullopt);
  system::System::setMemorySource(nullptr);
  ui::Multitouch::supportsTouchEvents = false;
  ui::Multitouch::inputMode = ui::MultitouchInputMode::NONE;
  ui::Multitouch::maxTouchPoints = 0;
  ui::Mouse::onVisibilityChange = nullptr;
  ui::Mouse::show();
  display::Stage::shouldRotateInterface = nullptr;
}
}  // namespace

const rt::LayerClasses& layerClasses() {
  static const rt::LayerClasses layer{.classes = {}, .late = {}, .resetState = resetKitState};
  return layer;
}

}  // namespace plinth
