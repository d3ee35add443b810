/*
 * Each action keeps a frame counter, a buffer of text, a rank and a position. For typing and
 * refreshing the rank indexes the buffer; for erasing and line deletion it counts down. The
 * constructor picks the step routine for the mode. On each update() the routine counts a frame
 * with tick(), and when a step is due it changes the widget's text by one character or one line.
 * When nothing is left, a final due step calls complete(), which runs doAfter and then marks the
 * action for removal.
 */
#include "game/prototypes/TerminalAction.hpp"

#include <memory>

#include "game/prototypes/Terminal.hpp"

namespace prototypes {

namespace {

// p past the end appends.
std::string insertAt(const std::string& s, int32_t p, char c) {
  // A negative p inserts at the front, and a p past the end appends.
  size_t at = p < 0 ? 0 : std::min(static_cast<size_t>(p), s.size());
  std::string out = s;
  out.insert(at, 1, c);
  return out;
}

// Removes the character before p; nothing when p is 0 or less, or past the end.
std::string deleteBefore(const std::string& s, int32_t p) {
  if (p <= 0 || static_cast<size_t>(p) > s.size()) return s;
  std::string out = s;
  out.erase(static_cast<size_t>(p) - 1, 1);
  return out;
}

}  // namespace

const rt::ClassInfo& TerminalAction::staticClassInfo() {
  static const rt::ClassInfo info(
      "prototypes.TerminalAction", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("speed", rt::fieldMember(&TerminalAction::speed));
        c.addMember("actionMode", rt::fieldMember(&TerminalAction::actionMode));
        c.addMember("frameCount", rt::fieldMember(&TerminalAction::frameCount));
        c.addMember("inputPos", rt::fieldMember(&TerminalAction::inputPos));
        c.addMember("bufferText", rt::fieldMember(&TerminalAction::bufferText));
        c.addMember("bufferRank", rt::fieldMember(&TerminalAction::bufferRank));
        c.addMember("refreshState", rt::fieldMember(&TerminalAction::refreshState));
      });
  return info;
}

TerminalAction::TerminalAction(Terminal* parent, const std::string& mode, const std::string& text,
                               int32_t rank, int32_t pos, rt::Fn<void()> doAfter)
    : parent(parent),
      speed(parent->textSpeed),
      inputPos(pos),
      bufferText(text),
      bufferRank(rank),
      doAfter(doAfter ? std::move(doAfter) : rt::Fn<void()>([] {})) {
  if (mode == "type")
    update = [this] { updateType(); };
  else if (mode == "untype")
    update = [this] { updateUntype(); };
  else if (mode == "dellines")
    update = [this] { updateDellines(); };
  else if (mode == "refresh")
    update = [this] { updateRefresh(); };
  else
    update = [] {};
  actionMode = mode;
}

bool TerminalAction::tick() {
  frameCount += 1;
  // At speed 3 a step falls on frames 3, 6 and 9; at speed 1 or less every frame steps. Completing
  // also takes a due step, so typing "AB" at speed 1 takes 3 frames.
  if (frameCount < speed) return false;
  frameCount = 0;
  return true;
}

void TerminalAction::complete() {
  // Held so that a doAfter that drops the widget's queue cannot free this action mid-call.
  auto self = std::static_pointer_cast<TerminalAction>(shared_from_this());
  doAfter();
  parent->removeAction(self);
}

void TerminalAction::updateType() {
  if (tick()) typeByOne();
}

void TerminalAction::updateUntype() {
  if (tick()) untypeByOne();
}

void TerminalAction::updateDellines() {
  if (tick()) dellinesByOne();
}

void TerminalAction::updateRefresh() {
  if (!tick()) return;
  // Recomputed at every step so that the action follows its line when lines above it change.
  int32_t p = parent->getLinePos(inputPos) + bufferRank;
  if (!refreshState) {
    if (bufferRank > 0) {
      parent->setText(deleteBefore(parent->text(), p));
      bufferRank -= 1;
    } else {
      refreshState = true;
    }
    return;
  }
  if (bufferRank >= 0 && bufferRank < static_cast<int32_t>(bufferText.size())) {
    parent->setText(insertAt(parent->text(), p, bufferText[static_cast<size_t>(bufferRank)]));
    bufferRank += 1;
  } else {
    complete();
  }
}

void TerminalAction::typeByOne() {
  if (bufferRank >= 0 && bufferRank < static_cast<int32_t>(bufferText.size())) {
    // inputPos advances with each character, so the next one lands after it.
    parent->setText(insertAt(parent->text(), inputPos, bufferText[static_cast<size_t>(bufferRank)]));
    bufferRank += 1;
    inputPos += 1;
  } else {
    complete();
  }
}

void TerminalAction::untypeByOne() {
  if (bufferRank > 0) {
    // The character before inputPos is deleted and the position moves back, so the erase runs from
    // right to left.
    parent->setText(deleteBefore(parent->text(), inputPos));
    bufferRank -= 1;
    inputPos -= 1;
  } else {
    complete();
  }
}

void TerminalAction::dellinesByOne() {
  if (bufferRank >= 0) {
    // For "A\nB" the ranks go 2, 1, 0. Rank 2 clamps to the last line and leaves "A\n". Rank 1
    // finds an empty last line with no break after it and changes nothing. Rank 0 empties the
    // text, and rank -1 completes.
    parent->clearLine(bufferRank, true);
    bufferRank -= 1;
  } else {
    complete();
  }
}

}  // namespace prototypes
