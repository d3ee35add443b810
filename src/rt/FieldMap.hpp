#pragma once
// The fields of a record, kept in the order they were first written: code that
// walks a record (tweens, the store) must see its fields in that order.
//
// The entries live in a vector. Small records (most of them) are searched
// by a scan; past kMaxScanned entries a hash index from key to position is
// kept beside them, so that a large record (the store's) is not quadratic to
// fill or read. Erasing is linear (the positions after it move).
//
// As with a vector: adding a field or erasing one invalidates iterators and
// references to entries; lookups and writes to existing fields do not.
// Keys must not be changed through an iterator.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rt/Value.hpp"

namespace rt {

class FieldMap {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  // Maps of up to this many entries are scanned; larger ones keep an index.
  static constexpr size_t kMaxScanned = 16;

  FieldMap() = default;
  FieldMap(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) (*this)[e.first] = e.second;
  }
  FieldMap(const FieldMap&) = default;
  FieldMap& operator=(const FieldMap&) = default;
  // A map moved from is left empty (and so without an index), not just "valid".
  FieldMap(FieldMap&& other) noexcept
      : entries_(std::exchange(other.entries_, {})), index_(std::exchange(other.index_, {})) {}
  FieldMap& operator=(FieldMap&& other) noexcept {
    entries_ = std::exchange(other.entries_, {});
    index_ = std::exchange(other.index_, {});
    return *this;
  }

  Value& operator[](const std::string& name) {
    if (auto it = find(name); it != entries_.end()) return it->second;
    entries_.emplace_back(name, Value());
    if (!index_.empty())
      index_.emplace(name, entries_.size() - 1);
    else if (entries_.size() > kMaxScanned)
      reindex();
    return entries_.back().second;
  }
  iterator find(const std::string& name) {
    if (!index_.empty()) {
      auto at = index_.find(name);
      return at == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(at->second);
    }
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
    reindex();
    return true;
  }
  // Whether lookups go through the index (tests and benchmarks).
  bool indexed() const { return !index_.empty(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  // Builds the index from the entries when there are more than kMaxScanned,
  // else drops it.
  void reindex() {
    index_.clear();
    if (entries_.size() <= kMaxScanned) return;
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // empty while the map is small
};

}  // namespace rt
