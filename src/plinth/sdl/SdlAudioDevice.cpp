/*
 * Plays sound through SDL_mixer with process-wide state: whether the mixer opened, the device's
 * sample format, and one partial clip per channel. open must succeed before decode, since the
 * mixer converts at load time; it falls back to SDL's output-discarding dummy driver so sound
 * calls still work without hardware. Clips wrap Mix_Chunk, and streams wrap Mix_Music while
 * holding their source bytes. Each play registers countAndAmplify on the channel with the caller's
 * ChannelTap, so the tap must outlive the playing sound; the effect reads deviceFormat, which open
 * sets first.
 */
#include "plinth/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "rt/Int32.hpp"

namespace plinth::sdl {

namespace {

// The mixer is one per process, and so is what is known of it.
bool opened = false;
// Set once the device opens, before any effect can run.
Uint16 deviceFormat = 0;
// The tail of a clip each channel plays when it starts past 0.
Mix_Chunk* parts[SdlAudioDevice::kMaxChannels] = {};

bool openWithCurrentDriver() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // Undoes this attempt's audio init so the retry with another driver starts clean.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

class MixClip : public platform::AudioClip {
 public:
  explicit MixClip(Mix_Chunk* chunk) : chunk_(chunk) {}
  ~MixClip() override { Mix_FreeChunk(chunk_); }
  MixClip(const MixClip&) = delete;
  MixClip& operator=(const MixClip&) = delete;
  // Size in bytes of the samples as converted to the device format, which play's offset indexes.
  uint32_t byteLength() const override { return chunk_->alen; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

class MixStream : public platform::AudioStream {
 public:
  MixStream(Mix_Music* music, std::shared_ptr<const std::vector<uint8_t>> data)
      : music_(music), data_(std::move(data)) {}
  ~MixStream() override { Mix_FreeMusic(music_); }
  MixStream(const MixStream&) = delete;
  MixStream& operator=(const MixStream&) = delete;

 private:
  Mix_Music* music_;
  // The stream reads these bytes for as long as it lives.
  std::shared_ptr<const std::vector<uint8_t>> data_;
};

void freePart(int channel) {
  // Takes the array slot by reference so the channel's pointer is cleared once its chunk is freed.
  if (Mix_Chunk*& part = parts[channel]) {
    Mix_FreeChunk(part);
    part = nullptr;
  }
}

// The channel's effect, on the audio thread: counts the bytes taken and
// amplifies them past the mixer's full volume.
void countAndAmplify(int, void* stream, int len, void* udata) {
  auto* tap = static_cast<platform::ChannelTap*>(udata);
  tap->bytes.fetch_add(static_cast<uint64_t>(len));
  float gain = tap->gain.load();
  if (gain == 1.0f) return;
  // Sixteen-bit samples: with gain 2, a sample of 20000 becomes 40000 and is clamped to 32767;
  // formats other than these two are counted but left at the mixer's volume.
  if (deviceFormat == AUDIO_S16SYS) {
    auto* samples = static_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
      double v = std::clamp(samples[i] * static_cast<double>(gain), -32768.0, 32767.0);
      samples[i] = static_cast<int16_t>(rt::toInt32(v));
    }
  } else if (deviceFormat == AUDIO_F32SYS) {
    auto* samples = static_cast<float*>(stream);
    for (int i = 0; i < len / 4; ++i) samples[i] = std::clamp(samples[i] * gain, -1.0f, 1.0f);
  }
}

}  // namespace

bool SdlAudioDevice::open() {
  if (opened) return true;
  opened = openWithCurrentDriver();
  if (!opened) {
    // The dummy driver lets decoding and channel bookkeeping run without a usable audio device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = openWithCurrentDriver();
  }
  if (opened) {
    Mix_Init(MIX_INIT_OGG);
    int frequency = 0, channels = 0;
    // Stores the real format, which may differ from the requested one, for the effect to choose
    // its sample width.
    Mix_QuerySpec(&frequency, &deviceFormat, &channels);
  }
  return opened;
}

bool SdlAudioDevice::isOpen() const { return opened; }

std::optional<SdlAudioDevice::Format> SdlAudioDevice::format() const {
  int frequency = 0, channels = 0;
  Uint16 sampleFormat = 0;
  if (!Mix_QuerySpec(&frequency, &sampleFormat, &channels) || frequency <= 0 || channels <= 0)
    return std::nullopt;
  // Bytes per sample frame: 16-bit stereo gives 16 / 8 * 2 = 4.
  return Format{frequency, SDL_AUDIO_BITSIZE(sampleFormat) / 8 * channels};
}

std::unique_ptr<platform::AudioClip> SdlAudioDevice::decode(const uint8_t* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The last argument 1 has the load free the memory reader, whether or not decoding succeeds.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return nullptr;
  return std::make_unique<MixClip>(chunk);
}

std::unique_ptr<platform::AudioStream> SdlAudioDevice::openStream(
    std::shared_ptr<const std::vector<uint8_t>> data) {
  SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) return nullptr;
  return std::make_unique<MixStream>(music, std::move(data));
}

int SdlAudioDevice::allocateChannels(int count) {
  // Capped so a channel index never exceeds the parts array; the result is the count the mixer
  // actually has.
  return Mix_AllocateChannels(std::min(count, kMaxChannels));
}

bool SdlAudioDevice::isPlaying(int channel) { return Mix_Playing(channel) != 0; }

bool SdlAudioDevice::play(int channel, const platform::AudioClip& clip, uint32_t offset,
                          platform::ChannelTap& tap, const Levels& levels) {
  // The clip must come from this device's decode, since it is cast to MixClip without a check.
  Mix_Chunk* whole = static_cast<const MixClip&>(clip).chunk();
  Mix_Chunk* chunk = whole;
  freePart(channel);
  if (offset > 0) {
    // Offset is a byte count into the clip's samples: an offset of 4000 into a 10000-byte clip
    // plays the last 6000 bytes. The quick-loaded part borrows the clip's sample memory instead of
    // copying it.
    parts[channel] = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    chunk = parts[channel];
  }
  // The panning is an effect too: set after the channel's effects are
  // cleared, or it would be dropped.
  Mix_UnregisterAllEffects(channel);
  if (!chunk || Mix_RegisterEffect(channel, countAndAmplify, nullptr, &tap) == 0) return false;
  setLevels(channel, levels);
  // Fails when the mixer puts the sound on any channel other than the one asked for.
  return Mix_PlayChannel(channel, chunk, 0) == channel;
}

void SdlAudioDevice::setLevels(int channel, const Levels& levels) {
  // Volume maps onto the mixer's 0 to MIX_MAX_VOLUME scale with rounding: 0.5 gives floor(64.5) =
  // 64.
  Mix_Volume(channel, rt::toInt32(std::floor(levels.volume * MIX_MAX_VOLUME + 0.5)));
  auto side = [](double gain) { return static_cast<Uint8>(rt::toInt32(std::floor(gain * 255 + 0.5))); };
  // Each side's gain maps onto 0 to 255 the same way, 1.0 giving 255.
  Mix_SetPanning(channel, side(levels.left), side(levels.right));
}

void SdlAudioDevice::halt(int channel) {
  Mix_HaltChannel(channel);
  // The part is freed only after the channel stops, so the mixer no longer reads it.
  freePart(channel);
}

void SdlAudioDevice::onFinished(FinishedCallback callback) { Mix_ChannelFinished(callback); }

}  // namespace plinth::sdl
