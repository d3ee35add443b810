#pragma once
// An owner of tweens: an intrusive list, newest first, stepped once per frame.
// The base of Scene and Entity; CV::tweener holds the engine-wide tweens.
#include <memory>

#include "rt/Object.hpp"

namespace corvel {

class Tween;

class Tweener : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* kAddedTwice = "Cannot add a Tween object more than once.";
  static constexpr const char* kNotOwned = "Core object does not contain Tween.";

  Tweener() = default;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;
  // Unlinks every tween still listed, so none keeps a dangling owner.
  ~Tweener() override;

  bool active = true;
  bool autoClear = false;

  // Per-frame work of the owner; nothing here, scenes and entities override it.
  virtual void update();
  // Puts the tween at the head of the list (and starts it when asked); gives it back.
  virtual std::shared_ptr<Tween> addTween(const std::shared_ptr<Tween>& t, bool start = false);
  virtual std::shared_ptr<Tween> removeTween(const std::shared_ptr<Tween>& t);
  virtual void clearTweens();
  // The per-frame walk: every listed active tween is advanced once, newest first.
  virtual void updateTweens();
  virtual bool get_hasTween() const;

  // Head of the list (the newest tween).
  std::shared_ptr<Tween> _tween;
};

}  // namespace corvel
