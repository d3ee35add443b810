#pragma once
// Sounds made from bytes, and the main thread's side of the audio thread's
// hand-off, for the tests of sound playback.
#include <chrono>
#include <memory>
#include <thread>

#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/utils/ByteArray.hpp"

namespace testing_support {

inline std::shared_ptr<plinth::media::Sound> soundFrom(const plinth::utils::ByteArray& bytes) {
  auto sound = std::make_shared<plinth::media::Sound>();
  sound->loadCompressedDataFromByteArray(bytes, bytes.get_length());
  return sound;
}

// Delivers completions until `done` holds; the bound only keeps a stuck
// device from hanging the test.
template <class Done>
void pumpUntil(Done done) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    plinth::media::SoundChannel::dispatchCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testing_support
