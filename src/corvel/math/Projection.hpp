#pragma once
// The interval a shape covers on an axis, for separating-axis tests.
#include <string>

#include "rt/Object.hpp"

namespace corvel::math {

class Projection : public rt::Object {
  RT_CLASS
 public:
  double max = 0;
  double min = 0;

  // Intervals that only touch overlap.
  virtual bool overlaps(const Projection& other) const;
  // Measured from whichever interval reaches further right, not the shared length.
  virtual double getOverlap(const Projection& other) const;
  std::string toString() const override;
};

}  // namespace corvel::math
