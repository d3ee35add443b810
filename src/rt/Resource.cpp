/*
 * Holds one pointer to the registered resource table and scans it linearly, up to its end record,
 * for lookups and name listing.
 */
#include "rt/Resource.hpp"

namespace rt {

namespace {
const Resource*& table() {
  static const Resource* t = nullptr;
  return t;
}

// The end record is the first with an empty name and null data.
bool isEnd(const Resource& r) { return r.name.empty() && r.data == nullptr; }
}  // namespace

void registerResources(const Resource* t) { table() = t; }

std::optional<std::vector<uint8_t>> getResource(std::string_view name) {
  // With no table registered, every lookup gives none.
  if (!table()) return std::nullopt;
  for (const Resource* r = table(); !isEnd(*r); ++r) {
    if (r->name != name) continue;
    // A length of zero or less gives an empty block rather than none.
    if (r->length <= 0) return std::vector<uint8_t>();
    return std::vector<uint8_t>(r->data, r->data + r->length);
  }
  return std::nullopt;
}

std::vector<std::string> resourceNames() {
  std::vector<std::string> names;
  if (!table()) return names;
  for (const Resource* r = table(); !isEnd(*r); ++r) names.emplace_back(r->name);
  return names;
}

}  // namespace rt
