#pragma once
// One playable sound effect: plays, loops, stops and resumes a kit sound with
// its own volume and pan, scaled and shifted by the values of its group
// (`type`). The class keeps, per group, the sounds that are playing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plinth/events/EventDispatcher.hpp"
#include "plinth/media/Sound.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/media/SoundTransform.hpp"
#include "rt/Object.hpp"

namespace corvel {

class Sfx : public rt::Object {
  RT_CLASS
 public:
  using Complete = std::function<void()>;

  // `source` is an asset id (text) or a sound object; none raises
  // "Invalid source Sound.". An id without a sound, or an object that is not a
  // sound, gives an Sfx that plays nothing.
  explicit Sfx(const rt::Value& source, Complete complete = nullptr);
  ~Sfx() override;
  Sfx(const Sfx&) = delete;
  Sfx& operator=(const Sfx&) = delete;

  // Called after every completion, looping or not.
  Complete complete;

  std::string _type;
  double _volume = 1;
  double _pan = 0;
  double _filteredVol = 0;  // what the channel was last given
  double _filteredPan = 0;
  std::shared_ptr<plinth::media::Sound> _sound;
  std::shared_ptr<plinth::media::SoundChannel> _channel;
  std::shared_ptr<plinth::media::SoundTransform> _transform;
  double _position = 0;  // milliseconds; where stop() halted the sound
  bool _looping = false;

  virtual void play(double volume = 1, double pan = 0, bool loop = false);
  virtual void loop(double volume = 1, double pan = 0);
  // True when a channel was stopped.
  virtual bool stop();
  // Plays again from where stop() halted the sound, with the transform as last set;
  // does nothing while the sound is playing.
  virtual void resume();
  virtual void onComplete(plinth::events::Event& event);
  virtual void addPlaying();
  virtual void removePlaying();
  virtual double get_volume() const { return _volume; }
  // Acts only while playing: a stopped sound takes its volume from play().
  virtual double set_volume(double value);
  virtual double get_pan() const { return _pan; }
  virtual double set_pan(double value);
  virtual std::string get_type() const { return _type; }
  virtual std::string set_type(const std::string& value);
  virtual bool get_playing() const { return _channel != nullptr; }
  // Seconds.
  virtual double get_position() const;
  virtual double get_length() const;

  // Group values: a group without settings has volume 1 and pan 0.
  static double getVolume(const std::string& type);
  static void setVolume(const std::string& type, double volume);
  static double getPan(const std::string& type);
  static void setPan(const std::string& type, double pan);

  // Sounds taken so far, by asset id or by class name.
  static inline std::map<std::string, std::shared_ptr<plinth::media::Sound>> _sounds;
  // The playing sounds of each group, in the order they started. Never
  // destroyed: every Sfx leaves it in its destructor, and some are destroyed
  // with the statics at exit (a sound bank held by the game, a playing sound
  // kept by its channel), in an order no translation unit controls.
  static inline std::map<std::string, std::vector<Sfx*>>& _typePlaying =
      *new std::map<std::string, std::vector<Sfx*>>();
  static inline std::map<std::string, std::shared_ptr<plinth::media::SoundTransform>> _typeTransforms;
  static void initStatics();

 private:
  void listen();
  void reapplyPan();
  void reapplyVolume();
  void applyTransform();

  plinth::events::ListenerId listener_ = 0;
};

}  // namespace corvel
