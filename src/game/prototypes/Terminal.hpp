#pragma once
// The game's terminal-style text widget: one multi-line text whose changes
// are queued as small animations counted in frames, and single lines made
// clickable through zones. Positions are character indices (the game's texts
// are ASCII); lines are the pieces between line breaks, so a text always has
// at least one line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/KEntity.hpp"
#include "game/prototypes/TerminalAction.hpp"
#include "rt/Fn.hpp"

namespace engine {
class KText;
}

namespace prototypes {

class Terminal : public engine::KEntity {
  RT_CLASS
 public:
  // An empty font takes the engine's default font.
  Terminal(double x = 0, double y = 0, int32_t fontSize = 20, int32_t color = 0,
           const std::string& font = "");

  std::shared_ptr<engine::KText> terminal;
  int32_t textSpeed = 1;
  int32_t fontSize = 20;
  bool isUpper = false;
  std::vector<std::shared_ptr<TerminalAction>> actions;
  std::vector<std::shared_ptr<TerminalAction>> actionsToRemove;

  // Applies to the actions queued from now on.
  virtual void setSpeed(int32_t speed = 1);
  virtual void upperCase();
  virtual void normalCase();
  // The text as this widget types it: in capitals when in upper-case mode.
  std::string asTyped(const std::string& text) const;
  // Inserts at the start of the given line, or appends without a line.
  virtual void typeText(const std::string& text, std::optional<int32_t> line = std::nullopt,
                        rt::Fn<void()> doAfter = nullptr);
  virtual void typeTextAt(const std::string& text, int32_t pos = 0, rt::Fn<void()> doAfter = nullptr);
  // Erases the first occurrence of text; -1, and nothing queued, when there is none.
  virtual int32_t untypeText(const std::string& text, rt::Fn<void()> doAfter = nullptr);
  virtual void untypeLine(int32_t line, bool withBreak = false, rt::Fn<void()> doAfter = nullptr);
  virtual void untypeAll();
  // Erases the line as long as it is now, then types text in its place.
  virtual void refreshLine(int32_t line, const std::string& text, rt::Fn<void()> doAfter = nullptr);
  virtual void clearLine(int32_t line = 0, bool withBreak = false);
  virtual void clearAll();
  virtual void clearAllByLine(rt::Fn<void()> doAfter = nullptr);
  // A zone over the line as the text stands now; it does not follow later changes.
  virtual void linkLine(int32_t line, rt::Fn<void()> onRelease, rt::Fn<void()> onRollOver = nullptr,
                        rt::Fn<void()> onRollOut = nullptr, double width = 0);
  // Hovering retypes the line with overText, leaving retypes outText.
  virtual void linkHoverLine(int32_t line, double width, const std::string& overText,
                             const std::string& outText, rt::Fn<void()> onRelease = nullptr);
  virtual void removeLinks();
  virtual void removeAction(const std::shared_ptr<TerminalAction>& action);
  virtual void addAction(const std::string& mode, const std::string& text, int32_t rank, int32_t pos,
                         rt::Fn<void()> doAfter = nullptr);
  // Drops every queued action: the text stays as it is and no doAfter runs.
  virtual void stopAll();
  virtual std::vector<std::string> getLines();
  // Past the end gives the last line; a negative index gives none.
  virtual std::optional<std::string> getLine(int32_t n);
  virtual int32_t getLinePos(int32_t n);

  // Zones first, then the removals marked last frame, then one frame of every queued action.
  void update() override;

  // The text of the text graphic, read and written whole.
  std::string text() const;
  void setText(const std::string& value);
};

}  // namespace prototypes
