#pragma once
// Where two texts first differ, for tests that compare large texts: a
// failure says so in a line instead of printing (and diffing) both whole.
//   EXPECT_EQ(testing_support::firstDifference(actual, expected), "");
#include <algorithm>
#include <cstddef>
#include <string>

namespace testing_support {

// "" when the texts are equal; otherwise their sizes and the first line that
// differs in each, each cut to 80 bytes.
inline std::string firstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  size_t at = static_cast<size_t>(
      std::mismatch(actual.begin(),
                    actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
                    expected.begin())
          .first -
      actual.begin());
  size_t start = at == 0 ? 0 : actual.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  auto line = [&](const std::string& text) {
    std::string rest = text.substr(start, 80);
    return rest.substr(0, rest.find('\n'));
  };
  return std::to_string(actual.size()) + " bytes where " + std::to_string(expected.size()) +
         " were expected; line " +
         std::to_string(
             std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(start), '\n') + 1) +
         " differs: [" + line(actual) + "] where [" + line(expected) + "] was expected";
}

}  // namespace testing_support
