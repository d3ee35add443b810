#pragma once
// Puts the static state of the game and of every layer under it back to what
// a fresh test process starts with, so a test run in one process with others
// sees the same world as a test run alone. Fixtures call resetGameStatics()
// first in SetUp, before they build what their tests need, and last in
// TearDown, after they have released their own objects.
#include <cstdlib>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Sfx.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/utils/Data.hpp"
#include "corvel/utils/Draw.hpp"
#include "corvel/utils/Ease.hpp"
#include "corvel/utils/Gesture.hpp"
#include "corvel/utils/Input.hpp"
#include "corvel/utils/ModlibInfo.hpp"
#include "engine/KData.hpp"
#include "engine/KEngine.hpp"
#include "engine/KInput.hpp"
#include "engine/KP5.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "plinth/Assets.hpp"
#include "plinth/Lib.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/text/Font.hpp"
#include "plinth/ui/Multitouch.hpp"
#include "rt/Object.hpp"

namespace game_testing {

// Stops every sound still playing and drops the completions already reported.
// A playing effect is kept alive by its channel, and its completion callback
// may point into objects a finished test has freed (a sound bank, a scene):
// left playing, it would fire during a later test.
inline void stopAllSounds() {
  for (;;) {
    corvel::Sfx* playing = nullptr;
    for (auto& [type, list] : corvel::Sfx::_typePlaying)
      if (!list.empty()) {
        playing = list.front();
        break;
      }
    if (!playing) break;
    // stop() takes the effect off its group's list; one without a channel is taken off by hand.
    if (!playing->stop()) playing->removePlaying();
  }
  plinth::media::SoundChannel::dispatchCompletions();
}

inline void resetGameStatics() {
  stopAllSounds();

  // The platform kit: no stage, the real clock, no asset library, no class
  // registered by name (so the asset front makes no default library until
  // the embedded assets are registered again), no font, no open store.
  plinth::Lib::reset();
  plinth::Lib::setClock(nullptr);
  plinth::Lib::setURLOpener(nullptr);
  plinth::Assets::reset();
  rt::ClassRegistry::clear();
  plinth::text::Font::clearRegistry();
  plinth::net::SharedObject::resetForTesting();
  plinth::ui::Multitouch::supportsTouchEvents = false;
  plinth::ui::Multitouch::inputMode = plinth::ui::MultitouchInputMode::NONE;
  plinth::ui::Multitouch::maxTouchPoints = 0;
  // The C library's generator as a new process has it (srand(1)).
  std::srand(1);

  // The framework.
  corvel::CV::initStatics();
  corvel::Sfx::initStatics();
  corvel::utils::Input::initStatics();
  corvel::utils::Draw::initStatics();
  corvel::utils::Data::initStatics();
  corvel::utils::Gesture::initStatics();
  corvel::utils::Ease::initStatics();
  corvel::utils::ModlibInfo::initStatics();
  corvel::graphics::atlas::AtlasData::resetStatics();
  corvel::graphics::atlas::Atlas::smooth = false;
  corvel::graphics::Image::_flips.clear();

  // The engine.
  engine::KEngine::initStatics();
  engine::KTimer::initStatics();
  engine::KInput::initStatics();
  engine::KP5::resetStatics();
  engine::KData::initStatics();

  // The game.
  Main::initStatics();
  managers::InputHub::initStatics();
  managers::Playground::initStatics();
  managers::ScoreHub::initStatics();
}

}  // namespace game_testing
