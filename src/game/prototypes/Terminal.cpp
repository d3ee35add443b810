/*
 * Wraps one text graphic whose content every other method reads and writes whole. Direct edits
 * such as clearLine and clearAll change the text at once. Typing, erasing, refreshing and deleting
 * lines are queued as TerminalAction objects, and update() steps each of them once per frame. An
 * action that finishes asks removeAction to drop it, and the next update() does the dropping.
 * getLines, getLine and getLinePos turn line numbers into character positions, and the queued
 * actions and the click zones are built on them.
 */
#include "game/prototypes/Terminal.hpp"

#include <algorithm>

#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "rt/Int32.hpp"

namespace prototypes {

namespace {

// Only the ASCII letters a to z change; every other byte is kept as it is.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int32_t length(const std::string& s) { return static_cast<int32_t>(s.size()); }

}  // namespace

// A missing or null argument takes the constructor's default: x and y 0, size 20, colour 0 and an
// empty font.
const rt::ClassInfo& Terminal::staticClassInfo() {
  static const rt::ClassInfo info(
      "prototypes.Terminal", &engine::KEntity::staticClassInfo(),
      [](const std::vector<rt::Value>& a) {
        auto arg = [&](size_t i) { return i < a.size() && !a[i].isNull(); };
        return std::shared_ptr<rt::Object>(std::make_shared<Terminal>(
            arg(0) ? a[0].toReal() : 0, arg(1) ? a[1].toReal() : 0, arg(2) ? rt::toInt32(a[2].toReal()) : 20,
            arg(3) ? rt::toInt32(a[3].toReal()) : 0, arg(4) ? a[4].str() : ""));
      },
      [](rt::ClassInfo& c) {
        c.addMember("textSpeed", rt::fieldMember(&Terminal::textSpeed));
        c.addMember("fontSize", rt::fieldMember(&Terminal::fontSize));
        c.addMember("isUpper", rt::fieldMember(&Terminal::isUpper));
      });
  return info;
}

Terminal::Terminal(double x, double y, int32_t fontSize, int32_t color, const std::string& font)
    : KEntity(x, y) {
  // Kept as a field because linkLine takes each zone's height from it.
  this->fontSize = fontSize;
  terminal = engine::KText::create("", 0, 0, fontSize, color, font);
  addGraphic(terminal);
}

std::string Terminal::text() const { return terminal->get_text(); }

void Terminal::setText(const std::string& value) { terminal->set_text(value); }

void Terminal::setSpeed(int32_t speed) { textSpeed = speed; }

void Terminal::upperCase() { isUpper = true; }

void Terminal::normalCase() { isUpper = false; }

std::string Terminal::asTyped(const std::string& text) const { return isUpper ? upper(text) : text; }

void Terminal::typeText(const std::string& text, std::optional<int32_t> line, rt::Fn<void()> doAfter) {
  int32_t pos = line ? getLinePos(*line) : length(this->text());
  typeTextAt(text, pos, std::move(doAfter));
}

void Terminal::typeTextAt(const std::string& text, int32_t pos, rt::Fn<void()> doAfter) {
  // The text is upper-cased here, when it is queued, so calling upperCase later leaves queued text
  // unchanged. Rank 0 is the index of the next character to type, and a negative position becomes
  // 0.
  addAction("type", asTyped(text), 0, std::max(pos, 0), std::move(doAfter));
}

int32_t Terminal::untypeText(const std::string& text, rt::Fn<void()> doAfter) {
  // The search runs on the text as it is now; the steps then erase by position, whatever the text
  // has become.
  size_t found = this->text().find(text);
  if (found == std::string::npos) return -1;
  int32_t i = static_cast<int32_t>(found);
  // Rank counts the characters left, and pos sits just past the occurrence, so the action deletes
  // backwards. In "HELLO WORLD", "WORLD" gives i 6, pos 11 and rank 5. The searched text is not
  // upper-cased.
  addAction("untype", text, length(text), i + length(text), std::move(doAfter));
  return i;
}

void Terminal::untypeLine(int32_t line, bool withBreak, rt::Fn<void()> doAfter) {
  std::string s = getLine(line).value_or("");
  untypeText(withBreak ? "\n" + s : s, std::move(doAfter));
}

// On an empty text find("") gives 0, so an action with rank 0 is queued and only completes.
void Terminal::untypeAll() { untypeText(text()); }

void Terminal::refreshLine(int32_t line, const std::string& text, rt::Fn<void()> doAfter) {
  int32_t oldLength = length(getLine(line).value_or(""));
  // The line number goes in the pos slot and the old length in rank. The action erases that many
  // characters from the line's end, then types the new text. The old length is measured now, not
  // when the action starts.
  addAction("refresh", asTyped(text), oldLength, line, std::move(doAfter));
}

void Terminal::clearLine(int32_t line, bool withBreak) {
  int32_t n = length(getLine(line).value_or("")) + (withBreak ? 1 : 0);
  std::string t = text();
  size_t p = std::min(static_cast<size_t>(getLinePos(line)), t.size());
  size_t end = std::min(p + static_cast<size_t>(n), t.size());
  setText(t.substr(0, p) + t.substr(end));
}

void Terminal::clearAll() { setText(""); }

void Terminal::clearAllByLine(rt::Fn<void()> doAfter) {
  // Rank starts at the line count, and the action clears lines from that index down to 0.
  addAction("dellines", "", static_cast<int32_t>(getLines().size()), 0, std::move(doAfter));
}

void Terminal::linkLine(int32_t line, rt::Fn<void()> onRelease, rt::Fn<void()> onRollOver,
                        rt::Fn<void()> onRollOut, double width) {
  double s = terminal->get_scale();
  double h = (terminal->textHeight - 5) / static_cast<double>(getLines().size());
  auto zone = createZone(0, (line * h + 5) * s, width * s, fontSize * s);
  zone->on("release", std::move(onRelease));
  if (onRollOver) zone->on("rollover", std::move(onRollOver));
  if (onRollOut) zone->on("rollout", std::move(onRollOut));
}

void Terminal::linkHoverLine(int32_t line, double width, const std::string& overText,
                             const std::string& outText, rt::Fn<void()> onRelease) {
  auto over = [this, line, overText] {
    // This sets the widget's speed for every later action too, not just this refresh.
    setSpeed(1);
    refreshLine(line, overText);
  };
  auto out = [this, line, outText] {
    setSpeed(1);
    refreshLine(line, outText);
  };
  linkLine(line, std::move(onRelease), over, out, width);
}

// Clears every zone of the entity, not only those made by linkLine.
void Terminal::removeLinks() { zones = {}; }

void Terminal::removeAction(const std::shared_ptr<TerminalAction>& action) {
  // Removal waits for the next update(), so an action can ask to be dropped while the queue is
  // being walked.
  actionsToRemove.push_back(action);
}

void Terminal::addAction(const std::string& mode, const std::string& text, int32_t rank, int32_t pos,
                         rt::Fn<void()> doAfter) {
  // A new refresh of a line replaces a queued refresh of the same line. The old one never runs its
  // doAfter, and whatever it already erased or typed stays.
  if (mode == "refresh") {
    std::vector<std::shared_ptr<TerminalAction>> queued = actions;
    for (const auto& a : queued)
      if (a->actionMode == "refresh" && a->inputPos == pos) removeAction(a);
  }
  actions.push_back(std::make_shared<TerminalAction>(this, mode, text, rank, pos, std::move(doAfter)));
}

void Terminal::stopAll() {
  actions = {};
  // Pending removals are cleared too, so none outlives the queue.
  actionsToRemove = {};
}

std::vector<std::string> Terminal::getLines() {
  std::vector<std::string> lines;
  const std::string t = text();
  size_t start = 0;
  for (size_t nl = t.find('\n'); nl != std::string::npos; nl = t.find('\n', start)) {
    lines.push_back(t.substr(start, nl - start));
    start = nl + 1;
  }
  // The piece after the last break is always kept, so "" gives one empty line and "A\n" gives "A"
  // and "".
  lines.push_back(t.substr(start));
  return lines;
}

std::optional<std::string> Terminal::getLine(int32_t n) {
  if (n < 0) return std::nullopt;
  auto lines = getLines();
  // getLines never returns an empty list, so lines.size() - 1 cannot wrap.
  return lines[std::min(static_cast<size_t>(n), lines.size() - 1)];
}

int32_t Terminal::getLinePos(int32_t n) {
  if (n <= 0) return 0;
  auto lines = getLines();
  size_t last = std::min(static_cast<size_t>(n), lines.size() - 1);
  int32_t pos = 0;
  for (size_t i = 0; i < last; ++i) pos += length(lines[i]) + 1;
  return pos;
}

void Terminal::update() {
  KEntity::update();
  // Removals happen before stepping, so an action that completed last frame takes no further step.
  if (!actionsToRemove.empty()) {
    for (const auto& gone : actionsToRemove) {
      auto it = std::find(actions.begin(), actions.end(), gone);
      if (it != actions.end()) actions.erase(it);
    }
    actionsToRemove = {};
  }
  // Actions a doAfter appends start next frame; a doAfter that drops the queue ends the walk.
  size_t n = actions.size();
  for (size_t i = 0; i < n && i < actions.size(); ++i) {
    // The local copy keeps the action alive through its own update() even if a doAfter clears the
    // queue.
    std::shared_ptr<TerminalAction> action = actions[i];
    action->update();
  }
}

}  // namespace prototypes
