#pragma once
// The instances of the sound asset classes (effects and music tracks alike):
// the class's embedded WAV or Ogg Vorbis data, decoded when constructed.
#include "plinth/media/Sound.hpp"

class EmbeddedSound : public plinth::media::Sound {
  // Only create() can name it: the object is never left without its data.
  struct Key {
    explicit Key() = default;
  };

 public:
  // Arguments: stream and loader context (both ignored), play-as-music flag
  // (default false).
  static std::shared_ptr<EmbeddedSound> create(const rt::ClassInfo& assetClass,
                                               const std::vector<rt::Value>& args);

  EmbeddedSound(Key, const rt::ClassInfo& assetClass) : class_(assetClass) {}
  const rt::ClassInfo& classInfo() const override { return class_; }

 private:
  const rt::ClassInfo& class_;
};
