/*
 * Gathers the framework's class descriptors into the single rt::LayerClasses value the runtime
 * reads. Each entry is the address of a class info returned by reference. A function such as
 * Mask::staticClassInfo or Scene::staticClassInfo keeps that info in a function-local static, so
 * the pointer stays valid for the whole run. Two entries come from free functions,
 * masks::tileTypeClassInfo and debug::traceCaptureClassInfo, rather than from a class's
 * staticClassInfo. The engine's descriptor is kept apart, as the only entry of the late list.
 */
#include "corvel/LayerClasses.hpp"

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

namespace corvel {

// The table is built on the first call and the same object is returned on every later call. Since
// C++11, that first initialization runs exactly once even when threads reach it together, and the
// object lives until the program exits.
const rt::LayerClasses& layerClasses() {
  // Derived classes come before their bases in this list: Scene, which Scene.cpp registers with
  // Tweener as its base, sits well before Tweener. Designated initializers must name the members
  // in their declared order, so .classes, .late and .resetState cannot be reordered here.
  // resetState is left null.
  static const rt::LayerClasses layer{
      .classes =
          {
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
          },
      .late = {&Engine::staticClassInfo()},
      .resetState = nullptr,
  };
  // Callers may keep this reference: it points at the function's static object, which is never
  // rebuilt.
  return layer;
}

}  // namespace corvel
