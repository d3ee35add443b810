/*
 * Cuts a sheet into equal frames and plays frame sequences over them. construct sizes the frame
 * grid and counts columns, rows and frames. add stores named lists of frame numbers, and play,
 * playFrames and playAnimation pick the current animation and restart it. update advances a timer
 * each tick and moves the position in the list. Every change of the shown frame ends in
 * updateBuffer: on the hardware path it takes that frame's atlas region, otherwise it slides the
 * shared clip rectangle over the sheet and copies through Image::updateBuffer. _anim, _index,
 * _frame, _timer and complete carry the playback state between these calls.
 */
#include "corvel/graphics/Spritemap.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics {

const rt::ClassInfo& Spritemap::staticClassInfo() {
  // Playback fields are exposed directly. frame and index go through their setters so that
  // wrapping and the repaint run. The grid sizes and currentAnim are read-only.
  static const rt::ClassInfo info(
      "com.corvel.graphics.Spritemap", &Image::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("complete", rt::fieldMember(&Spritemap::complete));
        c.addMember("rate", rt::fieldMember(&Spritemap::rate));
        c.addMember("reverse", rt::fieldMember(&Spritemap::reverse));
        c.addMember("frame", rt::propertyMember<Spritemap>(
                                 [](Spritemap& s) { return s.get_frame(); },
                                 [](Spritemap& s, const rt::Value& v) { s.set_frame(v.toInt()); }));
        c.addMember("index", rt::propertyMember<Spritemap>(
                                 [](Spritemap& s) { return s.get_index(); },
                                 [](Spritemap& s, const rt::Value& v) { s.set_index(v.toInt()); }));
        auto readOnly = [](std::function<rt::Value(Spritemap&)> get) {
          rt::Member m;
          m.get = [get](rt::Object& o) { return get(static_cast<Spritemap&>(o)); };
          return m;
        };
        c.addMember("frameCount", readOnly([](Spritemap& s) { return rt::Value(s.get_frameCount()); }));
        c.addMember("columns", readOnly([](Spritemap& s) { return rt::Value(s.get_columns()); }));
        c.addMember("rows", readOnly([](Spritemap& s) { return rt::Value(s.get_rows()); }));
        c.addMember("currentAnim", readOnly([](Spritemap& s) {
                      auto name = s.get_currentAnim();
                      // An unnamed animation reads as a null value.
                      return name ? rt::Value(*name) : rt::Value();
                    }));
      });
  return info;
}

Spritemap::Spritemap(Key key) : Image(key) {}

std::shared_ptr<Spritemap> Spritemap::create(const TileType& source, int32_t frameWidth, int32_t frameHeight,
                                             Callback callback) {
  auto sprite = std::make_shared<Spritemap>(Key());
  // The body runs only once the spritemap is owned by a shared pointer, which add needs for
  // shared_from_this. By then the object is complete, so Image::construct reaches this class's
  // updateBuffer.
  sprite->construct(source, frameWidth, frameHeight, std::move(callback));
  return sprite;
}

void Spritemap::construct(const TileType& source, int32_t frameWidth, int32_t frameHeight,
                          Callback callback) {
  // Playback state is set before Image::construct, whose buffer calls can already reach
  // updateBuffer here. _width is still 0 then, so the blit branch leaves _rect alone.
  complete = true;
  rate = 1;
  _anims.clear();
  _frame = 0;
  _timer = 0;
  // The same rectangle is handed to Image::construct as its clip, so it becomes _sourceRect;
  // moving it later changes which part of the sheet is copied.
  _rect = std::make_shared<plinth::geom::Rectangle>(0, 0, frameWidth, frameHeight);
  const auto& type = source.type();
  if (type.isRight()) {
    _atlas = type.right();
    _atlas->prepare(frameWidth, frameHeight);
    auto first = _atlas->getRegion(0);
    if (!first)
      rt::fail("Spritemap: no frame of " + std::to_string(frameWidth) + " x " + std::to_string(frameHeight) +
               " fits in its image");
    Image::construct(ImageType(first), _rect);
  } else {
    Image::construct(ImageType::fromBitmapData(type.left()), _rect);
  }
  // The sheet size comes from the copied bitmap on the blit path, otherwise from the atlas or the
  // given bitmap.
  if (blit) {
    _width = _source->width();
    _height = _source->height();
  } else if (_atlas) {
    _width = _atlas->get_width();
    _height = _atlas->get_height();
  } else {
    _width = type.left()->width();
    _height = type.left()->height();
  }
  if (frameWidth == 0) _rect->width = _width;
  if (frameHeight == 0) _rect->height = _height;
  // A zero-sized sheet or frame gives NaN here, which fails the test too.
  if (std::fmod(_width, _rect->width) != 0 || std::fmod(_height, _rect->height) != 0) rt::fail(kNotMultiples);
  // The multiples test makes these divisions exact: a 96 x 64 sheet of 32 x 32 frames gives 3
  // columns, 2 rows and 6 frames.
  _columns = rt::toInt32(std::ceil(_width / _rect->width));
  _rows = rt::toInt32(std::ceil(_height / _rect->height));
  _frameCount = _columns * _rows;
  callbackFunc = std::move(callback);
  updateBuffer();
  active = true;
}

int32_t Spritemap::frameAt(int32_t i) const {
  if (!_anim || i < 0 || i >= static_cast<int32_t>(_anim->frames->size())) return 0;
  return (*_anim->frames)[static_cast<size_t>(i)];
}

void Spritemap::updateBuffer(bool clearBefore) {
  if (!blit) {
    // On the hardware path a frame is just another atlas region, and nothing is copied.
    if (_atlas) _region = _atlas->getRegion(_frame);
    return;
  }
  if (_width > 0 && _height > 0) {
    // Frame number to sheet position, row by row. Frame 4 of 32 x 32 frames on a 96-wide sheet
    // gives x = 128, then y = trunc(128 / 96) * 32 = 32, then x = 128 mod 96 = 32: column 1 of row
    // 1.
    _rect->x = _frame * _rect->width;
    _rect->y = std::trunc(_rect->x / _width) * _rect->height;
    _rect->x = std::fmod(_rect->x, _width);
    // When flipped, the column is counted from the right edge: on the same sheet frame 3 (x = 0)
    // moves to x = 64.
    if (_flipped) _rect->x = _width - _rect->width - _rect->x;
  }
  Image::updateBuffer(clearBefore);
}

void Spritemap::update() {
  if (!_anim || complete) return;
  double step = CV::fixed ? 1 / CV::assignedFrameRate : CV::elapsed;
  // _timer counts frames owed. At 12 frames per second, a 1/60 step and rate 1, it grows by 0.2 a
  // tick, so the position moves every fifth tick.
  _timer += _anim->frameRate * step * rate;
  if (_timer < 1) return;
  // The animation is held here: a callback may switch or drop it.
  auto anim = _anim;
  // A long step may owe several frames, and each one is taken in turn.
  while (_timer >= 1) {
    _timer -= 1;
    _index += reverse ? -1 : 1;
    if ((!reverse && _index == anim->frameCount) || (reverse && _index == -1)) {
      // A looping animation wraps to the other end and fires the callback once per lap. A one-shot
      // stops at its last position, marks itself complete and leaves any remaining timer unused.
      if (anim->loop) {
        _index = reverse ? anim->frameCount - 1 : 0;
        if (callbackFunc) callbackFunc();
      } else {
        _index = reverse ? 0 : anim->frameCount - 1;
        complete = true;
        if (callbackFunc) callbackFunc();
        break;
      }
    }
  }
  // If the callback stopped playback, _frame keeps what stop set. If it started another animation,
  // that animation's position is used.
  if (_anim) _frame = frameAt(_index);
  updateBuffer();
}

std::shared_ptr<Animation> Spritemap::add(const std::string& name, Frames frames, double frameRate,
                                          bool loop) {
  if (_anims.count(name)) rt::fail(kDuplicateName);
  if (!frames) frames = std::make_shared<std::vector<int32_t>>();
  for (auto& f : *frames) {
    // Each entry is wrapped into the sheet: with 6 frames, 7 becomes 1 and -1 becomes 5.
    f = rt::toInt32(std::fmod(static_cast<double>(f), _frameCount));
    if (f < 0) f += _frameCount;
  }
  auto anim = std::make_shared<Animation>(name, frames, frameRate, loop, nullptr);
  _anims[name] = anim;
  anim->set_parent(std::static_pointer_cast<Spritemap>(shared_from_this()));
  return anim;
}

std::shared_ptr<Animation> Spritemap::play(const std::string& name, bool reset, bool reverse) {
  // Asking again for the playing name without reset keeps its position and timer.
  if (!reset && _anim && _anim->name == name) return _anim;
  if (auto it = _anims.find(name); it != _anims.end()) {
    _anim = it->second;
    this->reverse = reverse;
    restart();
    return _anim;
  }
  // An unknown name stops playback and returns null.
  stop(reset);
  return nullptr;
}

std::shared_ptr<Animation> Spritemap::playFrames(Frames frames, double frameRate, bool loop, bool reset,
                                                 bool reverse) {
  if (!frames || frames->empty()) {
    stop(reset);
    return nullptr;
  }
  // Lists are compared by pointer, not by contents.
  if (!reset && _anim && _anim->frames == frames) return _anim;
  return playAnimation(std::make_shared<Animation>(std::nullopt, frames, frameRate, loop, nullptr), reset,
                       reverse);
}

std::shared_ptr<Animation> Spritemap::playAnimation(const std::shared_ptr<Animation>& anim, bool reset,
                                                    bool reverse) {
  if (!anim) rt::fail(kNoAnimation);
  // The same animation object without reset leaves playback untouched.
  if (!reset && anim == _anim) return anim;
  _anim = anim;
  this->reverse = reverse;
  restart();
  return anim;
}

void Spritemap::restart() {
  // Nothing to restart without a current animation.
  if (!_anim) return;
  if (reverse) {
    _index = static_cast<int32_t>(_anim->frames->size()) - 1;
    _timer = _index;
  } else {
    _index = 0;
    _timer = 0;
  }
  // The starting frame is shown at once, and complete is cleared so that update advances it.
  _frame = frameAt(_index);
  complete = false;
  updateBuffer();
}

void Spritemap::stop(bool reset) {
  if (reset) {
    // The position number itself becomes the frame, as the engine has always done.
    _index = _frame = reverse && _anim ? static_cast<int32_t>(_anim->frames->size()) - 1 : 0;
  }
  _anim = nullptr;
  complete = true;
  updateBuffer();
}

int32_t Spritemap::getFrame(int32_t column, int32_t row) const {
  if (_rows == 0 || _columns == 0) return 0;
  // Frames are numbered row by row and wrapped at the grid. With 3 columns and 2 rows, column 4 of
  // row 3 gives (3 % 2) * 3 + 4 % 3 = 4.
  return (row % _rows) * _columns + (column % _columns);
}

void Spritemap::setFrame(int32_t column, int32_t row) {
  // Choosing a cell stops the animation; an unchanged frame skips the repaint.
  _anim = nullptr;
  int32_t frame = getFrame(column, row);
  if (frame == _frame) return;
  _frame = frame;
  updateBuffer();
}

// This goes through set_frame, so the animation stops and the value is wrapped into the sheet.
void Spritemap::randFrame() { set_frame(CV::rand(_frameCount)); }

void Spritemap::setAnimFrame(const std::string& name, int32_t index) {
  auto it = _anims.find(name);
  // An unknown name or an empty list has no frame to show.
  if (it == _anims.end() || it->second->frames->empty()) return;
  const auto& frames = *it->second->frames;
  int32_t n = static_cast<int32_t>(frames.size());
  // The position wraps both ways: in a 4-entry list, index 5 is entry 1 and -1 is entry 3.
  // set_frame then stops playback.
  int32_t pos = index % n;
  if (pos < 0) pos += n;
  set_frame(frames[static_cast<size_t>(pos)]);
}

int32_t Spritemap::set_frame(int32_t value) {
  _anim = nullptr;
  // With 6 frames, 8 gives 2 and -1 gives 5.
  int32_t frame = rt::toInt32(std::fmod(static_cast<double>(value), _frameCount));
  if (frame < 0) frame += _frameCount;
  if (frame == _frame) return _frame;
  _frame = frame;
  updateBuffer();
  return _frame;
}

int32_t Spritemap::set_index(int32_t value) {
  if (!_anim) return 0;
  // The index wraps by the animation's frame count, so 5 in a 4-frame animation becomes 1. Without
  // an animation nothing changes and 0 is returned.
  int32_t index = rt::toInt32(std::fmod(static_cast<double>(value), _anim->frameCount));
  if (index == _index) return _index;
  _index = index;
  _frame = frameAt(_index);
  updateBuffer();
  return _index;
}

std::optional<std::string> Spritemap::get_currentAnim() const {
  if (!_anim) return std::string();
  return _anim->name;
}

}  // namespace corvel::graphics
