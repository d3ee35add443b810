/*
 * Tests loading a Sound from in-memory bytes. A helper builds a minimal silent PCM WAV, and the
 * tests check decoding, the load counters, the length in milliseconds, loading forced as music,
 * and the error raised for undecodable or empty data.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plinth/media/Sound.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"

using plinth::media::Sound;
using plinth::utils::ByteArray;

namespace {
// Writes the value little-endian, lowest byte first, as WAV headers require.
void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

// A 16-bit stereo 44.1 kHz PCM WAV of `frames` frames of silence.
std::vector<uint8_t> wav(uint32_t frames) {
  std::vector<uint8_t> v;
  // Each frame holds two 16-bit samples, so 4 bytes: 4410 frames give 17640 data bytes and last
  // 4410 / 44100 s = 100 ms.
  uint32_t data = frames * 4;
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: "WAVE" (4) + fmt chunk (24) + data header (8)
  // = 36, plus the data.
  put32(v, 36 + data);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(v, 16);
  // PCM format 1, 2 channels, 44100 Hz, byte rate 44100 × 4, block align 4, 16 bits per sample.
  put16(v, 1);
  put16(v, 2);
  put32(v, 44100);
  put32(v, 44100 * 4);
  put16(v, 4);
  put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put32(v, data);
  v.resize(v.size() + data, 0);
  return v;
}
}  // namespace

TEST(SoundTest, DecodesWavAndRecordsTheLength) {
  ByteArray bytes(wav(4410));
  Sound sound;
  EXPECT_FALSE(sound.isLoaded());
  sound.loadCompressedDataFromByteArray(bytes, bytes.get_length());
  EXPECT_TRUE(sound.isLoaded());
  EXPECT_FALSE(sound.isMusic());
  EXPECT_EQ(sound.get_bytesLoaded(), bytes.get_length());
  EXPECT_EQ(sound.get_bytesTotal(), bytes.get_length());
  EXPECT_NEAR(sound.get_length(), 100.0, 1.0);
}

TEST(SoundTest, ForcedMusicKeepsAStream) {
  ByteArray bytes(wav(4410));
  Sound sound;
  sound.loadCompressedDataFromByteArray(bytes, bytes.get_length(), true);
  EXPECT_TRUE(sound.isMusic());
  // Loaded as music, the sound keeps a stream and holds no decoded chunk.
  EXPECT_EQ(sound.chunk(), nullptr);
}

TEST(SoundTest, UndecodableDataRaisesWithTheLength) {
  std::vector<uint8_t> garbage(37, 0x5A);
  ByteArray bytes(garbage);
  for (bool music : {false, true}) {
    Sound sound;
    try {
      sound.loadCompressedDataFromByteArray(bytes, 37, music);
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      // The message carries the length passed to the load, here 37.
      EXPECT_EQ(e.message(), "Could not load buffer with length: 37");
    }
    // A failed load leaves the sound unloaded, whether or not it was forced as music.
    EXPECT_FALSE(sound.isLoaded());
  }
}

TEST(SoundTest, EmptyDataRaises) {
  Sound sound;
  EXPECT_THROW(sound.loadCompressedDataFromByteArray(ByteArray(), 0), rt::Error);
}
