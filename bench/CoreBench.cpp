// Per-frame costs of the engine core: a scene's update and render walks over
// many entities, and a tween owner's walk. Also a record's fields by key, as
// the store fills and reads them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Tween.hpp"
#include "corvel/Tweener.hpp"
#include "rt/FieldMap.hpp"

namespace {

class Mover : public corvel::Entity {
 public:
  using corvel::Entity::Entity;
  void update() override { moveBy(0.4, -0.3); }
};

void SceneUpdateAndRender(benchmark::State& state) {
  corvel::CV::initStatics();
  auto scene = std::make_shared<corvel::Scene>();
  for (int i = 0; i < state.range(0); ++i) {
    auto e = std::make_shared<Mover>(i, i);
    e->set_layer(i % 5);
    scene->add(e);
  }
  scene->updateLists();
  for (auto _ : state) {
    scene->updateLists();
    scene->update();
    scene->updateLists(false);
    scene->render();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SceneUpdateAndRender)->Arg(100)->Arg(1000);

void TweenWalk(benchmark::State& state) {
  corvel::CV::initStatics();
  corvel::CV::elapsed = 1.0 / 60;
  auto owner = std::make_shared<corvel::Tweener>();
  for (int i = 0; i < state.range(0); ++i)
    owner->addTween(std::make_shared<corvel::Tween>(1e9, corvel::TweenType::Persist), true);
  for (auto _ : state) owner->updateTweens();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenWalk)->Arg(100)->Arg(1000);

std::vector<std::string> fieldKeys(int64_t count) {
  std::vector<std::string> keys;
  for (int64_t i = 0; i < count; ++i) keys.push_back("entry" + std::to_string(i));
  return keys;
}

// A record filled with n fields, each written once (as a store is read).
void FieldMapFill(benchmark::State& state) {
  auto keys = fieldKeys(state.range(0));
  for (auto _ : state) {
    rt::FieldMap map;
    for (const auto& key : keys) map[key] = 1;
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FieldMapFill)->Arg(10)->Arg(10000)->Arg(100000);

// Every field of an n-field record looked up by key.
void FieldMapFind(benchmark::State& state) {
  auto keys = fieldKeys(state.range(0));
  rt::FieldMap map;
  for (const auto& key : keys) map[key] = 1;
  for (auto _ : state)
    for (const auto& key : keys) benchmark::DoNotOptimize(map.find(key));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FieldMapFind)->Arg(10)->Arg(10000)->Arg(100000);

}  // namespace
