#pragma once
// A repeating timer whose ticks are delivered on the main thread by the event
// loop (Timer::tickAll), at most once per period in milliseconds.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plinth::utils {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  explicit Timer(int periodMs) : periodMs_(periodMs > 0 ? periodMs : 1) {}
  ~Timer();

  std::function<void()> run;

  void start();
  void stop();
  bool running() const { return running_; }
  int period() const { return periodMs_; }
  // The clock's time of the last tick (or of the start).
  int32_t lastTick() const { return last_; }

  // Runs every started timer whose period has passed since its last tick.
  static void tickAll(int32_t nowMs);
  static bool anyRunning();
  // The started timers, in the order they started.
  static std::vector<std::shared_ptr<Timer>> startedTimers();

 private:
  int periodMs_;
  bool running_ = false;
  int32_t last_ = 0;
};

}  // namespace plinth::utils
