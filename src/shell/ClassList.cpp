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
#include "corvel/Tween.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/tweens/TweenEvent.hpp"
#include "corvel/tweens/misc/Alarm.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "corvel/utils/ModlibInfo.hpp"
#include "corvel/utils/ModlibInfoBuilder.hpp"
#include "game/Main.hpp"
#include "rt/Object.hpp"
#include "shell/ApplicationMain.hpp"
#include "shell/EmbeddedAssets.hpp"

namespace shell {

void registerClasses() {
  using namespace corvel;
  registerEmbeddedResources();
  for (const rt::ClassInfo* c : {
           &utils::ModlibInfo::staticClassInfo(),
           &utils::ModlibInfoBuilder::staticClassInfo(),
           &utils::Ease::staticClassInfo(),
           &tweens::misc::VarTween::staticClassInfo(),
           &tweens::misc::MultiVarTween::staticClassInfo(),
           &tweens::misc::ColorTween::staticClassInfo(),
           &tweens::misc::Alarm::staticClassInfo(),
           &tweens::TweenEvent::staticClassInfo(),
           &graphics::Graphiclist::staticClassInfo(),
           &Tween::staticClassInfo(),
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
           &Main::staticClassInfo(),
           &Engine::staticClassInfo(),
           &ApplicationMain::staticClassInfo(),
       })
    rt::ClassRegistry::add(*c);
}

}  // namespace shell
