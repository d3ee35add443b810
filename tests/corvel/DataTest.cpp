/*
 * Tests the Data store, which sits on SharedObject files. load picks a file, write and read work
 * on the in-memory _data map, and save copies _data into the named file, optionally keeping
 * entries already stored. SetUp deletes the storage root so each test starts with no files.
 * restart clears statics, standing in for a later run that sees only what was saved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "corvel/utils/Data.hpp"
#include "plinth/net/SharedObject.hpp"
#include "rt/Object.hpp"

using corvel::utils::Data;
using plinth::net::SharedObject;
namespace fs = std::filesystem;

namespace {

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(SharedObject::storageRoot()); }
  // A later run: nothing in memory, the files as they were left.
  static void restart() { rt::ClassRegistry::resetStatics(); }
  static const rt::FieldMap& stored(const std::string& name,
                                    const std::optional<std::string>& localPath = {}) {
    return SharedObject::getLocal(name, localPath)->data->fields;
  }
};

TEST_F(DataTest, StoreNames) {
  Data::load("scores");
  // Names are "Corvel/" plus the file name. No name gives "Corvel/", and loadData with nullopt
  // uses "_file".
  EXPECT_EQ(Data::_shared->name(), "Corvel/scores");
  Data::load();
  EXPECT_EQ(Data::_shared->name(), "Corvel/");
  Data::loadData(std::nullopt);
  EXPECT_EQ(Data::_shared->name(), "Corvel/_file");

  Data::id = "t";
  Data::write("k", "v");
  EXPECT_TRUE(Data::save("f"));
  // With id "t" the id sits between the prefix and the file, and the object is opened with local
  // path "/". finishSaves waits up to 60 seconds, after which the file must exist.
  EXPECT_EQ(Data::_shared->name(), "Corvel/t/f");
  EXPECT_EQ(Data::_shared, SharedObject::getLocal("Corvel/t/f", "/"));
  ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  EXPECT_TRUE(fs::exists(SharedObject::fileFor("Corvel/t/f", "/")));

  Data::id = std::nullopt;
  Data::load("f");
  // A null id appears in the name as "null".
  EXPECT_EQ(Data::_shared->name(), "Corvel/null/f");
}

TEST_F(DataTest, LoadDropsUnsavedWrites) {
  Data::write("k", "v");
  Data::load("scores");
  // load replaces _data with the file's contents, so the unsaved write is lost.
  EXPECT_EQ(Data::read("k"), rt::Value());
  EXPECT_TRUE(Data::_data.empty());
}

TEST_F(DataTest, SavedTextComesBackInALaterRun) {
  Data::write("Brimvex-Highscore", "1234");
  Data::write("Brimvex-continues", "7");
  // Strings written here come back both as text and parsed to int 7.
  ASSERT_TRUE(Data::save("localData"));
  restart();
  Data::load("localData");
  EXPECT_EQ(Data::readString("Brimvex-Highscore"), "1234");
  EXPECT_EQ(Data::readInt("Brimvex-continues"), 7);
}

TEST_F(DataTest, OverwriteDecidesWhetherStoredEntriesStay) {
  for (bool overwrite : {true, false}) {
    restart();
    SetUp();
    Data::write("old", "1");
    ASSERT_TRUE(Data::save("f"));
    restart();
    Data::write("a", "x");
    Data::write("b", "y");
    // With overwrite true the file holds only a and b, two entries; with false it also keeps
    // "old", three in all.
    ASSERT_TRUE(Data::save("f", overwrite));
    // Open objects are dropped so that stored() fetches the file by name again.
    SharedObject::forgetOpenObjects();
    const auto& fields = stored("Corvel/f");
    EXPECT_EQ(fields.size(), overwrite ? 2u : 3u) << overwrite;
    EXPECT_EQ(fields.count("old"), overwrite ? 0u : 1u) << overwrite;
    ASSERT_EQ(fields.count("b"), 1u) << overwrite;
    EXPECT_EQ(fields.find("b")->second, rt::Value("y"));
  }
}

// Saving changes only the file saved: the object of the file loaded before
// keeps its entries in memory, for a later load or save of it in this run.
TEST_F(DataTest, SavingAnotherFileLeavesTheFileLoadedBefore) {
  Data::write("kept", "yes");
  ASSERT_TRUE(Data::save("a"));
  restart();
  Data::load("a");
  Data::write("more", "1");
  ASSERT_TRUE(Data::save("b"));
  // Saving b writes the current _data, kept and more, into b only; a keeps its single entry.
  EXPECT_EQ(stored("Corvel/a").size(), 1u);
  EXPECT_EQ(stored("Corvel/b").size(), 2u);

  Data::load("a");
  EXPECT_EQ(Data::readString("kept"), "yes");
  // Reloading a takes its stored single entry, so "more" falls back to the given default.
  EXPECT_EQ(Data::readString("more", "absent"), "absent");
  Data::write("later", "2");
  ASSERT_TRUE(Data::save("a"));
  SharedObject::forgetOpenObjects();
  const auto& a = stored("Corvel/a");
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a.find("kept")->second, rt::Value("yes"));
  EXPECT_EQ(stored("Corvel/b").size(), 2u);
}

// Saving the file loaded last still starts from an empty object: with
// overwrite false, entries removed from memory are not kept.
TEST_F(DataTest, SavingTheFileLoadedLastRewritesItFromMemory) {
  Data::write("a", "1");
  Data::write("b", "2");
  ASSERT_TRUE(Data::save("f"));
  restart();
  Data::load("f");
  // The file is rewritten from _data, so the erased "a" is gone even with overwrite false.
  Data::_data.erase("a");
  ASSERT_TRUE(Data::save("f", false));
  SharedObject::forgetOpenObjects();
  EXPECT_EQ(stored("Corvel/f").size(), 1u);
  EXPECT_EQ(stored("Corvel/f").count("b"), 1u);
}

TEST_F(DataTest, AFailedSaveIsReportedAndKeepsTheStoredFile) {
  Data::write("score", "5");
  ASSERT_TRUE(Data::save("f"));
  // A NaN value makes save return false. The file keeps its earlier contents, without "bad".
  Data::write("bad", std::nan(""));
  EXPECT_FALSE(Data::save("f"));
  restart();
  Data::load("f");
  EXPECT_EQ(Data::readString("score"), "5");
  EXPECT_EQ(Data::read("bad"), rt::Value());
}

TEST_F(DataTest, ReadsAndTheirDefaults) {
  // Missing keys give the defaults: readBool true, readInt 0 and readString empty.
  EXPECT_TRUE(Data::readBool("absent"));
  EXPECT_FALSE(Data::readBool("absent", false));
  EXPECT_EQ(Data::readInt("absent"), 0);
  EXPECT_EQ(Data::readInt("absent", 9), 9);
  EXPECT_EQ(Data::readString("absent"), "");
  EXPECT_EQ(Data::read("absent", "d"), rt::Value("d"));

  Data::write("none", rt::Value());
  // A stored null counts as missing and yields the given default.
  EXPECT_EQ(Data::read("none", 3), rt::Value(3));

  // Numeric text is truncated toward zero: "12.9" gives 12 and "-3.7" gives -3, while bools give 1
  // or 0. In every case readBool equals readInt being non-zero, so 0.5 reads false and -2.9 reads
  // true.
  struct Case {
    rt::Value value;
    int32_t asInt;
    bool asBool;
    std::string asText;
  } cases[] = {
      {rt::Value("42"), 42, true, "42"},     {rt::Value("12.9"), 12, true, "12.9"},
      {rt::Value("-3.7"), -3, true, "-3.7"}, {rt::Value("abc"), 0, false, "abc"},
      {rt::Value("0"), 0, false, "0"},       {rt::Value(0.5), 0, false, "0.5"},
      {rt::Value(-2.9), -2, true, "-2.9"},   {rt::Value(true), 1, true, "true"},
      {rt::Value(false), 0, false, "false"}, {rt::Value(7), 7, true, "7"},
  };
  for (const auto& c : cases) {
    Data::write("k", c.value);
    EXPECT_EQ(Data::readInt("k"), c.asInt) << c.value.toString();
    EXPECT_EQ(Data::readBool("k"), c.asBool) << c.value.toString();
    EXPECT_EQ(Data::readString("k"), c.asText) << c.value.toString();
  }
}

}  // namespace
