/*
 * Runs one turn of the frame loop, with the order fixed. First the events the hold kept back are
 * admitted again, then pending events are polled. After that come the sound and transfer
 * completions, the store's reports and the timers, each under Lib::guard. The frame runs last,
 * only when frameDue says so.
 */
#include "plinth/FrameLoop.hpp"

#include "plinth/Lib.hpp"
#include "plinth/LibState.hpp"
#include "plinth/media/SoundChannel.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/URLLoader.hpp"
#include "plinth/utils/Timer.hpp"

namespace plinth {

FrameLoop::Turn FrameLoop::turn(EventSource& events, const std::function<bool(display::Stage&)>& frameDue) {
  LibState& state = LibState::get();
  // Held events go through admit again, so a held release is only delivered once a frame has seen
  // its press. A quit during the replay drops the rest, since takeHeld has already emptied the
  // hold.
  for (WindowEvent& held : hold_.takeHeld()) {
    if (state.quitRequested) break;
    if (hold_.admit(held)) events.deliver(held);
  }
  WindowEvent event;
  while (!state.quitRequested && events.poll(event))
    if (hold_.admit(event)) events.deliver(event);
  std::shared_ptr<display::Stage> stage = state.stage;
  // A stage that is gone ends the loop as quit does; the local shared_ptr keeps the stage alive
  // until the turn ends.
  if (state.quitRequested || !stage) return Turn::Stopped;
  Lib::guard([] { media::SoundChannel::dispatchCompletions(); });
  Lib::guard([] { net::URLLoader::dispatchCompletions(); });
  // What the store's writer has to say is traced here, on the main thread.
  Lib::guard([] { net::SharedObject::deliverReports(); });
  if (utils::Timer::anyRunning()) Lib::guard([] { utils::Timer::tickAll(Lib::getTimer()); });
  if (!frameDue(*stage)) return Turn::Waiting;
  Lib::guard([&] { stage->enterFrame(); });
  // frameStarted comes after enterFrame, so edges admitted from the next turn on count against the
  // frame that has now run.
  hold_.frameStarted();
  return Turn::Framed;
}

}  // namespace plinth
