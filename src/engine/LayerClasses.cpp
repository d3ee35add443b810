/*
 * Builds the engine's class list once: the engine classes in a fixed order, KEngine alone in the
 * late slot, and no state resetter.
 */
#include "engine/LayerClasses.hpp"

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

namespace engine {

const rt::LayerClasses& layerClasses() {
  // A function-local static, built on the first call and returned unchanged afterwards. Each
  // staticClassInfo it calls is itself created on first use, so the list never reads a class info
  // before it exists, whatever the order of static initialisation.
  static const rt::LayerClasses layer{
      .classes =
          {
              &KVirtualPad::staticClassInfo(),
              &KTimer::staticClassInfo(),
              &KText::staticClassInfo(),
              &KSound::staticClassInfo(),
              &KScene::staticClassInfo(),
              &KPVector::staticClassInfo(),
              &KP5::staticClassInfo(),
              &KLib::staticClassInfo(),
              &KInput::staticClassInfo(),
              &KImage::staticClassInfo(),
              &KCollisionData::staticClassInfo(),
              &SatCircle::staticClassInfo(),
              &SatPolygon::staticClassInfo(),
              &KSatCollider::staticClassInfo(),
              &Zone::staticClassInfo(),
              &KEntity::staticClassInfo(),
              &KData::staticClassInfo(),
          },
      .late = {&KEngine::staticClassInfo()},
      .resetState = nullptr,
  };
  return layer;
}

}  // namespace engine
