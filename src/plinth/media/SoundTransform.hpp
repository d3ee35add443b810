#pragma once
// Volume and stereo pan applied to a playing sound. Volume may exceed 1 (the
// backend amplifies); pan runs from -1 (left only) to 1 (right only).
#include "rt/Object.hpp"

namespace plinth::media {

class SoundTransform : public rt::Object {
  RT_CLASS
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  double volume;
  double pan;

  // The gains of the two output sides that `pan` stands for: full on the side
  // panned towards, reduced linearly on the other.
  double leftGain() const;
  double rightGain() const;
};

}  // namespace plinth::media
