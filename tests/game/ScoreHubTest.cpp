#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameStatics.hpp"
#include "engine/KData.hpp"
#include "game/managers/ScoreHub.hpp"
#include "plinth/net/SharedObject.hpp"
#include "rt/Trace.hpp"

namespace {

using managers::ScoreHub;
using plinth::net::SharedObject;
namespace fs = std::filesystem;

class ScoreHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_testing::resetGameStatics();
    previous = rt::setTraceHandler([this](const std::string& file, int line, const std::string& message) {
      traces.push_back(file + ":" + std::to_string(line) + ": " + message);
    });
    store("", "");
  }
  void TearDown() override {
    rt::setTraceHandler(previous);
    game_testing::resetGameStatics();
    // The tests of a binary share one process and store: none leaves its
    // store (or a folder in the file's place) to the next.
    fs::remove_all(SharedObject::storageRoot());
  }
  static void store(const std::string& best, const std::string& runs) {
    engine::KData::setLocal("Brimvex-Highscore", best);
    engine::KData::setLocal("Brimvex-continues", runs);
  }
  static std::string best() { return engine::KData::getLocal("Brimvex-Highscore", "absent"); }
  static std::string runs() { return engine::KData::getLocal("Brimvex-continues", "absent"); }

  std::vector<std::string> traces;
  rt::TraceHandler previous;
};

TEST_F(ScoreHubTest, FirstStartWritesZerosAndTracesTheStoragePath) {
  ScoreHub hub("Brimvex", "&limit=10");
  EXPECT_EQ(ScoreHub::gameID, "Brimvex");
  EXPECT_EQ(ScoreHub::serverParams, "&limit=10");
  EXPECT_EQ(best(), "0");
  EXPECT_EQ(runs(), "0");
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0].rfind("ScoreHub:58: Local data path : ", 0), 0u) << traces[0];
  EXPECT_GT(traces[0].size(), std::string("ScoreHub:58: Local data path : ").size());
}

TEST_F(ScoreHubTest, AnEmptyBestResetsTheRunsToo) {
  store("", "17");
  ScoreHub hub("Brimvex");
  EXPECT_EQ(runs(), "0");
}

TEST_F(ScoreHubTest, StoredBestsReadAsTheirLeadingInteger) {
  const std::vector<std::pair<std::string, double>> table = {
      {"1234", 1234}, {"12abc", 12}, {"abc", 0}, {"0x1F", 31}, {"-5", -5}, {"99999999999", 1215752191},
  };
  for (const auto& [text, value] : table) {
    store(text, "3");
    ScoreHub hub("Brimvex");
    EXPECT_EQ(ScoreHub::localHighscore, value) << text;
    // Reading writes nothing back.
    EXPECT_EQ(best(), text);
    EXPECT_EQ(runs(), "3");
  }
}

TEST_F(ScoreHubTest, CheckNewScoreWritesOnlyAStrictlyHigherScore) {
  store("100", "1");
  ScoreHub hub("Brimvex");
  EXPECT_EQ(ScoreHub::checkNewScore(100), 100);
  EXPECT_EQ(ScoreHub::checkNewScore(99.5), 100);
  EXPECT_EQ(best(), "100");
  EXPECT_EQ(ScoreHub::checkNewScore(1234), 1234);
  EXPECT_EQ(best(), "1234");
  ScoreHub::checkNewScore(1300.25);
  EXPECT_EQ(best(), "1300.25");
  EXPECT_EQ(ScoreHub::localHighscore, 1300);
}

TEST_F(ScoreHubTest, RunsCountUpFromAnEmptyOrUnreadableEntry) {
  ScoreHub hub("Brimvex");
  for (const char* start : {"", "junk"}) {
    engine::KData::setLocal("Brimvex-continues", start);
    EXPECT_EQ(ScoreHub::getContinues(), std::nullopt) << start;
    ScoreHub::addContinue();
    EXPECT_EQ(runs(), "1") << start;
  }
  ScoreHub::addContinue();
  EXPECT_EQ(ScoreHub::getContinues(), 2);
}

TEST_F(ScoreHubTest, ResetsWriteZeros) {
  store("500", "9");
  ScoreHub hub("Brimvex");
  EXPECT_EQ(ScoreHub::initLocalScoreOnly(), 0);
  EXPECT_EQ(best(), "0");
  EXPECT_EQ(runs(), "9");
  store("500", "9");
  EXPECT_EQ(ScoreHub::initLocal(), 0);
  EXPECT_EQ(runs(), "0");
  ScoreHub::setLocal(42);
  EXPECT_EQ(best(), "42");
  EXPECT_EQ(ScoreHub::localHighscore, 0);  // setLocal does not read back
}

// A store the game cannot read is not reset in place: it is kept aside,
// whole, and the game starts from an empty store in a new file.
TEST_F(ScoreHubTest, AnUnreadableStoreIsKeptAsideAndTheGameStartsEmpty) {
  auto file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  const std::string truncated = "{\n\t\"Brimvex-Highscore\": \"12345\",\n\t\"Brimvex-contin";
  fs::remove_all(SharedObject::storageRoot());
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << truncated;
  game_testing::resetGameStatics();
  traces.clear();

  ScoreHub hub("Brimvex");
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  EXPECT_EQ(best(), "0");
  EXPECT_EQ(runs(), "0");
  ASSERT_EQ(traces.size(), 2u);
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind("localData.json.unreadable-", 0) == 0)
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(traces[1].find(file.string()), std::string::npos) << traces[1];
  EXPECT_NE(traces[1].find(kept[0].string()), std::string::npos) << traces[1];
  std::stringstream keptBytes;
  keptBytes << std::ifstream(kept[0], std::ios::binary).rdbuf();
  EXPECT_EQ(keptBytes.str(), truncated);
}

// Something in the store's place that is not a file: the game plays with an
// empty store, and what is there stays as it was.
TEST_F(ScoreHubTest, AStoreThatIsNotAFileIsNeverReplaced) {
  auto file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  fs::remove_all(SharedObject::storageRoot());
  fs::create_directories(file / "kept");
  game_testing::resetGameStatics();
  traces.clear();

  ScoreHub hub("Brimvex");
  ScoreHub::addContinue();
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  EXPECT_EQ(ScoreHub::getContinues(), 1);
  EXPECT_TRUE(fs::is_directory(file / "kept"));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  int notSaved = 0;
  for (const auto& line : traces) notSaved += line.find("Local data not saved") != std::string::npos;
  EXPECT_EQ(notSaved, 3);  // both entries set to 0, then the run counted
}

}  // namespace
