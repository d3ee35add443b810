// The program's classes in their one fixed registration order: every class
// stands before its base, so running the static initialisers in reverse sets
// a base's statics before any subclass's initialiser sees them.
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/Sfx.hpp"
#include "corvel/Tween.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/debug/LayerLabel.hpp"
#include "corvel/debug/LayerList.hpp"
#include "corvel/debug/MaskLabel.hpp"
#include "corvel/debug/TraceCapture.hpp"
#include "corvel/debug/VisibleLabel.hpp"
#include "corvel/graphics/Animation.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "corvel/graphics/Text.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TextureAtlas.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "corvel/masks/Circle.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/masks/Pixelmask.hpp"
#include "corvel/masks/Polygon.hpp"
#include "corvel/masks/SlopedGrid.hpp"
#include "corvel/masks/TileType.hpp"
#include "corvel/math/Projection.hpp"
#include "corvel/math/Vector.hpp"
#include "corvel/tweens/TweenEvent.hpp"
#include "corvel/tweens/misc/Alarm.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Data.hpp"
#include "corvel/utils/Draw.hpp"
#include "corvel/utils/Ease.hpp"
#include "corvel/utils/Gesture.hpp"
#include "corvel/utils/GestureType.hpp"
#include "corvel/utils/Input.hpp"
#include "corvel/utils/Joystick.hpp"
#include "corvel/utils/Key.hpp"
#include "corvel/utils/ModlibInfo.hpp"
#include "corvel/utils/ModlibInfoBuilder.hpp"
#include "corvel/utils/Touch.hpp"
#include "engine/KCollisionData.hpp"
#include "engine/KData.hpp"
#include "engine/KEngine.hpp"
#include "engine/KEntity.hpp"
#include "engine/KImage.hpp"
#include "engine/KInput.hpp"
#include "engine/KLib.hpp"
#include "engine/KP5.hpp"
#include "engine/KPVector.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/KScene.hpp"
#include "engine/KSound.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "engine/KVirtualPad.hpp"
#include "engine/SatCircle.hpp"
#include "engine/SatPolygon.hpp"
#include "engine/Zone.hpp"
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
#include "rt/Object.hpp"
#include "shell/ApplicationMain.hpp"
#include "shell/EmbeddedAssets.hpp"

namespace shell {

void registerClasses() {
  using namespace corvel;
  registerEmbeddedResources();
  for (const rt::ClassInfo* c : {
           &prototypes::TerminalAction::staticClassInfo(),
           &prototypes::RectButton::staticClassInfo(),
           &managers::SoundBank::staticClassInfo(),
           &managers::ScoreHub::staticClassInfo(),
           &managers::Playground::staticClassInfo(),
           &managers::InputHub::staticClassInfo(),
           &layouts::Intro::staticClassInfo(),
           &layouts::Global::staticClassInfo(),
           &layouts::GameOver::staticClassInfo(),
           &layouts::Game::staticClassInfo(),
           &layouts::Accueil::staticClassInfo(),
           &entities::TimeBar::staticClassInfo(),
           &entities::SysConsole::staticClassInfo(),
           &entities::Player::staticClassInfo(),
           &entities::PlatformDyingDisplay::staticClassInfo(),
           &entities::Platform::staticClassInfo(),
           &entities::NewHiscoreAlert::staticClassInfo(),
           &entities::LogoTitre::staticClassInfo(),
           &entities::LogoIntro::staticClassInfo(),
           &entities::HiScoreDisplay::staticClassInfo(),
           &entities::HUD::staticClassInfo(),
           &entities::FullscreenDisplay::staticClassInfo(),
           &entities::DblJumpDisplay::staticClassInfo(),
           &entities::Credits::staticClassInfo(),
           &prototypes::Terminal::staticClassInfo(),
           &entities::Cadre::staticClassInfo(),
           &entities::Bkg::staticClassInfo(),
           &prototypes::ColoredEntity::staticClassInfo(),
           &engine::KVirtualPad::staticClassInfo(),
           &engine::KTimer::staticClassInfo(),
           &engine::KText::staticClassInfo(),
           &engine::KSound::staticClassInfo(),
           &engine::KScene::staticClassInfo(),
           &engine::KPVector::staticClassInfo(),
           &engine::KP5::staticClassInfo(),
           &engine::KLib::staticClassInfo(),
           &engine::KInput::staticClassInfo(),
           &engine::KImage::staticClassInfo(),
           &engine::KCollisionData::staticClassInfo(),
           &engine::SatCircle::staticClassInfo(),
           &engine::SatPolygon::staticClassInfo(),
           &engine::KSatCollider::staticClassInfo(),
           &engine::Zone::staticClassInfo(),
           &engine::KEntity::staticClassInfo(),
           &engine::KData::staticClassInfo(),
           &utils::Touch::staticClassInfo(),
           &utils::Key::staticClassInfo(),
           &utils::Joystick::staticClassInfo(),
           &utils::Input::staticClassInfo(),
           &utils::ModlibInfo::staticClassInfo(),
           &utils::ModlibInfoBuilder::staticClassInfo(),
           &utils::Gesture::staticClassInfo(),
           &utils::GestureType::staticClassInfo(),
           &utils::Ease::staticClassInfo(),
           &utils::Draw::staticClassInfo(),
           &utils::Data::staticClassInfo(),
           &tweens::misc::VarTween::staticClassInfo(),
           &tweens::misc::MultiVarTween::staticClassInfo(),
           &tweens::misc::ColorTween::staticClassInfo(),
           &tweens::misc::Alarm::staticClassInfo(),
           &tweens::TweenEvent::staticClassInfo(),
           &math::Vector::staticClassInfo(),
           &masks::SlopedGrid::staticClassInfo(),
           &masks::tileTypeClassInfo(),
           &masks::Polygon::staticClassInfo(),
           &math::Projection::staticClassInfo(),
           &masks::Pixelmask::staticClassInfo(),
           &masks::Grid::staticClassInfo(),
           &masks::Circle::staticClassInfo(),
           &graphics::atlas::TileAtlas::staticClassInfo(),
           &graphics::atlas::TextureAtlas::staticClassInfo(),
           &graphics::atlas::AtlasRegion::staticClassInfo(),
           &graphics::atlas::AtlasData::staticClassInfo(),
           &graphics::atlas::Atlas::staticClassInfo(),
           &graphics::Text::staticClassInfo(),
           &graphics::Spritemap::staticClassInfo(),
           &graphics::Image::staticClassInfo(),
           &graphics::Graphiclist::staticClassInfo(),
           &graphics::Animation::staticClassInfo(),
           &debug::LayerList::staticClassInfo(),
           &debug::LayerLabel::staticClassInfo(),
           &debug::MaskLabel::staticClassInfo(),
           &debug::VisibleLabel::staticClassInfo(),
           &debug::Console::staticClassInfo(),
           &debug::traceCaptureClassInfo(),
           &Tween::staticClassInfo(),
           &Sfx::staticClassInfo(),
           &Screen::staticClassInfo(),
           &Scene::staticClassInfo(),
           &Graphic::staticClassInfo(),
           &Entity::staticClassInfo(),
           &CV::staticClassInfo(),
           &masks::Masklist::staticClassInfo(),
           &masks::Hitbox::staticClassInfo(),
           &Mask::staticClassInfo(),
           &Tweener::staticClassInfo(),
       })
    rt::ClassRegistry::add(*c);
  // The asset classes and the asset catalogue.
  registerEmbeddedAssets();
  for (const rt::ClassInfo* c : {
           &DocumentClass::staticClassInfo(),
           &Main::staticClassInfo(),
           &engine::KEngine::staticClassInfo(),
           &Engine::staticClassInfo(),
           &ApplicationMain::staticClassInfo(),
       })
    rt::ClassRegistry::add(*c);
}

}  // namespace shell
