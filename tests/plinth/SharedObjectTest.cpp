#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "plinth/display/Sprite.hpp"
#include "plinth/net/SharedObject.hpp"

using plinth::net::SharedObject;
namespace fs = std::filesystem;

namespace {

class SharedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SharedObject::resetForTesting();
    root = SharedObject::storageRoot();
    ASSERT_FALSE(root.empty());
    fs::remove_all(root);
  }
  void TearDown() override { SharedObject::resetForTesting(); }

  static bool inside(const fs::path& file, const fs::path& folder) {
    auto f = file.lexically_normal().string();
    auto d = folder.lexically_normal().string();
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
  }

  fs::path root;
};

TEST_F(SharedObjectTest, StorageLivesUnderTheTestDataFolder) {
  const char* home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(inside(root, home));
}

TEST_F(SharedObjectTest, SameInstancePerName) {
  auto a = SharedObject::getLocal("Corvel/scores");
  EXPECT_EQ(SharedObject::getLocal("Corvel/scores"), a);
  EXPECT_NE(SharedObject::getLocal("Corvel/other"), a);
  EXPECT_EQ(a->name(), "Corvel/scores");
  EXPECT_TRUE(a->data->fields.empty());
}

TEST_F(SharedObjectTest, RoundTripKeepsTypesAndOrder) {
  auto so = SharedObject::getLocal("Corvel/t/f", "/");
  auto nested = std::make_shared<rt::Record>();
  nested->fields["n"] = 7;
  so->data->fields["text"] = "é \"quoted\"";
  so->data->fields["int"] = -12;
  so->data->fields["real"] = 2.5;
  so->data->fields["whole"] = 3.0;
  so->data->fields["flag"] = false;
  so->data->fields["none"] = rt::Value();
  so->data->fields["nested"] = nested;
  ASSERT_EQ(so->flush(10000), SharedObject::FlushStatus::FLUSHED) << so->lastError();
  EXPECT_TRUE(fs::exists(so->file()));

  SharedObject::resetForTesting();
  auto back = SharedObject::getLocal("Corvel/t/f", "/");
  ASSERT_NE(back, so);
  const auto& f = back->data->fields;
  std::vector<std::string> names;
  for (const auto& [name, value] : f) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"text", "int", "real", "whole", "flag", "none", "nested"}));
  EXPECT_EQ(f.find("text")->second, rt::Value("é \"quoted\""));
  EXPECT_EQ(f.find("int")->second, rt::Value(-12));
  EXPECT_EQ(f.find("real")->second, rt::Value(2.5));
  EXPECT_EQ(f.find("whole")->second, rt::Value(3.0));
  EXPECT_EQ(f.find("flag")->second, rt::Value(false));
  EXPECT_TRUE(f.find("none")->second.isNull());
  auto record = std::dynamic_pointer_cast<rt::Record>(f.find("nested")->second.object());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->fields.find("n")->second, rt::Value(7));
}

TEST_F(SharedObjectTest, NamesCannotLeaveTheStorageFolder) {
  for (const char* name :
       {"../../escape", "/etc/passwd", "..", ".", "a/../../b", "Corvel/", "", "x\\..\\y", "%2E%2E"}) {
    auto file = SharedObject::fileFor(name, std::nullopt);
    EXPECT_TRUE(inside(file, root)) << name << " -> " << file;
    for (const auto& part : file.lexically_relative(root)) EXPECT_NE(part, "..") << name;
  }
  EXPECT_TRUE(inside(SharedObject::fileFor("x", "../../.."), root));
  // Different names stay different files.
  EXPECT_NE(SharedObject::fileFor("..", std::nullopt), SharedObject::fileFor("%2E%2E", std::nullopt));
  EXPECT_NE(SharedObject::fileFor("Corvel/", std::nullopt), SharedObject::fileFor("Corvel", std::nullopt));
  EXPECT_EQ(SharedObject::fileFor("Corvel/localData", std::nullopt), root / "Corvel" / "localData.json");
}

TEST_F(SharedObjectTest, AnEscapingNameIsStoredInside) {
  auto so = SharedObject::getLocal("../../outside");
  so->data->fields["k"] = "v";
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED) << so->lastError();
  EXPECT_TRUE(inside(so->file(), root));
  EXPECT_TRUE(fs::exists(so->file()));
}

TEST_F(SharedObjectTest, ClearEmptiesAndTheNextFlushRewrites) {
  auto so = SharedObject::getLocal("Corvel/c");
  so->data->fields["a"] = 1;
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
  so->clear();
  EXPECT_TRUE(so->data->fields.empty());
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);
  SharedObject::resetForTesting();
  EXPECT_TRUE(SharedObject::getLocal("Corvel/c")->data->fields.empty());
}

TEST_F(SharedObjectTest, FailedFlushIsReportedAndKeepsTheOldFile) {
  auto so = SharedObject::getLocal("Corvel/keep");
  so->data->fields["score"] = "12";
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::FLUSHED);

  so->data->fields["bad"] = std::make_shared<plinth::display::Sprite>();
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
  EXPECT_NE(so->lastError().find("Corvel/keep"), std::string::npos);
  so->data->fields["bad"] = std::nan("");
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);

  SharedObject::resetForTesting();
  const auto& f = SharedObject::getLocal("Corvel/keep")->data->fields;
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f.find("score")->second, rt::Value("12"));
}

TEST_F(SharedObjectTest, UnwritableFolderFailsTheFlush) {
  fs::create_directories(root);
  std::ofstream(root / "blocked") << "a file where a folder should be";
  auto so = SharedObject::getLocal("blocked/x");
  so->data->fields["k"] = 1;
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
  EXPECT_FALSE(so->lastError().empty());
}

TEST_F(SharedObjectTest, UnreadableFileOpensEmpty) {
  auto file = SharedObject::fileFor("Corvel/broken", std::nullopt);
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{ not json";
  EXPECT_TRUE(SharedObject::getLocal("Corvel/broken")->data->fields.empty());
}

}  // namespace
