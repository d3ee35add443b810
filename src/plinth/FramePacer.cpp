/*
 * Keeps frame starts on a fixed grid of period_ nanoseconds; setFrameRate changes the period and
 * frameStarted advances the grid.
 */
#include "plinth/FramePacer.hpp"

#include <cmath>

namespace plinth {

FramePacer::FramePacer(double frameRate) {
  // The first call always gives a valid 60-a-second period, so an invalid frameRate leaves that
  // rate in place.
  setFrameRate(kMaxFrameRate);
  setFrameRate(frameRate);
}

void FramePacer::setFrameRate(double frameRate) {
  if (!(frameRate > 0)) return;
  if (frameRate > kMaxFrameRate) frameRate = kMaxFrameRate;
  if (frameRate == frameRate_ && period_ != 0) return;  // keeps the grid
  frameRate_ = frameRate;
  period_ = static_cast<Nanos>(std::ceil(1e9 / frameRate));
  if (started_) next_ = lastStart_ + period_;
}

FramePacer::Nanos FramePacer::waitBefore(Nanos now) const {
  if (!started_ || now >= next_) return 0;
  return next_ - now;
}

void FramePacer::frameStarted(Nanos now) {
  // At 60 a second, period is ceil(1e9/60) = 16666667 ns. A frame 5 ms after next_ stays on the
  // grid; one 20 ms after starts a new grid.
  if (started_ && now < next_ + period_) {
    next_ += period_;
  } else {
    next_ = now + period_;
  }
  lastStart_ = now;
  started_ = true;
}

}  // namespace plinth
