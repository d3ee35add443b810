/*
 * Keeps the console's message log and draws its OUTPUT panel. traceLog and log append to LOG, and
 * they redraw only when the console is enabled and visible. buildLog sizes the panel, the scroll
 * bar and the line count. updateLog draws either the one-line strip at the bottom while running,
 * or the full log with a scroll bar while paused. startScrolling and updateScrolling turn a drag
 * on the bar into _logScroll between 0 and 1, which picks the first line shown.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "corvel/CV.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/debug/ConsoleShared.hpp"
#include "corvel/utils/Input.hpp"
#include "rt/Int32.hpp"

namespace corvel::debug {

using utils::Input;
using namespace console_shared;

// The "OUTPUT:" panel: the last line at the bottom while running; while
// paused, the whole log over the window with a scroll bar.
void Console::buildLog(int32_t width, int32_t height, bool big) {
  addTo(_sprite, _logRead);
  addTo(_logRead, _logReadText0);
  addTo(_logRead, _logReadText1);
  _logReadText0->set_defaultTextFormat(*format(16, 0xFFFFFF));
  _logReadText1->set_defaultTextFormat(*format(big ? 16 : 8, 0xFFFFFF));
  _logReadText0->selectable = false;
  _logReadText0->set_width(80);
  _logReadText0->set_height(20);
  _logReadText0->x = 2;
  _logReadText0->y = 3;
  _logReadText0->set_text("OUTPUT:");
  _logReadText1->set_width(width);

  // The text area is the window height less 60. The bar starts 24 pixels below the panel's top and
  // is 8 pixels shorter than the text area.
  _logHeight = height - 60;
  _logBar->setTo(8, 24, 16, height - 68);
  // The window-space bar is 40 pixels lower, because the paused panel is placed at y 40.
  _logBarGlobal->setTo(_logBar->x, _logBar->y + 40, _logBar->width, _logBar->height);
  // A window under 60 pixels high has no room for lines: none rather than a
  // negative count.
  _logLines = std::max(0, rt::toInt32(_logHeight / (big ? 16.5 : 8.5)));
}

void Console::traceLog(const std::string& message, const std::string& className, int lineNumber) {
  std::string line = className + "(" + std::to_string(lineNumber) + "): " + message;
  LOG.push_back(line);
  // The line is printed and flushed at once, even while the console is disabled or hidden.
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (_enabled && _sprite->visible) updateLog();
}

void Console::log(const std::vector<rt::Value>& values) {
  std::string text;
  // The values are joined with spaces and then split at each newline into separate entries. "a\nb"
  // adds "a" and "b", and "a\n" adds "a" and an empty entry.
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ' ';
    text += values[i].toString();
  }
  size_t start = 0;
  for (;;) {
    size_t feed = text.find('\n', start);
    if (feed == std::string::npos) {
      LOG.push_back(text.substr(start));
      break;
    }
    LOG.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  if (_enabled && _sprite->visible) updateLog();
}

void Console::startScrolling() {
  // Scrolling starts only when the log has more entries than fit on screen and the press lands on
  // the bar.
  if (static_cast<int64_t>(LOG.size()) > _logLines)
    _scrolling = _logBarGlobal->contains(Input::get_mouseStageX(), Input::get_mouseStageY());
}

void Console::updateScrolling() {
  // Scrolling lasts while the button is held. The mouse's Y is mapped from the bar's top to its
  // bottom onto 0..1, and is clamped there.
  _scrolling = Input::mouseDown;
  _logScroll = CV::scaleClamp(Input::get_mouseStageY(), _logBarGlobal->y, _logBarGlobal->bottom(), 0, 1);
  updateLog();
}

void Console::updateLog() {
  int32_t width = get_width();
  int32_t height = get_height();
  // The sizes are recomputed on each call, so the panel follows a window resize.
  _logHeight = height - 60;
  _logBar->height = height - 68;
  // The mouse tests use the window-space bar: keep it where the bar is drawn.
  _logBarGlobal->setTo(_logBar->x, _logBar->y + 40, _logBar->width, _logBar->height);
  double w0 = _logReadText0->get_width();
  auto& g = *_logRead->graphics;
  if (!_paused) {
    _logRead->y = height - 40;
    _logReadText1->set_height(20);
    g.clear();
    g.beginFill(0, 0.75);
    drawTab(g, w0);
    g.drawRect(0, 20, width, 20);
    // An empty log shows an empty line.
    _logReadText1->set_text(LOG.empty() ? std::string() : LOG.back());
    _logReadText1->x = 2;
    _logReadText1->y = 21;
    // While running, these readouts are made unselectable; the paused branch turns most of them
    // back on.
    for (const auto& t : {_logReadText1, _fpsReadText, _fpsInfoText0, _fpsInfoText1, _memReadText,
                          _entReadText, _debReadText0, _debReadText1})
      t->selectable = false;
    return;
  }
  _logRead->y = 40;
  g.clear();
  g.beginFill(0, 0.75);
  drawTab(g, w0);
  g.drawRect(0, 20, width, _logHeight);
  g.beginFill(0x202020, 1);
  g.drawRoundRect(_logBar->x, _logBar->y, _logBar->width, _logBar->height, 16, 16);
  int64_t entries = static_cast<int64_t>(LOG.size());
  bool overflow = entries > _logLines;
  // The thumb is drawn only when there is something to scroll. It travels the bar's height less
  // 16, in step with _logScroll.
  if (overflow) {
    g.beginFill(0xFFFFFF, 1);
    g.drawRoundRect(_logBar->x + 2, rt::toInt32(_logBar->y + 2 + (_logBar->height - 16) * _logScroll), 12, 12,
                    12, 12);
  }
  std::string text;
  if (entries > 0) {
    int64_t lines = std::max<int64_t>(0, _logLines);
    int64_t first = 0;
    if (overflow) {
      // Clamped into the log: a scroll position outside 0..1 (or none at
      // all) must not reach past either end.
      first = rt::toInt32(std::floor((entries - lines) * _logScroll + 0.5));
      first = std::clamp<int64_t>(first, 0, entries - lines);
    }
    // Without overflow, the entries fit within the line count, so all of them are shown from the
    // first.
    int64_t last = first + std::min(lines, entries);
    for (int64_t i = first; i < last; ++i) text += LOG[static_cast<size_t>(i)] + "\n";
  }
  _logReadText1->set_text(text);
  _logReadText1->set_height(_logHeight);
  _logReadText1->x = 32;
  _logReadText1->y = 24;
  for (const auto& t :
       {_fpsReadText, _fpsInfoText0, _fpsInfoText1, _memReadText, _entReadText, _debReadText1})
    t->selectable = true;
}

}  // namespace corvel::debug
