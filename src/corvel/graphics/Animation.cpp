/*
 * Holds an animation's frame list and timing and hands playback to its Spritemap, which it
 * references weakly. play asks the sheet by name when the animation has one and otherwise passes
 * the animation object itself. The runtime sees frameRate, frameCount and loop as plain fields.
 */
#include "corvel/graphics/Animation.hpp"

#include "corvel/CV.hpp"
#include "corvel/graphics/Spritemap.hpp"

namespace corvel::graphics {

const rt::ClassInfo& Animation::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.graphics.Animation", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("frameRate", rt::fieldMember(&Animation::frameRate));
                                    c.addMember("frameCount", rt::fieldMember(&Animation::frameCount));
                                    c.addMember("loop", rt::fieldMember(&Animation::loop));
                                  });
  return info;
}

// frameCount is read from the list's size once, here; the kept list changing later does not update
// it. A null list becomes an empty one, so frameCount is 0.
Animation::Animation(std::optional<std::string> name, Frames frames, double frameRate, bool loop,
                     const std::shared_ptr<Spritemap>& parent)
    : name(std::move(name)),
      frames(frames ? std::move(frames) : std::make_shared<std::vector<int32_t>>()),
      frameRate(frameRate == 0 ? CV::assignedFrameRate : frameRate),
      frameCount(static_cast<int32_t>(this->frames->size())),
      loop(loop) {
  set_parent(parent);
}

void Animation::play(bool reset, bool reverse) {
  auto parent = _parent.lock();
  if (!parent) return;
  // An unnamed animation passes itself through shared_from_this, so it must be owned by a
  // shared_ptr.
  if (name)
    parent->play(*name, reset, reverse);
  else
    parent->playAnimation(std::static_pointer_cast<Animation>(shared_from_this()), reset, reverse);
}

std::shared_ptr<Spritemap> Animation::set_parent(const std::shared_ptr<Spritemap>& value) {
  _parent = value;
  return value;
}

}  // namespace corvel::graphics
