// The store's reader against the JSON library parsing the whole text: the
// store reads a file exactly when the library reads it as one object within
// the depth limit, and each field's text is that field's value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "plinth/net/StoreText.hpp"

namespace {

using Json = nlohmann::json;
namespace storetext = plinth::net::storetext;

// The library's verdict: an object at the top, nested no deeper than the
// store's limit.
class Verdict : public nlohmann::json_sax<Json> {
 public:
  bool object = false, tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(true); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return --depth_, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool open(bool isObject) {
    if (depth_ == 0 && !seen_) object = isObject;
    seen_ = true;
    if (++depth_ > storetext::kMaxDepth) tooDeep = true;
    return !tooDeep;
  }
  int depth_ = 0;
  bool seen_ = false;
};

bool libraryReads(const std::string& text) {
  Verdict verdict;
  return Json::sax_parse(text, &verdict) && verdict.object;
}

// Store files, each edited a few times at random (a seeded generator, so
// every run tries the same texts) with bytes that matter to JSON and to the
// reader: brackets, quotes, escapes, blanks, NULs, parts of a UTF-8 mark.
TEST(StoreTextTest, ReadsWhatTheJsonLibraryReadsAsOneObject) {
  const std::vector<std::string> files = {
      "{\"Brimvex-Highscore\": \"12345\", \"Brimvex-continues\": \"40\"}",
      "{\n\t\"a\": 1,\n\t\"b\": [1, {\"c\": null}],\n\t\"d\": {\"e\": true, \"f\": -1.5e3}\n}\n",
      "{}",
      "{\"x\":\"\\u00e9\\\"q\\\\\", \"a\": {\"b\": [[], {}]}, \"a\": 2}",
      " {\"n\" : 12345678901234567890 , \"m\":-0, \"o\":1E+2} ",
  };
  const std::string bytes =
      std::string("{}[]\":,\\ \t\r\n\f/0-1.eE+tfnul") + std::string("\0\xEF\xBB\xBF\xC3\xA9\x01", 7);
  std::mt19937 random(1);
  int read = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string text = files[random() % files.size()];
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
      size_t at = random() % (text.size() + 1);
      char byte = bytes[random() % bytes.size()];
      unsigned how = random() % 4;
      if (how == 0)
        text.insert(at, 1, byte);
      else if (how == 1 && at < text.size())
        text.erase(at, 1);
      else if (how == 2 && at < text.size())
        text[at] = byte;
      else if (how == 3)
        text.insert(at, "\xEF\xBB\xBF");
    }
    std::string why;
    auto store = storetext::read(text, why);
    ASSERT_EQ(store.has_value(), libraryReads(text)) << testing::PrintToString(text) << ": " << why;
    if (!store) continue;
    ++read;
    Json whole = Json::parse(text);
    ASSERT_EQ(store->fields.size(), whole.size()) << testing::PrintToString(text);
    // Each field's text is its value, with neither a mark nor a NUL, which the
    // library would skip or stop at.
    for (const auto& [name, value] : store->fields) {
      ASSERT_TRUE(whole.contains(name)) << testing::PrintToString(text) << ": " << name;
      EXPECT_EQ(Json::parse(value, nullptr, false), whole.at(name)) << testing::PrintToString(text);
      EXPECT_EQ(value.find('\0'), std::string::npos) << testing::PrintToString(text);
      EXPECT_NE(value.rfind("\xEF\xBB\xBF", 0), 0u) << testing::PrintToString(text);
    }
  }
  // Both kinds of text were tried.
  EXPECT_GT(read, 1000);
  EXPECT_LT(read, 99000);
}

}  // namespace
