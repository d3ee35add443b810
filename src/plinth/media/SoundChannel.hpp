#pragma once
// One playback of a sound on a mixer channel. The mixer reports a finished
// channel from its own thread (or, for a halt, from the caller's); those
// reports are queued and turned into "soundComplete" events only by
// dispatchCompletions(), which the window's loop runs between frames. Each use
// of a mixer channel has its own generation, so a report about an earlier use
// (a channel stopped, then taken by another sound) is dropped.
#include <cstdint>
#include <memory>

#include "plinth/events/EventDispatcher.hpp"
#include "plinth/media/SoundTransform.hpp"

namespace plinth::media {

class Sound;

class SoundChannel : public events::EventDispatcher {
  RT_CLASS
 private:
  // Only start() can name it: a channel exists only once it plays.
  struct Key {
    explicit Key() = default;
  };

 public:
  // Milliseconds into the sound: while playing, how far the mixer has got;
  // after a stop or the end, where it was then.
  double get_position() const;
  // Halts the sound without a completion event; nothing once it has ended.
  void stop();
  // A copy of the transform in use; setting one applies it to the playback.
  SoundTransform get_soundTransform() const { return transform_; }
  void set_soundTransform(const SoundTransform& transform);

  // True until the sound ends or is stopped.
  bool isPlaying() const { return slot_ >= 0; }

  // Delivers the queued completions, in the order the mixer reported them,
  // as "soundComplete" events. Main thread only.
  static void dispatchCompletions();
  // What the mixer's completion callback does: queues a report that mixer
  // channel `mixerChannel` finished its current use. Any thread; tests call it
  // to end a sound without waiting for it.
  static void reportFinished(int mixerChannel);
  // The mixer channel this playback runs on; -1 once it has ended.
  int mixerChannel() const { return slot_; }

  // Starts a chunk sound at startTime milliseconds (Sound::play). loops > 0
  // plays the sound that many more times before one completion; loops < 0
  // repeats it for ever with a completion at the end of every pass. None when
  // the mixer has no free channel.
  static std::shared_ptr<SoundChannel> start(const std::shared_ptr<Sound>& keep, const Sound& sound,
                                             double startTime, int32_t loops,
                                             const SoundTransform& transform);
  // Halts, without events, every playback that reads this sound's samples
  // (the sound is releasing them).
  static void haltAllOf(const Sound& sound);
  // Halts every playback without events and drops the completions not yet
  // delivered: no sound plays and none will complete.
  static void stopAll();

  explicit SoundChannel(Key) {}

 private:
  bool begin(double startTime);
  void applyTransform();
  void detach();
  void finished();

  std::shared_ptr<Sound> keep_;  // the sound's samples stay while it plays
  const Sound* sound_ = nullptr;
  int slot_ = -1;
  int32_t loops_ = 0;
  double startTime_ = 0;
  double position_ = 0;
  SoundTransform transform_;
};

}  // namespace plinth::media
