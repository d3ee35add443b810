/*
 * Provides a recording Graphic and Entity for the scene tests. Both write labelled lines into one
 * shared Journal, so a test can compare the exact order of scene callbacks and drawing. Probe also
 * supplies its own class info, so class lookups can tell it apart from a plain Entity.
 */
#pragma once
// Entities and graphics that record what the scene does to them.
#include <memory>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Scene.hpp"

namespace corvel::testing {

// One shared journal per test: "update:a", "added:a", "draw:a@5", ...
using Journal = std::vector<std::string>;

class RecordingGraphic : public Graphic {
 public:
  RecordingGraphic(std::shared_ptr<Journal> journal, std::string label)
      : journal(std::move(journal)), label(std::move(label)) {}
  // Records the layer in the journal line and keeps the draw point for later checks.
  void renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point&) override {
    journal->push_back("draw:" + label + "@" + std::to_string(layer));
    lastPoint = point;
  }
  void update() override { journal->push_back("gupdate:" + label); }
  std::shared_ptr<Journal> journal;
  std::string label;
  plinth::geom::Point lastPoint;
};

class Probe : public Entity {
  RT_CLASS
 public:
  Probe(std::shared_ptr<Journal> journal = std::make_shared<Journal>(), std::string label = "")
      : Entity(0, 0), journal(std::move(journal)), label(std::move(label)) {}
  // The journal line is written before onUpdate runs, so anything the hook triggers is logged
  // after it.
  void update() override {
    journal->push_back("update:" + label);
    if (onUpdate) onUpdate(*this);
  }
  void added() override { journal->push_back("added:" + label); }
  void removed() override { journal->push_back("removed:" + label); }
  std::shared_ptr<Journal> journal;
  std::string label;
  std::function<void(Probe&)> onUpdate;
  int32_t score = 0;
};

// The name string is the key that classCount takes in the scene tests; Entity's info is passed as
// the parent.
inline const rt::ClassInfo& Probe::staticClassInfo() {
  static const rt::ClassInfo info("corvel.testing.Probe", &Entity::staticClassInfo());
  return info;
}

}  // namespace corvel::testing
