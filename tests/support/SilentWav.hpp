#pragma once
// A decoded sound of silence for playback tests: long enough that it cannot end
// on its own while a test runs, so tests end it through the completion queue.
#include <cstdint>
#include <memory>
#include <vector>

#include "plinth/media/Sound.hpp"
#include "plinth/utils/ByteArray.hpp"

namespace testing_support {

// A 16-bit stereo 44.1 kHz PCM WAV of `frames` frames of silence.
inline std::vector<uint8_t> silentWav(uint32_t frames) {
  std::vector<uint8_t> v;
  auto put = [&v](uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  uint32_t data = frames * 4;
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  put(36 + data, 4);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(44100, 4);
  put(44100 * 4, 4);
  put(4, 2);
  put(16, 2);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put(data, 4);
  v.resize(v.size() + data, 0);
  return v;
}

// `seconds` of silence, decoded.
inline std::shared_ptr<plinth::media::Sound> silentSound(uint32_t seconds = 20) {
  plinth::utils::ByteArray bytes(silentWav(44100 * seconds));
  auto sound = std::make_shared<plinth::media::Sound>();
  sound->loadCompressedDataFromByteArray(bytes, bytes.get_length());
  return sound;
}

}  // namespace testing_support
