/*
 * Tests the debug console on ConsoleFixture's headless engine. Covered are creation and enabling,
 * the narrow and wide layouts, log scrolling, the readouts, pausing with toggle key 192, stepping
 * and playing, mouse and key selection, moving and panning, entity drawing, trace capture and the
 * shared text format. Input arrives as stage events, and each frame() adds 16 to the clock and
 * runs one enterFrame, so tests tap or click and then check state afterwards. Most selection tests
 * start with pauseIntoDebug so that the scene's entities fill SCREEN_LIST.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "ConsoleFixture.hpp"
#include "corvel/Screen.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "plinth/display/Graphics.hpp"

namespace console_test {
namespace {

using corvel::debug::Console;
using corvel::debug::TraceCapture;
using plinth::display::Graphics;

using ConsoleTest = ConsoleFixture;

// Keeps only the recorded commands of one variant type, in order, so tests can count or inspect
// rectangles, circles or line styles.
template <class T>
std::vector<T> commandsOf(const Graphics& g) {
  std::vector<T> out;
  for (const auto& c : g.commands())
    if (auto* v = std::get_if<T>(&c)) out.push_back(*v);
  return out;
}

TEST_F(ConsoleTest, TheEnginesGetterMakesOneConsoleThatRecordsBeforeItIsEnabled) {
  EXPECT_EQ(CV::get_console(), console);
  // Creating the console registers the _ARROWS control as key codes 39, 37, 40 and 38.
  EXPECT_EQ(*Input::_control.at("_ARROWS"), (std::vector<int32_t>{39, 37, 40, 38}));
  console->log({rt::Value("a"), rt::Value(), rt::Value(3)});
  console->log({rt::Value("one\ntwo\n")});
  // Values are joined with spaces and an empty Value prints as null. Text is split on newlines, so
  // a trailing newline leaves an empty last line.
  EXPECT_EQ(console->LOG, (std::vector<std::string>{"a null 3", "one", "two", ""}));
  EXPECT_EQ(console->_sprite->parent(), nullptr);
  // Before enable, set_paused returns false and the engine keeps updating.
  EXPECT_FALSE(console->set_paused(true));
  EXPECT_FALSE(engine->paused);
  frame();  // update does nothing before enable
  EXPECT_EQ(engine->updates, 1);
}

TEST_F(ConsoleTest, EnableAttachesTheOverlayOnceAndLogsTheBanner) {
  // Enable attaches the overlay to the stage, logs the banner, and starts unpaused in debug mode.
  console->enable(std::nullopt, 80);
  EXPECT_TRUE(console->_enabled);
  EXPECT_EQ(console->_sprite->parent(), &stage());
  EXPECT_EQ(console->LOG.back(), "-- Corvel v2.5.3 --");
  EXPECT_FALSE(console->get_paused());
  EXPECT_TRUE(console->get_debug());
  size_t children = console->_sprite->children().size();
  // A second enable only changes the toggle key, to 27 here; it adds no banner line and no
  // children.
  console->enable(std::nullopt, 27);
  EXPECT_EQ(console->toggleKey, 27);
  EXPECT_EQ(console->LOG.size(), 1u);
  EXPECT_EQ(console->_sprite->children().size(), children);
}

TEST_F(ConsoleTest, AMissingImageLeavesTheConsoleDisabledUntilALaterTry) {
  // A single missing debug image makes enable stop without attaching or logging anything. A later
  // enable with all images present succeeds.
  assets->failing.insert("graphics/debug/console_step.png");
  console->enable();
  EXPECT_FALSE(console->_enabled);
  EXPECT_EQ(console->_sprite->parent(), nullptr);
  EXPECT_EQ(std::count(console->LOG.begin(), console->LOG.end(), Console::kBanner), 0);
  assets->failing.clear();
  console->enable();
  EXPECT_TRUE(console->_enabled);
}

TEST_F(ConsoleTest, TheLayoutIsWideFrom420Pixels) {
  struct Case {
    int width;
    double panelWidth, memX;
    bool timingShown;
    double logSize;
    int32_t logLines;
    double buttonsX;
  };
  // Wide: the timing block ends at 195 and the entity readout starts at 420 - 100 = 320,
  // so the buttons sit at 195 + trunc(62.5) - 30 = 227.
  for (Case c : {Case{419, 180, 84, false, 8, 75, 180}, Case{420, 340, 200, true, 16, 38, 227}}) {
    restart(c.width, 700);
    console->enable();
    auto rects = commandsOf<Graphics::DrawRoundRect>(*console->_fpsRead->graphics);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].width, c.panelWidth) << c.width;
    EXPECT_EQ(console->_memReadText->x, c.memX) << c.width;
    EXPECT_EQ(console->_fpsInfo->parent() != nullptr, c.timingShown) << c.width;
    EXPECT_EQ(*console->_logReadText1->get_defaultTextFormat()->size, c.logSize) << c.width;
    EXPECT_EQ(console->_logLines, c.logLines) << c.width;
    EXPECT_EQ(console->_butRead->x, c.buttonsX) << c.width;
  }
}

TEST_F(ConsoleTest, TheExpandedLogShowsAWindowOfLinesByScrollPosition) {
  console->enable();
  console->_paused = true;
  console->LOG.clear();
  for (int i = 0; i < 100; ++i) console->LOG.push_back(std::to_string(i));
  console->_logLines = 33;
  auto shown = [&] {
    console->updateLog();
    std::string text = console->_logReadText1->get_text();
    size_t first = text.find('\n');
    // The text ends in a newline, so the last shown line is found from the newline before that
    // one.
    size_t last = text.rfind('\n', text.size() - 2);
    return std::make_pair(text.substr(0, first), text.substr(last + 1, text.size() - last - 2));
  };
  struct Case {
    double scroll;
    std::string first, last;
  };
  // The first line is scroll × (100 - 33): 1 gives 67 and 0.5 gives 33.5, shown from 34. NaN acts
  // as 0 and 7 is held at the end.
  for (Case c : {Case{0, "0", "32"}, Case{1, "67", "99"}, Case{0.5, "34", "66"},
                 Case{std::nan(""), "0", "32"}, Case{7, "67", "99"}}) {
    console->_logScroll = c.scroll;
    EXPECT_EQ(shown(), std::make_pair(c.first, c.last)) << c.scroll;
  }
  EXPECT_EQ(commandsOf<Graphics::DrawRoundRect>(*console->_logRead->graphics).size(), 2u);  // bar and handle

  // Twenty lines all fit in 33, so the scroll position has no effect and the bar is drawn without
  // a handle.
  console->LOG.resize(20);
  console->_logScroll = 1;
  EXPECT_EQ(shown(), std::make_pair(std::string("0"), std::string("19")));
  EXPECT_EQ(commandsOf<Graphics::DrawRoundRect>(*console->_logRead->graphics).size(), 1u);  // no handle
}

TEST_F(ConsoleTest, AWindowTooLowForLogLinesShowsNoneAndNothingBreaks) {
  // A window 40 pixels tall leaves room for no log lines. The log text stays empty, and a later
  // resize to 0 × 0 leaves a zero-width backdrop.
  restart(800, 40);
  console->enable();
  EXPECT_EQ(console->_logLines, 0);
  for (int i = 0; i < 5; ++i) console->log({rt::Value(i)});
  tap(192);
  console->set_debug(false);
  console->_logScroll = 1;
  console->updateLog();
  EXPECT_EQ(console->_logReadText1->get_text(), "");
  stage().resizeTo(0, 0);
  frame();
  EXPECT_EQ(console->_back->bitmapData->width(), 0);
}

TEST_F(ConsoleTest, ReadoutsShowRateTimingsMemoryAndCount) {
  addEntity(100, 100);
  addEntity(200, 100);
  console->enable();
  frame();
  CV::frameRate = 59.9;
  CV::_updateTime = 2;
  CV::_renderTime = 2.5;
  console->updateFPSRead();
  console->updateEntityCount();
  // 59.9 is truncated to 59, and 13107200 / 1048576 = 12.5 MB.
  EXPECT_EQ(console->_fpsReadText->get_text(), "FPS: 59");
  EXPECT_EQ(console->_fpsInfoText0->get_text(), "Update: 2ms\nRender: 2.5ms");
  EXPECT_EQ(console->_memReadText->get_text(), "Mem: 12.5MB");
  EXPECT_EQ(console->_entReadText->get_text(), "2 Entities");
  restart(400, 300);
  console->enable();
  console->updateFPSRead();
  // In the 400-wide narrow layout the memory text drops its "Mem: " label.
  EXPECT_EQ(console->_memReadText->get_text(), "12.5MB");
}

TEST_F(ConsoleTest, TheDebugTextShowsTheWatchedFieldsOfOneSelectedEntity) {
  auto e = addEntity(10.5, 200);
  auto f = addEntity(300, 300);
  console->watch(std::vector<std::string>{"layer"});
  console->watch(std::vector<std::optional<std::string>>{});
  console->watch(std::vector<std::string>{"missing", "type"});
  // x and y are watched from the start and later names append in call order. The empty optional
  // list adds an entry shown as null.
  EXPECT_EQ(console->watchList(), (std::vector<std::string>{"x", "y", "layer", "null", "missing", "type"}));
  pauseIntoDebug();
  console->SELECT_LIST = {e};
  console->updateDebugRead();
  std::string text = console->_debReadText1->get_text();
  // For one selection the text shows the camera, the class and each watched field the entity has;
  // the missing and null names print nothing.
  EXPECT_NE(text.find("Camera: 0, 0\n\n- com.corvel.Entity -\n\nx: 10.5\ny: 200\nlayer: 0\ntype: "),
            std::string::npos)
      << text;
  console->SELECT_LIST = {e, f};
  console->updateDebugRead();
  // With two entities selected, the text reports the count.
  EXPECT_NE(console->_debReadText1->get_text().find("\n\nSelected: 2"), std::string::npos);
}

TEST_F(ConsoleTest, TheToggleKeyPausesTheEngineAndSwitchesTheViews) {
  console->enable();
  frame();
  // The backdrop stays hidden until the console is paused.
  EXPECT_FALSE(console->_back->visible);
  tap(192);
  EXPECT_TRUE(console->get_paused());
  EXPECT_TRUE(engine->paused);
  for (bool shown : {console->_back->visible, console->_entScreen->visible, console->_butRead->visible,
                     console->_debRead->visible})
    EXPECT_TRUE(shown);
  EXPECT_FALSE(console->_logRead->visible);
  int updates = engine->updates;
  frame();
  frame();
  // While paused, frames run no engine update, but they do bring up the layer list.
  EXPECT_EQ(engine->updates, updates);
  EXPECT_TRUE(console->_layerList->visible);
  tap(192);
  EXPECT_FALSE(engine->paused);
  EXPECT_FALSE(console->_debRead->visible);
  EXPECT_TRUE(console->_logRead->visible);
  // Unpausing clears the selection and both entity lists.
  EXPECT_TRUE(console->SELECT_LIST.empty() && console->ENTITY_LIST.empty() && console->SCREEN_LIST.empty());
}

TEST_F(ConsoleTest, StepRunsExactlyOneUpdateAndOneRendering) {
  pauseIntoDebug();
  int updates = engine->updates, renders = engine->renders;
  // stepFrame runs one update and one render while the console stays paused.
  console->stepFrame();
  EXPECT_EQ(engine->updates, updates + 1);
  EXPECT_EQ(engine->renders, renders + 1);
}

TEST_F(ConsoleTest, TheSteppedFrameDoesNotSeeThePressOnStep) {
  pauseIntoDebug();
  Input::mousePressed = Input::mouseDown = true;
  console->stepFrame();
  // During the stepped update the mouse flags read false. The console's own pressed and down state
  // is restored afterwards.
  EXPECT_FALSE(engine->sawMouse);
  EXPECT_TRUE(Input::mousePressed && Input::mouseDown);  // the console's own state is back
}

TEST_F(ConsoleTest, PlayRunsTheEngineWhileTheConsoleStaysPaused) {
  pauseIntoDebug();
  // The Play button lies at the bar's x + 20.
  double x = console->_butRead->x + 25, y = 5;
  click(x, y);
  EXPECT_FALSE(engine->paused);
  EXPECT_TRUE(console->get_paused());
  int updates = engine->updates;
  frame();
  EXPECT_EQ(engine->updates, updates + 1);
}

TEST_F(ConsoleTest, AfterHideTheToggleKeyDoesNothingUntilShow) {
  console->enable();
  // hide detaches the overlay and the toggle key is then ignored; show brings both back.
  console->hide();
  EXPECT_EQ(console->_sprite->parent(), nullptr);
  tap(192);
  EXPECT_FALSE(console->get_paused());
  console->show();
  tap(192);
  EXPECT_TRUE(console->get_paused());
}

TEST_F(ConsoleTest, AClickSelectsTheEntityUnderItAndControlToggles) {
  auto a = addEntity(100, 100);
  auto b = addEntity(300, 300);
  pauseIntoDebug();
  ASSERT_EQ(console->SCREEN_LIST.size(), 2u);
  // (102, 98) lies inside a's box from 95 to 105. With Control (17) held, clicking b adds it and
  // clicking a again removes a. Without Control, a click on empty space clears the selection.
  click(102, 98);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{a}));
  key(17, true);
  click(300, 300);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{a, b}));
  click(100, 100);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{b}));
  key(17, false);
  click(500, 500);
  EXPECT_TRUE(console->SELECT_LIST.empty());
}

TEST_F(ConsoleTest, ADragSelectsTheSameEntitiesInEitherDirection) {
  auto a = addEntity(100, 100);
  auto b = addEntity(150, 120);
  addEntity(400, 400);
  pauseIntoDebug();
  // The dragged rectangle covers a (95 to 105) and b (145 to 155, 115 to 125) but not the third
  // entity. Reversing the corners gives the same set in the same order.
  drag(90, 90, 160, 130);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{a, b}));
  drag(160, 130, 90, 90);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{a, b}));
}

TEST_F(ConsoleTest, APressAndReleaseInOneFrameStillEndsTheSelection) {
  auto a = addEntity(100, 100);
  pauseIntoDebug();
  button(100, 100, true);
  button(100, 100, false);
  frame();
  // Press and release between two frames still end the selection on the next frame.
  EXPECT_FALSE(console->_selecting);
  EXPECT_EQ(console->SELECT_LIST, (std::vector<std::shared_ptr<corvel::Entity>>{a}));
}

TEST_F(ConsoleTest, SelectAllSelectsEveryEntityOnScreenOrNone) {
  for (int i = 0; i < 5; ++i) addEntity(50 + 60 * i, 100);
  pauseIntoDebug();
  // With three of five selected, selectAll takes all five. With all five selected, tapping A (65)
  // empties the selection.
  console->SELECT_LIST.assign(console->SCREEN_LIST.begin(), console->SCREEN_LIST.begin() + 3);
  console->selectAll();
  EXPECT_EQ(console->SELECT_LIST.size(), 5u);
  tap(65);
  EXPECT_TRUE(console->SELECT_LIST.empty());
}

TEST_F(ConsoleTest, ShiftDragPansTheCameraOrMovesTheSelection) {
  auto a = addEntity(100, 100);
  pauseIntoDebug();
  key(16, true);
  // With Shift (16) held and nothing selected, a drag pans the camera against it: 10 right gives
  // camera x -10. With a selection, the entities move by the drag instead, by +10 and +5.
  drag(300, 300, 310, 300);
  EXPECT_EQ(CV::camera->x, -10);
  console->SELECT_LIST = {a};
  drag(300, 300, 310, 305);
  EXPECT_EQ(a->x, 110);
  EXPECT_EQ(a->y, 105);
  key(16, false);
}

TEST_F(ConsoleTest, MovingACameraFollowingEntityKeepsItsStoredPositionSound) {
  auto a = addEntity(100, 100);
  a->followCamera = true;
  pauseIntoDebug();
  CV::camera->x = 50;
  console->SELECT_LIST = {a};
  // The camera's x of 50 does not leak into a camera-following entity's stored position, so a move
  // of 3 gives 103.
  console->moveSelected(3, 0);
  EXPECT_EQ(a->x, 103);
}

TEST_F(ConsoleTest, ShiftArrowsMoveTheSelectionPerPressOrPanPerFrame) {
  auto a = addEntity(100, 100);
  pauseIntoDebug();
  key(16, true);
  key(39, true);
  frame();
  frame();
  frame();
  // With no selection, Shift+Right pans one pixel per frame, so three frames give 3. With a
  // selection, the entity moves once per press, so it ends at 101 after three frames.
  EXPECT_EQ(CV::camera->x, 3);
  key(39, false);
  console->SELECT_LIST = {a};
  key(39, true);
  frame();
  frame();
  frame();
  EXPECT_EQ(a->x, 101);
  key(39, false);
  key(16, false);
}

TEST_F(ConsoleTest, EntityFramesUseTheirColoursAndMasksFollowDebugDraw) {
  auto a = addEntity(100, 100);
  a->set_mask(std::make_shared<corvel::masks::Hitbox>(10, 10, -5, -5));
  addEntity(200, 100);
  pauseIntoDebug();
  console->SELECT_LIST = {a};
  console->renderEntities();
  const auto& g = *console->_entScreen->graphics;
  std::vector<uint32_t> colours;
  for (auto& s : commandsOf<Graphics::LineStyle>(g)) colours.push_back(s.color);
  // The 0x0000FF style comes from drawing a's mask. After set_debugDraw(false) no line style uses
  // it.
  EXPECT_EQ(colours, (std::vector<uint32_t>{0xFFFFFF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}));
  auto circles = commandsOf<Graphics::DrawCircle>(g);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].radius, 3);
  EXPECT_EQ(circles[0].x, 100);
  console->set_debugDraw(false);
  for (auto& s : commandsOf<Graphics::LineStyle>(*console->_entScreen->graphics))
    EXPECT_NE(s.color, 0x0000FFu);
}

TEST_F(ConsoleTest, TraceCaptureSendsTraceLinesToTheLogOnlyWhenAskedFor) {
  console->enable();
  // Without TraceCapture, trace output never reaches the log, which still ends with the banner.
  rt::trace("Game", 7, "not captured");
  EXPECT_EQ(console->LOG.back(), Console::kBanner);
  restart(800, 600);
  // traceLog formats a line as class(line): message and works before enable.
  console->traceLog("hello", "managers.ScoreHub", 42);
  EXPECT_EQ(console->LOG.back(), "managers.ScoreHub(42): hello");
  // With TraceCapture::Yes, trace calls land both in LOG and in the shown log text.
  console->enable(TraceCapture::Yes);
  rt::trace("managers.ScoreHub", 42, "again");
  EXPECT_EQ(console->LOG.back(), "managers.ScoreHub(42): again");
  EXPECT_EQ(console->_logReadText1->get_text(), "managers.ScoreHub(42): again");
  console.reset();
  CV::initStatics();  // the console goes, and the trace output is the program's again
  // Once the console is gone, trace prints class:line: message to stdout.
  testing::internal::CaptureStdout();
  rt::trace("Game", 1, "plain");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Game:1: plain\n");
}

TEST_F(ConsoleTest, FormatChangesTheOneSharedFormatAndIgnoresUnknownAlignments) {
  // format returns one shared object. An unknown alignment such as "middle" keeps the earlier
  // "right".
  auto f = console->format(8, 0xAAAAAA, "right");
  EXPECT_EQ(console->format(8, 0xAAAAAA, "middle"), f);
  EXPECT_EQ(*f->align, "right");
  EXPECT_EQ(*f->color, 0xAAAAAA);
}

}  // namespace
}  // namespace console_test
