/*
 * Plays a sound through a channel with the instance's own volume and pan, combined with per-group
 * (`_type`) settings kept in static maps. play() derives the filtered pan and volume from the
 * group transform, starts a channel, lists the instance under its group in `_typePlaying` and
 * attaches a completion listener that holds a shared reference until the sound ends or stop()
 * runs. stop() records the channel position and detaches, and resume() plays on from there. The
 * static group setters change the shared transform and push the new value to every listed member,
 * and initStatics() stops everything before it empties the maps.
 */
#include "corvel/Sfx.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "plinth/Assets.hpp"
#include "rt/Error.hpp"

namespace corvel {

using plinth::events::Event;
using plinth::media::Sound;
using plinth::media::SoundTransform;

namespace {

// Gives the `_sounds` key for a source that is not an id: the class name for objects, otherwise
// one fixed name per primitive kind. So every Bool source, for example, shares one cache entry.
std::string classNameOf(const rt::Value& source) {
  if (source.isObject()) return source.object()->classInfo().name();
  if (source.isBool()) return "Bool";
  if (source.isInt()) return "Int";
  return "Float";
}

template <class T>
rt::Member objectField(std::shared_ptr<T> Sfx::*field) {
  rt::Member m;
  m.get = [field](rt::Object& o) { return rt::Value(static_cast<Sfx&>(o).*field); };
  m.set = [field](rt::Object& o, const rt::Value& v) {
    static_cast<Sfx&>(o).*field = rt::cast<T>(v.object());
  };
  m.plainGet = m.get;
  m.plainSet = m.set;
  return m;
}

template <class Getter>
rt::Member readOnly(Getter getter) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Sfx&>(o).*getter)()); };
  return m;
}

// Raw fields are registered directly, while volume, pan and type go through the setters so that a
// change reaches a playing channel.
void addMembersByName(rt::ClassInfo& c) {
  c.initStatics = &Sfx::initStatics;
  c.addMember("_type", rt::fieldMember(&Sfx::_type));
  c.addMember("_volume", rt::fieldMember(&Sfx::_volume));
  c.addMember("_pan", rt::fieldMember(&Sfx::_pan));
  c.addMember("_filteredVol", rt::fieldMember(&Sfx::_filteredVol));
  c.addMember("_filteredPan", rt::fieldMember(&Sfx::_filteredPan));
  c.addMember("_sound", objectField(&Sfx::_sound));
  c.addMember("_channel", objectField(&Sfx::_channel));
  c.addMember("_transform", objectField(&Sfx::_transform));
  c.addMember("_position", rt::fieldMember(&Sfx::_position));
  c.addMember("_looping", rt::fieldMember(&Sfx::_looping));
  c.addMember("volume",
              rt::propertyMember<Sfx>([](Sfx& s) { return s.get_volume(); },
                                      [](Sfx& s, const rt::Value& v) { s.set_volume(v.toReal()); }));
  c.addMember("pan", rt::propertyMember<Sfx>([](Sfx& s) { return s.get_pan(); },
                                             [](Sfx& s, const rt::Value& v) { s.set_pan(v.toReal()); }));
  c.addMember("type", rt::propertyMember<Sfx>([](Sfx& s) { return s.get_type(); },
                                              [](Sfx& s, const rt::Value& v) { s.set_type(v.str()); }));
  c.addMember("playing", readOnly(&Sfx::get_playing));
  c.addMember("position", readOnly(&Sfx::get_position));
  c.addMember("length", readOnly(&Sfx::get_length));
}

}  // namespace

const rt::ClassInfo& Sfx::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.Sfx", &rt::Object::staticClassInfo(), {}, addMembersByName);
  return info;
}

void Sfx::initStatics() {
  // A playing sound is kept alive by its channel and would complete later
  // into whatever its callback points at: every one is stopped first.
  for (auto& [type, list] : _typePlaying)
    while (!list.empty()) {
      Sfx* playing = list.front();
      playing->stop();  // takes it off the list, unless its channel is already gone
      // stop() returns early when the instance has no channel and leaves the entry in place;
      // erasing it here is what lets the loop end.
      if (!list.empty() && list.front() == playing) list.erase(list.begin());
    }
  _sounds.clear();
  _typePlaying.clear();
  _typeTransforms.clear();
}

// A text source is loaded from the assets each time and overwrites its cache entry. Any other
// source is cached by class name, so a second object of an already seen class reuses the first
// one's sound. An object that is not a Sound caches null, and later objects of that class get null
// as well.
Sfx::Sfx(const rt::Value& source, Complete complete) : _transform(std::make_shared<SoundTransform>()) {
  if (source.isNull()) rt::fail("Invalid source Sound.");
  if (source.isString()) {
    _sound = plinth::Assets::getSound(source.str(), true);
    _sounds[source.str()] = _sound;
  } else {
    std::string key = classNameOf(source);
    if (auto it = _sounds.find(key); it != _sounds.end()) {
      _sound = it->second;
    } else {
      _sound = source.isObject() ? std::dynamic_pointer_cast<Sound>(source.object()) : nullptr;
      _sounds[key] = _sound;
    }
  }
  this->complete = std::move(complete);
}

Sfx::~Sfx() {
  // Only an Sfx nobody shares can end while playing (a playing one is kept by
  // its channel's listener); its channel would otherwise play on unowned.
  if (_channel) {
    _channel->removeEventListener(Event::SOUND_COMPLETE, listener_);
    _channel->stop();
  }
  // Every occurrence of this pointer is removed, so a later group walk never reaches the destroyed
  // instance.
  if (auto it = _typePlaying.find(_type); it != _typePlaying.end()) std::erase(it->second, this);
}

void Sfx::listen() {
  // The listener keeps a shared Sfx alive until its sound ends or is stopped.
  auto self = std::static_pointer_cast<Sfx>(weak_from_this().lock());
  listener_ = _channel->addEventListener(Event::SOUND_COMPLETE, [self, this](Event& e) { onComplete(e); });
}

// Example: volume 0.5 with group volume 0.8 gives a filtered volume of 0.4; pan 0.7 with group pan
// 0.5 gives 1.2, which is clamped to 1.
void Sfx::play(double volume, double pan, bool loop) {
  if (!_sound) return;
  // The old channel is stopped first so that its listener and its playing-list entry are gone
  // before they are replaced.
  if (_channel) stop();
  _pan = CV::clamp(pan, -1, 1);
  _volume = volume < 0 ? 0 : volume;
  _filteredPan = CV::clamp(_pan + getPan(_type), -1, 1);
  _filteredVol = getVolume(_type) * _volume;
  if (_filteredVol < 0) _filteredVol = 0;
  _transform->pan = _filteredPan;
  _transform->volume = _filteredVol;
  _channel = _sound->play(0, loop ? -1 : 0, _transform);
  // A null channel leaves the instance unlisted and get_playing() false, though `_volume` and
  // `_pan` are still stored.
  if (_channel) {
    addPlaying();
    listen();
  }
  _looping = loop;
  _position = 0;
}

void Sfx::loop(double volume, double pan) { play(volume, pan, true); }

bool Sfx::stop() {
  if (!_channel) return false;
  // The lock only succeeds for a shared instance.
  auto keep = weak_from_this().lock();  // removing the listener may drop the last owner
  removePlaying();
  // The position is read before the channel stops so that resume() can continue from it.
  _position = _channel->get_position();
  // Moving out clears `_channel` before the listener goes, so any reentrant stop() returns false
  // and get_playing() is already false.
  auto channel = std::move(_channel);
  channel->removeEventListener(Event::SOUND_COMPLETE, listener_);
  channel->stop();
  return true;
}

void Sfx::resume() {
  if (!_sound) return;
  // Already playing: a second channel would play on out of reach, and a restart would lose the place.
  if (_channel) return;
  // The saved position and looping flag are reused; a later stop() records a fresh position.
  _channel = _sound->play(_position, _looping ? -1 : 0, _transform);
  if (_channel) {
    addPlaying();
    listen();
  }
  _position = 0;
}

// A looping sound restarts through loop(), which stops the finished channel and opens a new one
// with a new listener. The lock keeps this instance alive while the old listener, possibly its
// last owner, is removed.
void Sfx::onComplete(Event&) {
  auto keep = weak_from_this().lock();
  if (_looping)
    loop(_volume, _pan);
  else
    stop();
  _position = 0;
  if (complete) {
    auto callback = complete;  // the callback may rebind `complete`
    callback();
  }
}

void Sfx::addPlaying() { _typePlaying[_type].push_back(this); }

// Only the first occurrence is removed.
void Sfx::removePlaying() {
  auto it = _typePlaying.find(_type);
  if (it == _typePlaying.end()) return;
  auto& list = it->second;
  if (auto at = std::find(list.begin(), list.end(), this); at != list.end()) list.erase(at);
}

// Callers check for a channel first, because this dereferences it.
void Sfx::applyTransform() { _channel->set_soundTransform(*_transform); }

// Without a channel the value is clamped and returned but not stored, so set_volume(-2) returns 0
// and changes nothing.
double Sfx::set_volume(double value) {
  if (value < 0) value = 0;
  if (!_channel || value == _volume) return value;
  _volume = value;
  reapplyVolume();
  return value;
}

// Example: with group pan 0.5, a change from 0.6 to 0.8 gives a filtered pan of 1 both times, so
// the channel is not touched.
double Sfx::set_pan(double value) {
  value = CV::clamp(value, -1, 1);
  if (!_channel || value == _pan) return value;
  double filtered = CV::clamp(value + getPan(_type), -1, 1);
  if (filtered == _filteredPan) return value;
  _pan = value;
  _filteredPan = filtered;
  _transform->pan = filtered;
  applyTransform();
  return value;
}

// While playing, the instance moves from the old group's list to the new one and takes the new
// group's pan and volume at once.
std::string Sfx::set_type(const std::string& value) {
  if (value == _type) return value;
  if (_channel) {
    removePlaying();
    _type = value;
    addPlaying();
    reapplyPan();
    reapplyVolume();
  } else {
    _type = value;
  }
  return value;
}

void Sfx::reapplyPan() {
  if (!_channel) return;
  double filtered = CV::clamp(_pan + getPan(_type), -1, 1);
  if (filtered == _filteredPan) return;
  _filteredPan = filtered;
  _transform->pan = filtered;
  applyTransform();
}

void Sfx::reapplyVolume() {
  if (!_channel) return;
  double filtered = std::max(0.0, getVolume(_type) * _volume);
  if (filtered == _filteredVol) return;
  _filteredVol = filtered;
  _transform->volume = filtered;
  applyTransform();
}

// Channel and saved positions are in milliseconds and are returned in seconds; while playing the
// live channel position is used.
double Sfx::get_position() const { return (_channel ? _channel->get_position() : _position) / 1000; }

double Sfx::get_length() const { return _sound ? _sound->get_length() / 1000 : 0; }

// A group counts only once setVolume or setPan has created its transform.
double Sfx::getVolume(const std::string& type) {
  auto it = _typeTransforms.find(type);
  return it == _typeTransforms.end() ? 1 : it->second->volume;
}

double Sfx::getPan(const std::string& type) {
  auto it = _typeTransforms.find(type);
  return it == _typeTransforms.end() ? 0 : it->second->pan;
}

namespace {
// Creates the group transform on first use, starting from a default SoundTransform.
SoundTransform& groupTransform(const std::string& type) {
  auto& t = Sfx::_typeTransforms[type];
  if (!t) t = std::make_shared<SoundTransform>();
  return *t;
}
}  // namespace

// The loop runs over a copy of the list, so reapplying cannot disturb the iteration.
void Sfx::setVolume(const std::string& type, double volume) {
  groupTransform(type).volume = volume < 0 ? 0 : volume;
  if (auto it = _typePlaying.find(type); it != _typePlaying.end())
    for (Sfx* sfx : std::vector<Sfx*>(it->second)) sfx->reapplyVolume();
}

void Sfx::setPan(const std::string& type, double pan) {
  groupTransform(type).pan = CV::clamp(pan, -1, 1);
  if (auto it = _typePlaying.find(type); it != _typePlaying.end())
    for (Sfx* sfx : std::vector<Sfx*>(it->second)) sfx->reapplyPan();
}

}  // namespace corvel
