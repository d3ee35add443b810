/*
 * Collects, once, the runtime class descriptions of the game's classes for the runtime layer. The
 * prototypes, managers, layouts and entities go in `classes`. The document class and Main are kept
 * apart in `late`. No reset hook is given. The list lives in a function-local static: it is built
 * on the first call, and every call returns the same object by reference.
 */
#include "game/LayerClasses.hpp"

#include "game/DocumentClass.hpp"
#include "game/Main.hpp"
#include "game/entities/Bkg.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/Credits.hpp"
#include "game/entities/DblJumpDisplay.hpp"
#include "game/entities/FullscreenDisplay.hpp"
#include "game/entities/HUD.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/LogoIntro.hpp"
#include "game/entities/LogoTitre.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/PlatformDyingDisplay.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Global.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "game/managers/SoundBank.hpp"
#include "game/prototypes/ColoredEntity.hpp"
#include "game/prototypes/RectButton.hpp"
#include "game/prototypes/Terminal.hpp"
#include "game/prototypes/TerminalAction.hpp"

namespace game {

// Each entry is the address of the object that a class's staticClassInfo() returns by reference.
// The ones shown in this document keep that object in a function-local static, so their pointers
// stay valid for the rest of the run. Adding a game class means adding its entry here.
const rt::LayerClasses& layerClasses() {
  // Initialised on the first call only. The language makes this construction happen once, even
  // when the first calls come from several threads.
  static const rt::LayerClasses layer{
      .classes =
          {
              &::prototypes::TerminalAction::staticClassInfo(),
              &::prototypes::RectButton::staticClassInfo(),
              &::managers::SoundBank::staticClassInfo(),
              &::managers::ScoreHub::staticClassInfo(),
              &::managers::Playground::staticClassInfo(),
              &::managers::InputHub::staticClassInfo(),
              &::layouts::Intro::staticClassInfo(),
              &::layouts::Global::staticClassInfo(),
              &::layouts::GameOver::staticClassInfo(),
              &::layouts::Game::staticClassInfo(),
              &::layouts::Accueil::staticClassInfo(),
              &::entities::TimeBar::staticClassInfo(),
              &::entities::SysConsole::staticClassInfo(),
              &::entities::Player::staticClassInfo(),
              &::entities::PlatformDyingDisplay::staticClassInfo(),
              &::entities::Platform::staticClassInfo(),
              &::entities::NewHiscoreAlert::staticClassInfo(),
              &::entities::LogoTitre::staticClassInfo(),
              &::entities::LogoIntro::staticClassInfo(),
              &::entities::HiScoreDisplay::staticClassInfo(),
              &::entities::HUD::staticClassInfo(),
              &::entities::FullscreenDisplay::staticClassInfo(),
              &::entities::DblJumpDisplay::staticClassInfo(),
              &::entities::Credits::staticClassInfo(),
              &::prototypes::Terminal::staticClassInfo(),
              &::entities::Cadre::staticClassInfo(),
              &::entities::Bkg::staticClassInfo(),
              &::prototypes::ColoredEntity::staticClassInfo(),
          },
      .late = {&::DocumentClass::staticClassInfo(), &::Main::staticClassInfo()},
      .resetState = nullptr,
  };
  return layer;
}

}  // namespace game
