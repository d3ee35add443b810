#pragma once
// Volume and stereo pan applied to a playing sound.
namespace plinth::media {

class SoundTransform {
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  double volume;
  double pan;
};

}  // namespace plinth::media
