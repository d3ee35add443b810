/*
 * Keeps a process-wide list of weak references to started timers, which the event loop drives
 * through tickAll. start stamps the clock time and appends the timer; stop only clears the flag,
 * and tickAll prunes stopped or destroyed timers. A timer not owned by a shared_ptr when started
 * locks to nothing and never fires.
 */
#include "plinth/utils/Timer.hpp"

#include <algorithm>
#include <vector>

#include "plinth/Lib.hpp"

namespace plinth::utils {

namespace {
std::vector<std::weak_ptr<Timer>>& runningTimers() {
  static std::vector<std::weak_ptr<Timer>> timers;
  return timers;
}
}  // namespace

Timer::~Timer() = default;

void Timer::start() {
  if (running_) return;
  running_ = true;
  last_ = Lib::getTimer();
  runningTimers().push_back(weak_from_this());
}

void Timer::stop() { running_ = false; }

// This counts list entries, so a stopped timer still counts until the next tickAll prunes it.
bool Timer::anyRunning() { return !runningTimers().empty(); }

std::vector<std::shared_ptr<Timer>> Timer::startedTimers() {
  std::vector<std::shared_ptr<Timer>> out;
  for (auto& weak : runningTimers())
    if (auto t = weak.lock(); t && t->running_) out.push_back(t);
  return out;
}

void Timer::tickAll(int32_t nowMs) {
  // The list is copied before the walk, so start() from a callback cannot invalidate the loop.
  auto timers = runningTimers();  // a tick may start or stop timers
  for (auto& weak : timers) {
    auto timer = weak.lock();
    // A second entry for one timer, left by stop then start before a tick, is skipped in the same
    // pass: last_ was just set to nowMs and the period is at least 1.
    if (!timer || !timer->running_ || nowMs - timer->last_ < timer->periodMs_) continue;
    timer->last_ = nowMs;
    if (timer->run) timer->run();
  }
  // The live list is pruned, not the copy, so timers started during the callbacks are kept.
  auto& list = runningTimers();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](auto& w) {
                              auto t = w.lock();
                              return !t || !t->running_;
                            }),
             list.end());
}

}  // namespace plinth::utils
