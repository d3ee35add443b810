#include "plinth/media/SoundChannel.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "plinth/media/MixerDevice.hpp"
#include "plinth/media/Sound.hpp"
#include "rt/Int32.hpp"

namespace plinth::media {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

// One mixer channel. The atomics are shared with the audio thread; the rest
// belongs to the main thread.
struct Slot {
  std::atomic<uint32_t> generation{0};
  std::atomic<uint64_t> bytes{0};  // bytes the mixer has taken from the current use
  std::atomic<float> gain{1};      // amplification beyond the mixer's own full volume
  std::shared_ptr<SoundChannel> channel;
  uint32_t use = 0;  // the generation `channel` started with
};

struct Mixer {
  Slot slots[kMaxChannels];
  int allocated = 0;
  bool ready = false;
  int frequency = 0;
  int frameBytes = 0;
  Uint16 format = 0;
  std::mutex mutex;
  std::vector<std::pair<int, uint32_t>> finished;
  std::atomic<bool> pending{false};
};

// Never destroyed: the audio thread may still call in while the process exits.
Mixer& mixer() {
  static Mixer* m = new Mixer;
  return *m;
}

void channelFinished(int channel) { SoundChannel::reportFinished(channel); }

void countAndAmplify(int, void* stream, int len, void* udata) {
  auto* slot = static_cast<Slot*>(udata);
  slot->bytes.fetch_add(static_cast<uint64_t>(len));
  float gain = slot->gain.load();
  if (gain == 1.0f) return;
  Uint16 format = mixer().format;
  if (format == AUDIO_S16SYS) {
    auto* samples = static_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
      double v = std::clamp(samples[i] * static_cast<double>(gain), -32768.0, 32767.0);
      samples[i] = static_cast<int16_t>(rt::toInt32(v));
    }
  } else if (format == AUDIO_F32SYS) {
    auto* samples = static_cast<float*>(stream);
    for (int i = 0; i < len / 4; ++i) samples[i] = std::clamp(samples[i] * gain, -1.0f, 1.0f);
  }
}

bool setUp() {
  Mixer& m = mixer();
  if (m.ready) return true;
  if (!MixerDevice::ensureOpen()) return false;
  int channels = 0;
  if (!Mix_QuerySpec(&m.frequency, &m.format, &channels) || m.frequency <= 0 || channels <= 0) return false;
  m.frameBytes = SDL_AUDIO_BITSIZE(m.format) / 8 * channels;
  m.allocated = Mix_AllocateChannels(kInitialChannels);
  Mix_ChannelFinished(channelFinished);
  m.ready = true;
  return true;
}

int freeSlot() {
  Mixer& m = mixer();
  for (int i = 0; i < m.allocated; ++i)
    if (!m.slots[i].channel && !Mix_Playing(i)) return i;
  if (m.allocated >= kMaxChannels) return -1;
  int first = m.allocated;
  m.allocated = Mix_AllocateChannels(std::min(kMaxChannels, m.allocated * 2));
  return m.allocated > first ? first : -1;
}

}  // namespace

const rt::ClassInfo& SoundChannel::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.media.SoundChannel", &events::EventDispatcher::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member position;
        position.get = [](rt::Object& o) { return rt::Value(static_cast<SoundChannel&>(o).get_position()); };
        c.addMember("position", position);
      });
  return info;
}

SoundChannel::~SoundChannel() {
  if (part_) Mix_FreeChunk(part_);
}

std::shared_ptr<SoundChannel> SoundChannel::start(const std::shared_ptr<Sound>& keep, const Sound& sound,
                                                  double startTime, int32_t loops,
                                                  const SoundTransform& transform) {
  if (!sound.chunk() || !setUp()) return nullptr;
  auto channel = std::make_shared<SoundChannel>(Key());
  channel->keep_ = keep;
  channel->sound_ = &sound;
  channel->loops_ = loops;
  channel->transform_ = transform;
  if (!channel->begin(startTime)) return nullptr;
  return channel;
}

bool SoundChannel::begin(double startTime) {
  Mixer& m = mixer();
  Mix_Chunk* whole = sound_->chunk();
  int idx = freeSlot();
  if (!whole || idx < 0) return false;

  // Start on a whole frame: a chunk cut inside a frame swaps the channels.
  uint32_t totalFrames = whole->alen / static_cast<uint32_t>(m.frameBytes);
  double wanted = std::isfinite(startTime) && startTime > 0 ? startTime * m.frequency / 1000.0 : 0;
  uint32_t offsetFrames =
      wanted >= totalFrames ? totalFrames : static_cast<uint32_t>(rt::toInt32(std::floor(wanted)));
  uint32_t offset = offsetFrames * static_cast<uint32_t>(m.frameBytes);
  startTime_ = offsetFrames * 1000.0 / m.frequency;
  position_ = startTime_;

  Slot& slot = m.slots[idx];
  slot.use = slot.generation.fetch_add(1) + 1;
  slot.bytes = 0;
  slot.channel = std::static_pointer_cast<SoundChannel>(shared_from_this());
  slot_ = idx;
  if (offsetFrames >= totalFrames) {
    // Nothing left to play: it ends at once, through the queue like any end.
    reportFinished(idx);
    return true;
  }
  Mix_Chunk* chunk = whole;
  if (offset > 0) {
    part_ = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    chunk = part_;
  }
  Mix_UnregisterAllEffects(idx);
  bool ok = chunk && Mix_RegisterEffect(idx, countAndAmplify, nullptr, &slot) != 0;
  if (ok) {
    applyTransform();
    ok = Mix_PlayChannel(idx, chunk, 0) == idx;
  }
  if (!ok) detach();
  return ok;
}

void SoundChannel::applyTransform() {
  if (slot_ < 0) return;
  double volume = std::isfinite(transform_.volume) ? std::max(0.0, transform_.volume) : 0;
  Mix_Volume(slot_, rt::toInt32(std::floor(std::min(volume, 1.0) * MIX_MAX_VOLUME + 0.5)));
  mixer().slots[slot_].gain = static_cast<float>(std::max(volume, 1.0));
  auto side = [](double gain) { return static_cast<Uint8>(rt::toInt32(std::floor(gain * 255 + 0.5))); };
  Mix_SetPanning(slot_, side(transform_.leftGain()), side(transform_.rightGain()));
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
  transform_.volume = transform.volume;
  transform_.pan = transform.pan;
  applyTransform();
}

double SoundChannel::get_position() const {
  if (slot_ < 0) return position_;
  const Mixer& m = mixer();
  double bytes = static_cast<double>(m.slots[slot_].bytes.load());
  return startTime_ + bytes * 1000.0 / (static_cast<double>(m.frameBytes) * m.frequency);
}

void SoundChannel::detach() {
  Slot& slot = mixer().slots[slot_];
  int idx = slot_;
  slot_ = -1;
  // A new generation first, so that the halt's own report is dropped.
  slot.generation.fetch_add(1);
  auto self = std::move(slot.channel);
  Mix_HaltChannel(idx);
  if (part_) {
    Mix_FreeChunk(part_);
    part_ = nullptr;
  }
}

void SoundChannel::stop() {
  if (slot_ < 0) return;
  auto self = shared_from_this();
  position_ = get_position();
  detach();
}

void SoundChannel::finished() {
  position_ = get_position();
  detach();
  bool everyPass = loops_ < 0;
  if (loops_ != 0) {
    if (loops_ > 0) --loops_;
    if (begin(0) && !everyPass) return;
  }
  events::Event event(events::Event::SOUND_COMPLETE);
  dispatchEvent(event);
}

void SoundChannel::reportFinished(int mixerChannel) {
  if (mixerChannel < 0 || mixerChannel >= kMaxChannels) return;
  Mixer& m = mixer();
  uint32_t generation = m.slots[mixerChannel].generation.load();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.finished.emplace_back(mixerChannel, generation);
  m.pending = true;
}

void SoundChannel::dispatchCompletions() {
  Mixer& m = mixer();
  if (!m.pending.exchange(false)) return;
  std::vector<std::pair<int, uint32_t>> batch;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    batch.swap(m.finished);
  }
  for (auto [idx, generation] : batch) {
    Slot& slot = m.slots[idx];
    if (!slot.channel || slot.use != generation) continue;
    auto channel = slot.channel;
    channel->finished();
  }
}

void SoundChannel::haltAllOf(const Sound& sound) {
  Mixer& m = mixer();
  for (int i = 0; i < m.allocated; ++i) {
    auto channel = m.slots[i].channel;
    if (channel && channel->sound_ == &sound) channel->stop();
  }
}

void SoundChannel::stopAll() {
  Mixer& m = mixer();
  for (int i = 0; i < m.allocated; ++i)
    if (auto channel = m.slots[i].channel) channel->stop();
  // After the halts: each reported its own end.
  std::lock_guard<std::mutex> lock(m.mutex);
  m.finished.clear();
  m.pending = false;
}

}  // namespace plinth::media
