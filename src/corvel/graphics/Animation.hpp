#pragma once
// A named (or unnamed) sequence of sheet frames played by a Spritemap at a
// number of frames per second of engine time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Object.hpp"

namespace corvel::graphics {

class Spritemap;

class Animation : public rt::Object {
  RT_CLASS
 public:
  using Frames = std::shared_ptr<std::vector<int32_t>>;

  // A frame rate of 0 takes CV::assignedFrameRate. The list is kept, not copied.
  Animation(std::optional<std::string> name, Frames frames, double frameRate = 0, bool loop = true,
            const std::shared_ptr<Spritemap>& parent = nullptr);

  std::optional<std::string> name;
  Frames frames;
  double frameRate;
  int32_t frameCount;
  bool loop;
  // The sheet it belongs to; held weakly, so an animation kept after its
  // sheet is gone plays nothing.
  std::weak_ptr<Spritemap> _parent;

  // Asks the parent to play this animation (by name when it has one).
  virtual void play(bool reset = false, bool reverse = false);
  virtual std::shared_ptr<Spritemap> set_parent(const std::shared_ptr<Spritemap>& value);
};

}  // namespace corvel::graphics
