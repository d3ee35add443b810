#pragma once
// The fields of a record, kept in the order they were first written: code that
// walks a record (tweens, the store) must see its fields in that order.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rt/Value.hpp"

namespace rt {

class FieldMap {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  FieldMap() = default;
  FieldMap(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) (*this)[e.first] = e.second;
  }

  Value& operator[](const std::string& name) {
    if (auto it = find(name); it != entries_.end()) return it->second;
    return entries_.emplace_back(name, Value()).second;
  }
  iterator find(const std::string& name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == name) return it;
    return entries_.end();
  }
  const_iterator find(const std::string& name) const { return const_cast<FieldMap*>(this)->find(name); }
  size_t count(const std::string& name) const { return find(name) == end() ? 0 : 1; }
  bool erase(const std::string& name) {
    auto it = find(name);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace rt
