#pragma once
// When the next frame may start: at most the stage's frame rate, never more
// than 60 frames a second, whatever the display's refresh or how fast a loop
// turn is. Pure arithmetic on timestamps, so that it can be tested with a fake
// clock; the window backend feeds it the performance counter.
#include <cstdint>

namespace plinth {

class FramePacer {
 public:
  using Nanos = int64_t;
  static constexpr double kMaxFrameRate = 60;

  explicit FramePacer(double frameRate = kMaxFrameRate);

  // Changes the rate (clamped to (0, 60]; NaN and values <= 0 are ignored);
  // the next frame is then due one new period after the last one started.
  void setFrameRate(double frameRate);
  double frameRate() const { return frameRate_; }
  // The shortest interval between frames, rounded up so that rounding never
  // lets the rate exceed the cap.
  Nanos period() const { return period_; }

  // How long to wait from `now` before the next frame may start; 0 when it is
  // due (always 0 before the first frame).
  Nanos waitBefore(Nanos now) const;
  // Records that a frame starts at `now` and schedules the next one. Frames
  // keep to a fixed grid so that waking late by a little does not slow the
  // rate; a frame late by a whole period or more (a stall) starts a new grid,
  // so missed frames are dropped rather than run in a burst.
  void frameStarted(Nanos now);

 private:
  double frameRate_ = kMaxFrameRate;
  Nanos period_ = 0;
  Nanos next_ = 0;
  Nanos lastStart_ = 0;
  bool started_ = false;
};

}  // namespace plinth
