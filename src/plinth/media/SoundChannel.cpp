/*
 * Plays decoded sounds on a pool of mixer channels and turns their ends into events. A
 * process-wide Mixer holds one Slot per channel. begin() claims a free slot, gives it a new
 * generation and hands the chunk to the audio device, and stop() and finished() release it through
 * detach(). reportFinished() only queues a channel with its current generation under a mutex. On
 * the main thread, dispatchCompletions() drains that queue, drops stale generations and runs
 * finished(), which restarts looping playbacks or dispatches the completion event.
 */
#include "plinth/media/SoundChannel.hpp"

#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "plinth/media/Sound.hpp"
#include "plinth/platform/Platform.hpp"
#include "rt/Int32.hpp"

namespace plinth::media {

namespace {

// The device starts with 16 channels, and freeSlot() doubles the count when all are busy, up to
// 64. The same bound sizes the slot array and limits the channels reportFinished() accepts.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

// One mixer channel. The atomics (the tap's too) are shared with the audio
// thread; the rest belongs to the main thread.
struct Slot {
  std::atomic<uint32_t> generation{0};
  platform::ChannelTap tap;
  std::shared_ptr<SoundChannel> channel;
  uint32_t use = 0;  // the generation `channel` started with
};

struct Mixer {
  Slot slots[kMaxChannels];
  int allocated = 0;
  bool ready = false;
  int frequency = 0;
  int frameBytes = 0;
  std::mutex mutex;
  // Pairs of mixer channel and generation, filled from any thread under the mutex; pending lets
  // dispatchCompletions() return early without locking.
  std::vector<std::pair<int, uint32_t>> finished;
  std::atomic<bool> pending{false};
};

// Never destroyed: the audio thread may still call in while the process exits.
Mixer& mixer() {
  static Mixer* m = new Mixer;
  return *m;
}

platform::AudioDevice& device() { return *platform::current().audio; }

void channelFinished(int channel) { SoundChannel::reportFinished(channel); }

// The transform's volume: at least 0, and 0 when it is not a number.
double volumeOf(const SoundTransform& t) { return std::isfinite(t.volume) ? std::max(0.0, t.volume) : 0; }

// The device plays at most full volume; the channel's effect amplifies the rest.
platform::AudioDevice::Levels deviceLevels(const SoundTransform& t) {
  return {std::min(volumeOf(t), 1.0), t.leftGain(), t.rightGain()};
}
// Volume 0.5 gives device level 0.5 and tap gain 1; volume 2.5 gives device level 1 and tap gain
// 2.5.
float gainPastFull(const SoundTransform& t) { return static_cast<float>(std::max(volumeOf(t), 1.0)); }

bool setUp() {
  Mixer& m = mixer();
  if (m.ready) return true;
  platform::AudioDevice& d = device();
  if (!d.open()) return false;
  auto format = d.format();
  if (!format) return false;
  m.frequency = format->frequency;
  m.frameBytes = format->frameBytes;
  m.allocated = d.allocateChannels(kInitialChannels);
  d.onFinished(channelFinished);
  m.ready = true;
  return true;
}

int freeSlot() {
  Mixer& m = mixer();
  for (int i = 0; i < m.allocated; ++i)
    if (!m.slots[i].channel && !device().isPlaying(i)) return i;
  if (m.allocated >= kMaxChannels) return -1;
  int first = m.allocated;
  // With 16 allocated and all busy, 32 are requested and index 16 is returned if the device grew;
  // if it did not grow, -1 is returned.
  m.allocated = device().allocateChannels(std::min(kMaxChannels, m.allocated * 2));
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

std::shared_ptr<SoundChannel> SoundChannel::start(const std::shared_ptr<Sound>& keep, const Sound& sound,
                                                  double startTime, int32_t loops,
                                                  const SoundTransform& transform) {
  // chunk() waits for a decoding under way and may raise the sound's load error here.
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
  const platform::AudioClip* whole = sound_->chunk();
  int idx = freeSlot();
  if (!whole || idx < 0) return false;

  // Start on a whole frame: a chunk cut inside a frame swaps the channels.
  uint32_t totalFrames = whole->byteLength() / static_cast<uint32_t>(m.frameBytes);
  // At 44100 Hz and 4-byte frames, startTime 250 gives 11025 frames and an offset of 44100 bytes.
  // A negative or non-finite time starts at 0, and a time past the end clamps to totalFrames.
  double wanted = std::isfinite(startTime) && startTime > 0 ? startTime * m.frequency / 1000.0 : 0;
  uint32_t offsetFrames =
      wanted >= totalFrames ? totalFrames : static_cast<uint32_t>(rt::toInt32(std::floor(wanted)));
  uint32_t offset = offsetFrames * static_cast<uint32_t>(m.frameBytes);
  // Because the offset is rounded down to a whole frame, the recorded start is the time actually
  // played from.
  startTime_ = offsetFrames * 1000.0 / m.frequency;
  position_ = startTime_;

  Slot& slot = m.slots[idx];
  // use takes the value after the increment, which every report carries until the next detach or
  // start.
  slot.use = slot.generation.fetch_add(1) + 1;
  slot.tap.bytes = 0;
  slot.channel = std::static_pointer_cast<SoundChannel>(shared_from_this());
  slot_ = idx;
  if (offsetFrames >= totalFrames) {
    // Nothing left to play: it ends at once, through the queue like any end.
    reportFinished(idx);
    return true;
  }
  slot.tap.gain = gainPastFull(transform_);
  bool ok = device().play(idx, *whole, offset, slot.tap, deviceLevels(transform_));
  if (!ok) detach();
  return ok;
}

void SoundChannel::applyTransform() {
  if (slot_ < 0) return;
  mixer().slots[slot_].tap.gain = gainPastFull(transform_);
  device().setLevels(slot_, deviceLevels(transform_));
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
  transform_.volume = transform.volume;
  transform_.pan = transform.pan;
  applyTransform();
}

double SoundChannel::get_position() const {
  if (slot_ < 0) return position_;
  const Mixer& m = mixer();
  double bytes = static_cast<double>(m.slots[slot_].tap.bytes.load());
  return startTime_ + bytes * 1000.0 / (static_cast<double>(m.frameBytes) * m.frequency);
}

void SoundChannel::detach() {
  Slot& slot = mixer().slots[slot_];
  int idx = slot_;
  // The channel is marked ended before the halt, so isPlaying() and get_position() stop reading
  // the slot.
  slot_ = -1;
  // A new generation first, so that the halt's own report is dropped.
  slot.generation.fetch_add(1);
  auto self = std::move(slot.channel);
  device().halt(idx);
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
  // loops 2 plays three passes and dispatches one event at the end, while loops -1 restarts and
  // dispatches after every pass. A restart that finds no free channel falls through to the event.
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
  // Read before locking; a halt from detach() already sees the bumped generation, so its report is
  // dropped later.
  uint32_t generation = m.slots[mixerChannel].generation.load();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.finished.emplace_back(mixerChannel, generation);
  m.pending = true;
}

void SoundChannel::dispatchCompletions() {
  Mixer& m = mixer();
  // The flag is cleared before the swap, so a report queued in between sets it again and is never
  // lost.
  if (!m.pending.exchange(false)) return;
  std::vector<std::pair<int, uint32_t>> batch;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    batch.swap(m.finished);
  }
  for (auto [idx, generation] : batch) {
    Slot& slot = m.slots[idx];
    // Skips reports about a use that has already been detached or restarted.
    if (!slot.channel || slot.use != generation) continue;
    // Copied first because finished() detaches, which moves the slot's reference out.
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
