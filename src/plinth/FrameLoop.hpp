#pragma once
// One turn of the frame loop, the same for every window and for the tests'
// replays: the events the hold kept back and those pending, sound and
// transfer completions, the timers, then the frame when it is due. A backend
// supplies the events and says when a frame is due; it waits and presents.
#include <functional>

#include "plinth/EventHold.hpp"

namespace plinth {

namespace display {
class Stage;
}

// Where a window's events come from and go to. poll fills in what the event
// is for the hold; deliver hands it to the stage (or ends the loop).
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next pending event; false when there is none.
  virtual bool poll(WindowEvent& event) = 0;
  virtual void deliver(const WindowEvent& event) = 0;
};

class FrameLoop {
 public:
  enum class Turn {
    Stopped,  // quit was asked for, or the stage is gone: the loop ends
    Waiting,  // no frame was due
    Framed,   // a frame ran
  };

  // Runs one turn. `frameDue` is asked once the events, completions and
  // timers are done: true when the frame is to run now (a window first
  // brings the stage to the size the frame will be drawn at).
  Turn turn(EventSource& events, const std::function<bool(display::Stage&)>& frameDue);
  const EventHold& hold() const { return hold_; }

 private:
  EventHold hold_;
};

}  // namespace plinth
