/*
 * Checks FieldMap, an insertion-ordered map from string keys to Values, across the size at which
 * it starts and stops keeping an index. Scripts of set and erase steps are applied both to the map
 * and to Model, a vector searched from the front. After every step, expectSame compares iteration
 * order, size, every lookup path and whether the index is present. Further tests cover the result
 * of erase, copies and moves having their own lookup, references surviving writes to existing
 * keys, and construction from a list with a repeated key.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rt/FieldMap.hpp"

namespace {

using rt::FieldMap;
// An int copy of the threshold, so that loop bounds such as kMaxScanned * 3 stay in signed
// arithmetic.
constexpr int kMaxScanned = static_cast<int>(FieldMap::kMaxScanned);

// "k<i>", built by appending: GCC 12 at -O3 takes "k" + std::to_string(i)
// for an unbounded copy (-Wstringop-overflow).
std::string keyOf(int i) {
  std::string name = "k";
  name += std::to_string(i);
  return name;
}

// One step of a script: set `key` to `value`, or erase `key` when erase is set.
struct Step {
  bool erase;
  std::string key;
  int value;
};

// Sets keys k<from> .. k<to - 1> to `value`, in that order.
std::vector<Step> setRange(int from, int to, int value) {
  std::vector<Step> steps;
  for (int i = from; i < to; ++i) steps.push_back({false, keyOf(i), value});
  return steps;
}
std::vector<Step> eraseRange(int from, int to) {
  std::vector<Step> steps;
  for (int i = from; i < to; ++i) steps.push_back({true, keyOf(i), 0});
  return steps;
}
// The first operand is taken by value, so `a + b` appends to a copy; scripts are built by chaining
// these.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same map kept by the plainest means: a vector searched from the front.
using Model = std::vector<std::pair<std::string, int>>;

// Overwriting keeps the entry's position, a new key goes to the end, and erasing an absent key
// does nothing.
void apply(Model& model, const Step& step) {
  auto it = model.begin();
  while (it != model.end() && it->first != step.key) ++it;
  if (step.erase) {
    if (it != model.end()) model.erase(it);
  } else if (it != model.end()) {
    it->second = step.value;
  } else {
    model.emplace_back(step.key, step.value);
  }
}

// The map holds exactly the model's entries, in its order, and finds each key
// (and no other) through find, const find, count and operator[].
void expectSame(FieldMap& map, const Model& model, int keys, const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<std::pair<std::string, int>> seen;
  for (const auto& [key, value] : map) seen.emplace_back(key, value.toInt());
  ASSERT_EQ(seen, model);
  ASSERT_EQ(map.size(), model.size());
  const FieldMap& constMap = map;
  // Every key from k0 to k<keys - 1> is looked up, including absent ones, so a stale index entry
  // left behind by an erase would show up here.
  for (int i = 0; i < keys; ++i) {
    std::string key = keyOf(i);
    const std::pair<std::string, int>* expected = nullptr;
    for (const auto& entry : model)
      if (entry.first == key) expected = &entry;
    auto it = map.find(key);
    auto constIt = constMap.find(key);
    if (!expected) {
      ASSERT_EQ(it, map.end()) << key;
      ASSERT_EQ(constIt, constMap.end()) << key;
      ASSERT_EQ(map.count(key), 0u) << key;
      continue;
    }
    ASSERT_NE(it, map.end()) << key;
    ASSERT_EQ(it->first, key);
    ASSERT_EQ(it->second.toInt(), expected->second) << key;
    // The const and non-const find must reach the very same entry, not an equal copy.
    ASSERT_EQ(&*constIt, &*it) << key;
    ASSERT_EQ(map.count(key), 1u) << key;
    // This is only reached for present keys, because operator[] on an absent key would insert it
    // and change the map.
    ASSERT_EQ(&map[key], &it->second) << key;  // an existing key: no entry added
  }
  ASSERT_EQ(map.size(), model.size());
  // With exactly kMaxScanned entries there is no index; one more builds it, and erasing back down
  // to kMaxScanned drops it again.
  ASSERT_EQ(map.indexed(), model.size() > FieldMap::kMaxScanned);  // built and dropped at the threshold
}

struct Script {
  const char* name;
  std::vector<Step> steps;
};

TEST(FieldMap, KeepsFirstWrittenOrderAcrossTheIndexThreshold) {
  // Three times the threshold; it is also the number of keys checked after every step.
  const int big = kMaxScanned * 3;
  const std::vector<Script> scripts = {
      {"overwrite keeps the first position",
       setRange(0, 3, 1) + std::vector<Step>{{false, "k0", 7}, {false, "k2", 8}}},
      {"erase and re-insert goes to the end",
       setRange(0, 4, 1) + std::vector<Step>{{true, "k1", 0}, {true, "k9", 0}, {false, "k1", 5}}},
      {"up to the threshold and one past it",
       setRange(0, kMaxScanned + 1, 1) + setRange(0, kMaxScanned + 1, 2)},
      {"large: overwrite, erase in the middle, re-insert",
       setRange(0, big, 1) + setRange(big / 2, big / 2 + 5, 3) + eraseRange(5, 10) + setRange(7, 8, 4) +
           eraseRange(0, 1) + setRange(0, 1, 6)},
      {"down below the threshold and up again", setRange(0, big, 1) + eraseRange(3, big - 3) +
                                                    setRange(big / 2, big, 2) + eraseRange(0, big - 2) +
                                                    setRange(0, big, 3)},
      {"down across the threshold one at a time",
       setRange(0, kMaxScanned + 2, 1) + eraseRange(0, kMaxScanned + 2)},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    FieldMap map;
    Model model;
    // The whole map is checked after every single step, so a failure names the step and key that
    // caused it.
    for (size_t i = 0; i < script.steps.size(); ++i) {
      const Step& step = script.steps[i];
      apply(model, step);
      if (step.erase)
        map.erase(step.key);
      else
        map[step.key] = step.value;
      // A fatal failure inside expectSame stops this script at its first mismatch instead of
      // piling up later ones.
      ASSERT_NO_FATAL_FAILURE(
          expectSame(map, model, big, "after step " + std::to_string(i) + " (" + step.key + ")"));
    }
  }
}

TEST(FieldMap, EraseTellsWhetherTheKeyWasThere) {
  // Runs once with a small map and once with an indexed map, since each uses a different lookup.
  for (int size : {3, kMaxScanned * 2}) {
    FieldMap map;
    for (int i = 0; i < size; ++i) map[keyOf(i)] = i;
    EXPECT_TRUE(map.erase("k1"));
    EXPECT_FALSE(map.erase("k1"));
    EXPECT_FALSE(map.erase("absent"));
    EXPECT_EQ(map.size(), static_cast<size_t>(size - 1));
  }
}

TEST(FieldMap, CopiesAndMovesLookUpTheirOwnEntries) {
  for (int size : {3, kMaxScanned * 3}) {
    SCOPED_TRACE(size);
    FieldMap original;
    Model model;
    for (int i = 0; i < size; ++i) {
      original[keyOf(i)] = i;
      model.emplace_back(keyOf(i), i);
    }

    FieldMap copy = original;
    copy["k1"] = 100;
    // keyOf(size) is one past the last key, so it exists only in the copy; checking size + 2 keys
    // also covers a key absent from both.
    copy[keyOf(size)] = 5;  // added to the copy only
    Model copyModel = model;
    // Entry 1 of the model is k1, because keys were added in order.
    copyModel[1].second = 100;
    copyModel.emplace_back(keyOf(size), 5);
    expectSame(copy, copyModel, size + 2, "copy");
    expectSame(original, model, size + 2, "original after the copy changed");

    FieldMap assigned;
    assigned["other"] = 1;
    assigned = original;
    expectSame(assigned, model, size + 2, "copy-assigned");

    FieldMap moved = std::move(original);
    expectSame(moved, model, size + 2, "moved to");
    // The moved-from map must read as empty and must still accept new writes.
    expectSame(original, {}, size + 2, "moved from");  // NOLINT(bugprone-use-after-move)
    original["k0"] = 9;
    expectSame(original, {{"k0", 9}}, size + 2, "moved from, then written");

    FieldMap moveAssigned;
    moveAssigned = std::move(moved);
    expectSame(moveAssigned, model, size + 2, "move-assigned");
    moveAssigned.erase("k0");
    model.erase(model.begin());
    expectSame(moveAssigned, model, size + 2, "move-assigned, then erased");
  }
}

TEST(FieldMap, ReferencesLastUntilAFieldIsAddedOrErased) {
  for (int size : {3, kMaxScanned * 3}) {
    SCOPED_TRACE(size);
    FieldMap map;
    for (int i = 0; i < size; ++i) map[keyOf(i)] = i;
    // Neither the reference nor the iterator may go stale through writes to existing keys or
    // failed lookups, because none of these adds or erases an entry.
    rt::Value& first = map["k0"];
    auto last = map.find(keyOf(size - 1));
    map["k1"] = 50;  // existing fields written, looked up, counted
    EXPECT_EQ(map.count("absent"), 0u);
    EXPECT_EQ(map.find("absent"), map.end());
    first = 42;
    EXPECT_EQ(map.find("k0")->second.toInt(), 42);
    EXPECT_EQ(last, map.find(keyOf(size - 1)));
    EXPECT_EQ(map.begin()->second.toInt(), 42);
  }
}

TEST(FieldMap, ListConstructionKeepsTheFirstPositionOfARepeatedKey) {
  FieldMap map{{"b", 1}, {"a", 2}, {"b", 3}};
  // With keys set to 0, no keyOf lookups run; only iteration order and size are compared.
  expectSame(map, {{"b", 3}, {"a", 2}}, 0, "list");
  EXPECT_EQ(map.find("a")->second.toInt(), 2);
}

}  // namespace
