/*
 * Registers SoundTransform with the runtime, constructing one from up to two arguments, and turns
 * its pan into a gain for each output side.
 */
#include "plinth/media/SoundTransform.hpp"

#include <algorithm>

namespace plinth::media {

namespace {
std::shared_ptr<rt::Object> construct(const std::vector<rt::Value>& args) {
  // A missing or null first argument gives full volume, and a missing second argument gives a
  // centred pan.
  double volume = args.size() > 0 && !args[0].isNull() ? args[0].toReal() : 1;
  double pan = args.size() > 1 ? args[1].toReal() : 0;
  return std::make_shared<SoundTransform>(volume, pan);
}
}  // namespace

const rt::ClassInfo& SoundTransform::staticClassInfo() {
  static const rt::ClassInfo info("plinth.media.SoundTransform", &rt::Object::staticClassInfo(), construct,
                                  [](rt::ClassInfo& c) {
                                    c.addMember("volume", rt::fieldMember(&SoundTransform::volume));
                                    c.addMember("pan", rt::fieldMember(&SoundTransform::pan));
                                  });
  return info;
}

double SoundTransform::leftGain() const {
  // NaN compares false everywhere and leaves full gain.
  return pan > 0 ? std::max(0.0, 1 - std::min(pan, 1.0)) : 1.0;
}

// Mirrors leftGain: pan -0.25 gives right 0.75 and left 1, a pan below -1 gives 0, and NaN leaves
// full gain.
double SoundTransform::rightGain() const { return pan < 0 ? std::max(0.0, 1 + std::max(pan, -1.0)) : 1.0; }

}  // namespace plinth::media
