#include "corvel/Tweener.hpp"

#include "corvel/Tween.hpp"
#include "rt/Error.hpp"

namespace corvel {

const rt::ClassInfo& Tweener::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Tweener", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("active", rt::fieldMember(&Tweener::active));
        c.addMember("autoClear", rt::fieldMember(&Tweener::autoClear));
        rt::Member has;
        has.get = [](rt::Object& o) { return rt::Value(static_cast<Tweener&>(o).get_hasTween()); };
        c.addMember("hasTween", has);
        rt::Member head;
        head.get = [](rt::Object& o) { return rt::Value(static_cast<Tweener&>(o)._tween); };
        head.plainGet = head.get;
        c.addMember("_tween", head);
      });
  return info;
}

Tweener::~Tweener() {
  // Unlinked one by one, so a long list is not freed through a deep chain of
  // destructors, and tweens held elsewhere lose their owner cleanly.
  std::shared_ptr<Tween> t = std::move(_tween);
  while (t) {
    std::shared_ptr<Tween> next = std::move(t->_next);
    t->_parent = nullptr;
    t->_prev = nullptr;
    t->active = false;
    t = std::move(next);
  }
}

void Tweener::update() {}

std::shared_ptr<Tween> Tweener::addTween(const std::shared_ptr<Tween>& t, bool start) {
  if (t->_parent) rt::fail(kAddedTwice);
  t->_parent = this;
  t->_next = _tween;
  if (_tween) _tween->_prev = t.get();
  _tween = t;
  if (start) t->start();
  return t;
}

std::shared_ptr<Tween> Tweener::removeTween(const std::shared_ptr<Tween>& tween) {
  if (tween->_parent != this) rt::fail(kNotOwned);
  // A copy: the argument may be one of the links rewritten below (the head, or
  // a neighbour's `_next`), and the list may hold the last reference.
  std::shared_ptr<Tween> t = tween;
  if (t->_next) t->_next->_prev = t->_prev;
  if (t->_prev)
    t->_prev->_next = t->_next;
  else
    _tween = t->_next;
  t->_prev = nullptr;
  t->_next = nullptr;
  t->_parent = nullptr;
  t->active = false;
  return t;
}

void Tweener::clearTweens() {
  std::shared_ptr<Tween> t = _tween;
  while (t) {
    std::shared_ptr<Tween> next = t->_next;
    removeTween(t);
    t = std::move(next);
  }
}

void Tweener::updateTweens() {
  // Both the current tween and its successor are held for the step, so
  // callbacks that remove either (or drop the owner's last reference) leave
  // nothing dangling. The successor is taken before the step, as the order of
  // updates requires.
  std::shared_ptr<Tween> t = _tween;
  while (t) {
    std::shared_ptr<Tween> next = t->_next;
    if (t->active) {
      t->update();
      if (t->_finish) t->finish();
    }
    t = std::move(next);
  }
}

bool Tweener::get_hasTween() const { return _tween != nullptr; }

}  // namespace corvel
