#pragma once
// One collision as the framework reports it. separator is the move that takes
// `me` out of `other`: unitVector × |overlap|. The vectors are copies.
#include <memory>

#include "engine/KPVector.hpp"
#include "engine/sat/Result.hpp"
#include "rt/Object.hpp"

namespace engine {

class KEntity;

class KCollisionData : public rt::Object {
  RT_CLASS
 public:
  // The owners are read from the shapes' "parent" members by name.
  explicit KCollisionData(const sat::Result& result);

  std::shared_ptr<KEntity> me;
  std::shared_ptr<KEntity> other;
  std::shared_ptr<KPVector> unitVector;
  std::shared_ptr<KPVector> separator;
  double overlap = 0;
};

}  // namespace engine
