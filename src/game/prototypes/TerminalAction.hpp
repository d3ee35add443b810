#pragma once
// One queued animation of a terminal widget: typing, erasing, replacing a
// line or deleting every line from the bottom, one step every `speed` frames.
// An action is used once; it completes by calling doAfter and then asking its
// widget to drop it.
#include <cstdint>
#include <string>

#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace prototypes {

class Terminal;

class TerminalAction : public rt::Object {
  RT_CLASS
 public:
  // mode is "type", "untype", "dellines" or "refresh"; any other mode never completes.
  TerminalAction(Terminal* parent, const std::string& mode, const std::string& text, int32_t rank,
                 int32_t pos, rt::Fn<void()> doAfter = nullptr);

  // The widget owns its actions, so it outlives them.
  Terminal* parent;
  int32_t speed;
  std::string actionMode;
  int32_t frameCount = 0;
  int32_t inputPos;
  std::string bufferText;
  int32_t bufferRank;
  bool refreshState = false;
  rt::Fn<void()> doAfter;
  // The per-frame routine of the mode, chosen at construction.
  rt::Fn<void()> update;

  virtual void updateType();
  virtual void updateUntype();
  virtual void updateDellines();
  virtual void updateRefresh();
  virtual void typeByOne();
  virtual void untypeByOne();
  virtual void dellinesByOne();

 private:
  // Counts one frame; true when the action is due for a step.
  bool tick();
  void complete();
};

}  // namespace prototypes
