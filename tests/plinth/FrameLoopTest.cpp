// The kit's loop turn on a headless stage, fed scripted events: what the hold
// keeps back, what passes, and the order of a turn's work.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plinth/FrameLoop.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/utils/Timer.hpp"

using plinth::FrameLoop;
using plinth::InputId;
using plinth::Lib;
using plinth::WindowEvent;
using plinth::events::Event;
using Kind = WindowEvent::Kind;

namespace {

// Events by name: "P k" presses input k, "R k" releases it, "r k" repeats
// it, "C" closes, anything else passes.
WindowEvent named(const std::string& name) {
  WindowEvent e;
  e.data = name;
  if (name == "C") {
    e.kind = Kind::Close;
  } else if (name.size() == 3 && (name[0] == 'P' || name[0] == 'R' || name[0] == 'r')) {
    e.kind = name[0] == 'P' ? Kind::Press : name[0] == 'R' ? Kind::Release : Kind::Repeat;
    e.input = InputId{1, 0, name[2]};
  }
  return e;
}

// The turn's events come from `script` (by turn number, from 1); delivery
// writes them to the log, and a close asks the loop to end.
struct ScriptedEvents : plinth::EventSource {
  std::map<int, std::vector<std::string>> script;
  std::vector<std::string> pending;
  std::vector<std::string>* log = nullptr;

  bool poll(WindowEvent& event) override {
    if (pending.empty()) return false;
    event = named(pending.front());
    pending.erase(pending.begin());
    return true;
  }
  void deliver(const WindowEvent& event) override {
    auto name = std::any_cast<std::string>(event.data);
    log->push_back(name);
    if (name == "C") Lib::exit();
  }
};

struct FrameLoopTest : ::testing::Test {
  void SetUp() override {
    Lib::createHeadless([] {}, 200, 100);
    Lib::stage()->addEventListener(Event::ENTER_FRAME, [this](Event&) { log.push_back("|"); });
    events.log = &log;
  }

  // Runs turns, each with its scripted events and a frame, until `turns`
  // frames have run or the loop stops; answers the frames run.
  int run(int turns) {
    int frames = 0;
    for (int turn = 1; turn <= turns; ++turn) {
      events.pending = events.script[turn];
      FrameLoop::Turn t = loop.turn(events, [](plinth::display::Stage&) { return true; });
      if (t == FrameLoop::Turn::Stopped) break;
      ++frames;
    }
    return frames;
  }

  FrameLoop loop;
  ScriptedEvents events;
  std::vector<std::string> log;
};

// A press and release of one input in a frame: the release waits for the
// next frame, and so does every later edge of that input, but only of that
// input; a close never waits.
TEST_F(FrameLoopTest, OnlyTheSameInputsEdgesWaitForTheNextFrame) {
  struct Case {
    const char* what;
    std::map<int, std::vector<std::string>> script;
    std::vector<std::string> log;  // "|" is a frame
    int frames;
  };
  const std::vector<Case> cases = {
      {"a tap", {{1, {"P a", "R a"}}}, {"P a", "|", "R a", "|", "|"}, 3},
      {"others pass in order",
       {{1, {"P a", "R a", "move", "P b", "R c", "P a"}}},
       {"P a", "move", "P b", "R c", "|", "R a", "|", "P a", "|"},
       3},
      {"a release then a press", {{1, {"R a", "P a", "x"}}}, {"R a", "x", "|", "P a", "|", "|"}, 3},
      {"two taps, one frame each",
       {{1, {"P a", "R a", "P a", "R a"}}},
       {"P a", "|", "R a", "|", "P a", "|", "R a", "|", "|"},
       5},
      {"new events of a waiting input queue behind it",
       {{1, {"P a", "R a"}}, {2, {"P a", "x"}}},
       {"P a", "|", "R a", "x", "|", "P a", "|", "|"},
       4},
      {"a repeat of a waiting press goes, one of a press seen stays",
       {{1, {"P a", "R a", "P a", "r a"}}, {4, {"r a"}}},
       {"P a", "|", "R a", "|", "P a", "|", "r a", "|"},
       4},
      {"a close never waits", {{1, {"P a", "R a", "C", "x"}}, {2, {"y"}}}, {"P a", "C"}, 0},
      // Past the bound of four held edges: an edge of the kind of the one
      // before it (two sources of one button) merges into it, so the input
      // still ends in the state of its last edge.
      {"edges that repeat merge past the bound, and the input ends as its last edge",
       {{1, {"R a", "R a", "P a", "P a", "P a", "P a", "R a", "P a", "R a"}}},
       {"R a", "R a", "|", "P a", "|", "R a", "|", "P a", "|", "R a", "|"},
       5},
      {"a press repeating the held one before it merges into it past the bound",
       {{1, {"R a", "P a", "R a", "P a", "P a", "R a"}}},
       {"R a", "|", "P a", "|", "R a", "|", "P a", "|", "R a", "|"},
       5},
      {"a repeat among the held edges merges past the bound, and no tap goes",
       {{1, {"R a", "P a", "R a", "R a", "P a", "R a"}}},
       {"R a", "|", "P a", "|", "R a", "|", "P a", "|", "R a", "|"},
       5},
      {"a press past the bound after a held press merges into it",
       {{1, {"P a", "R a", "P a", "R a", "P a", "P a"}}},
       {"P a", "|", "R a", "|", "P a", "|", "R a", "|", "P a", "|"},
       5},
      {"presses past the bound merge into the held ones",
       {{1, {"R a", "P a", "P a", "P a", "P a", "P a", "P a"}}},
       {"R a", "|", "P a", "P a", "P a", "P a", "|", "|"},
       3},
      {"another input's held edges leave a key its own bound",
       {{1, {"P a", "P b", "R a", "R b", "P a", "P b", "R a", "R b", "P a", "P b"}}},
       {"P a", "P b", "|", "R a", "R b", "|", "P a", "P b", "|", "R a", "R b", "|", "P a", "P b", "|"},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lib::reset();
    loop = FrameLoop();
    log.clear();
    SetUp();
    events.script = c.script;
    EXPECT_EQ(run(c.frames == 0 ? 3 : c.frames), c.frames);
    EXPECT_EQ(log, c.log);
  }
}

// Two taps of one key a frame for ten seconds: each frame sees the key in
// the other state, and the backlog stays at two taps instead of growing by
// three events a frame.
TEST_F(FrameLoopTest, RepeatedTapsOfOneKeyAreCoalescedBeyondTwo) {
  for (int turn = 1; turn <= 600; ++turn) events.script[turn] = {"P a", "R a", "P a", "R a"};
  std::vector<std::string> seen;
  size_t mostHeld = 0;
  for (int turn = 1; turn <= 600; ++turn) {
    log.clear();
    events.pending = events.script[turn];
    ASSERT_EQ(loop.turn(events, [](plinth::display::Stage&) { return true; }), FrameLoop::Turn::Framed);
    mostHeld = std::max(mostHeld, loop.hold().held());
    ASSERT_EQ(log.size(), 2u) << "turn " << turn;  // one edge, then the frame
    seen.push_back(log[0]);
  }
  EXPECT_LE(mostHeld, plinth::EventHold::kMaxHeldPerInput);
  for (size_t i = 0; i < seen.size(); ++i)
    ASSERT_EQ(seen[i], i % 2 == 0 ? "P a" : "R a") << "frame " << i + 1;
  // Once the taps stop, what is held drains a frame at a time and the key ends up.
  events.script.clear();
  log.clear();
  run(6);
  EXPECT_EQ(log.front(), "P a");
  EXPECT_EQ(loop.hold().held(), 0u);
  std::vector<std::string> edges;
  for (const auto& l : log)
    if (l != "|") edges.push_back(l);
  EXPECT_EQ(edges.back(), "R a");
}

// Taps of a key that toggles, sent back to back while frames stall, some
// bursts ending with the key pressed again and held: however they fall into
// frames, the hold lets through a count of taps of the parity of those sent
// (dropping taps two at a time), so the toggle ends where every tap leaves
// it, and the key ends in the state of its last edge.
TEST_F(FrameLoopTest, ABurstOfTapsOverStalledFramesKeepsTheToggleRight) {
  struct Burst {
    std::map<int, int> taps;  // taps that arrive before each frame, by turn
    bool endsHeld = false;    // then, in the last of those turns, a press
  };
  std::vector<Burst> bursts = {{{{1, 20}}},
                               {{{1, 5}, {2, 5}, {3, 5}, {4, 5}}},
                               {{{1, 3}, {4, 17}}},
                               {{{1, 1}}},
                               {{{1, 3}}},
                               {{{1, 7}, {3, 6}}},
                               {{{1, 20}}, true},
                               {{{1, 2}}, true},
                               {{{1, 4}, {2, 9}}, true}};
  for (int total : {20, 21})
    for (int first = 1; first < total; ++first) bursts.push_back({{{1, first}, {2, total - first}}});
  for (const auto& burst : bursts) {
    std::string what;
    int presses = burst.endsHeld ? 1 : 0;
    for (auto [turn, taps] : burst.taps) {
      what += std::to_string(taps) + " taps before frame " + std::to_string(turn) + "; ";
      presses += taps;
    }
    if (burst.endsHeld) what += "then a press";
    SCOPED_TRACE(what);
    loop = FrameLoop();
    log.clear();
    events.script.clear();
    for (auto [turn, taps] : burst.taps)
      for (int i = 0; i < taps; ++i) events.script[turn].insert(events.script[turn].end(), {"P f", "R f"});
    if (burst.endsHeld) events.script[burst.taps.rbegin()->first].push_back("P f");
    run(60);
    bool toggled = false;
    std::string lastEdge;
    for (const auto& l : log) {
      if (l == "P f") toggled = !toggled;
      if (l != "|") lastEdge = l;
    }
    EXPECT_EQ(toggled, presses % 2 == 1);
    EXPECT_EQ(lastEdge, burst.endsHeld ? "P f" : "R f");
    EXPECT_EQ(loop.hold().held(), 0u);
  }
}

// The turn's order: events, then timers, then the frame; a frame that is not
// due still lets events and timers through, and held events wait for a frame.
TEST_F(FrameLoopTest, ATurnDeliversEventsAndTicksTimersBeforeItsFrame) {
  int32_t now = 0;
  Lib::setClock([&] { return now; });
  auto timer = std::make_shared<plinth::utils::Timer>(10);
  timer->run = [this] { log.push_back("tick"); };
  timer->start();
  now = 10;
  events.pending = {"P a", "R a"};
  EXPECT_EQ(loop.turn(events, [](plinth::display::Stage&) { return false; }), FrameLoop::Turn::Waiting);
  now = 20;
  EXPECT_EQ(loop.turn(events, [](plinth::display::Stage&) { return true; }), FrameLoop::Turn::Framed);
  now = 25;
  EXPECT_EQ(loop.turn(events, [](plinth::display::Stage&) { return true; }), FrameLoop::Turn::Framed);
  EXPECT_EQ(log, (std::vector<std::string>{"P a", "tick", "tick", "|", "R a", "|"}));
  timer->stop();
  Lib::setClock(nullptr);
}

// The headless window runs the loop's turns when tests set a frame limit;
// Lib::exit in a frame ends it.
TEST(HeadlessLoopTest, AFrameLimitRunsThatManyTurns) {
  for (int exitAt : {0, 2}) {
    Lib::reset();
    int frames = 0;
    Lib::setFrameLimit(5);
    Lib::createHeadless(
        [&] {
          Lib::stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
            if (++frames == exitAt) Lib::exit();
          });
        },
        100, 100);
    EXPECT_EQ(frames, exitAt == 0 ? 5 : exitAt);
  }
  Lib::setFrameLimit(0);
}

}  // namespace
