#pragma once
// The program's embedded resource table: named byte blocks carried inside the
// executable, registered once at start-up and looked up by exact name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Resource {
  std::string_view name;
  int32_t length = 0;
  const unsigned char* data = nullptr;
};

// Registers the table, which ends with a record that has neither name nor
// data. The table must outlive every lookup; a later call replaces it.
void registerResources(const Resource* table);

// A fresh copy of the data of the first record whose name equals `name`
// (case-sensitive), or none. The table itself is never changed.
std::optional<std::vector<uint8_t>> getResource(std::string_view name);

// The names of the registered records, in table order.
std::vector<std::string> resourceNames();

}  // namespace rt
