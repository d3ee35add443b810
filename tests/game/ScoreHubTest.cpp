/*
 * Tests the score hub's local store of a best score and a run count, kept as text under two keys
 * through engine::KData. Each test starts from empty strings for both keys with every pending save
 * finished. restart() clears class statics and re-installs the trace handler, standing in for a
 * fresh process on the same store. Saves are written asynchronously, so the tests wait on
 * SharedObject::finishSaves before reading files or handing over to another process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/KData.hpp"
#include "game/managers/ScoreHub.hpp"
#include "plinth/net/SharedObject.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"
#include "support/FakeFileSystem.hpp"
#include "support/FakePlatform.hpp"

namespace {

using managers::ScoreHub;
using plinth::net::SharedObject;
namespace fs = std::filesystem;

class ScoreHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    captureTraces();
    store("", "");
    ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  }
  void captureTraces() {
    // Each trace is kept as file:line: message, the form the tests match by prefix and by
    // substring.
    rt::setTraceHandler([this](const std::string& file, int line, const std::string& message) {
      traces.push_back(file + ":" + std::to_string(line) + ": " + message);
    });
  }
  // A new process on the store as it is now, with no trace yet.
  void restart() {
    // The handler is installed again after the statics are cleared, and earlier traces are
    // dropped, so trace counts start from zero.
    rt::ClassRegistry::resetStatics();
    captureTraces();
    traces.clear();
  }
  static void store(const std::string& best, const std::string& runs) {
    engine::KData::setLocal("Brimvex-Highscore", best);
    engine::KData::setLocal("Brimvex-continues", runs);
  }
  // "absent" is returned for a missing key, which lets a test tell a missing key from an empty
  // one.
  static std::string best() { return engine::KData::getLocal("Brimvex-Highscore", "absent"); }
  static std::string runs() { return engine::KData::getLocal("Brimvex-continues", "absent"); }

  std::vector<std::string> traces;
};

TEST_F(ScoreHubTest, FirstStartWritesZerosAndTracesTheStoragePath) {
  ScoreHub hub("Brimvex", "&limit=10");
  EXPECT_EQ(ScoreHub::gameID, "Brimvex");
  EXPECT_EQ(ScoreHub::serverParams, "&limit=10");
  EXPECT_EQ(best(), "0");
  EXPECT_EQ(runs(), "0");
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  ASSERT_EQ(traces.size(), 1u);
  // rfind at position 0 is a prefix test: the single trace must start with the path label, and the
  // next check requires a path after it.
  EXPECT_EQ(traces[0].rfind("ScoreHub:58: Local data path : ", 0), 0u) << traces[0];
  EXPECT_GT(traces[0].size(), std::string("ScoreHub:58: Local data path : ").size());
}

// An empty best counts as no stored data, so the constructor writes zero to both keys even though
// the run count held 17.
TEST_F(ScoreHubTest, AnEmptyBestResetsTheRunsToo) {
  store("", "17");
  ScoreHub hub("Brimvex");
  EXPECT_EQ(runs(), "0");
}

TEST_F(ScoreHubTest, StoredBestsReadAsTheirLeadingInteger) {
  // Leading digits are read, a 0x prefix is read as hex and a sign is kept; 99999999999 wraps to
  // 1215752191, its value modulo 2^32, as a 32-bit integer would.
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

// Equal or lower scores return the stored best and write nothing; a higher one is written as its
// own text, fraction included, while localHighscore keeps only the integer part, so 1300.25 gives
// 1300.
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

// An empty and a non-numeric count both read as nullopt, and addContinue then counts from zero and
// writes "1"; one more call goes from 1 to 2.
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

// initLocalScoreOnly zeros the best and keeps the count of 9, initLocal zeros both, and setLocal
// writes 42 while localHighscore stays at the 0 from the reset.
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
  // JSON cut off in the middle of a key, so it cannot be parsed; the 12345 inside it must not be
  // loaded.
  const std::string truncated = "{\n\t\"Brimvex-Highscore\": \"12345\",\n\t\"Brimvex-contin";
  fs::remove_all(SharedObject::storageRoot());
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << truncated;
  restart();

  ScoreHub hub("Brimvex");
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  EXPECT_EQ(best(), "0");
  EXPECT_EQ(runs(), "0");
  ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  // The path, the file found unreadable, the file kept aside by the first save.
  ASSERT_EQ(traces.size(), 3u);
  // Exactly one file named with the unreadable- prefix should sit beside the store, and its bytes
  // must equal the truncated text.
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind("localData.json.unreadable-", 0) == 0)
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(traces[1].find(file.string()), std::string::npos) << traces[1];
  EXPECT_NE(traces[2].find(kept[0].string()), std::string::npos) << traces[2];
  std::stringstream keptBytes;
  keptBytes << std::ifstream(kept[0], std::ios::binary).rdbuf();
  EXPECT_EQ(keptBytes.str(), truncated);
}

// Something in the store's place that is not a file: the game plays with an
// empty store, and what is there stays as it was.
TEST_F(ScoreHubTest, AStoreThatIsNotAFileIsNeverReplaced) {
  auto file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  fs::remove_all(SharedObject::storageRoot());
  // A directory with an entry in it takes the store file's path, so the store cannot be written
  // there as a file.
  fs::create_directories(file / "kept");
  restart();

  ScoreHub hub("Brimvex");
  ScoreHub::addContinue();
  EXPECT_EQ(ScoreHub::localHighscore, 0);
  EXPECT_EQ(ScoreHub::getContinues(), 1);
  EXPECT_TRUE(fs::is_directory(file / "kept"));
  // The parent folder holds only that directory: no other file was created beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  // The save cannot be written, so finishSaves reports false and at least one trace names the path
  // as not saved.
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(60)));
  int notSaved = 0;
  for (const auto& line : traces) notSaved += line.find(file.string() + " not saved") != std::string::npos;
  EXPECT_GE(notSaved, 1);
  EXPECT_TRUE(fs::is_directory(file / "kept"));
}

// Two instances of the game on one store, A (this process) and B (a child),
// take turns, each once the other has saved its last: the runs each one
// starts add up, a best never goes down but by a reset, and a reset made in
// one holds against the other.
TEST_F(ScoreHubTest, TwoInstancesKeepTheHigherBestEveryRunAndEachReset) {
  using Steps = std::vector<std::pair<char, std::function<void()>>>;
  // Building a ScoreHub is what loads the store; the object is dropped at once because the later
  // steps go through its static members.
  auto start = [] { ScoreHub hub("Brimvex"); };
  struct Case {
    const char* what;
    Steps steps;
    std::string best, runs;
  } cases[] = {
      {"both play",
       {{'A', start},
        {'B', start},
        {'A', ScoreHub::addContinue},
        {'B', ScoreHub::addContinue},
        {'A', [] { ScoreHub::checkNewScore(1046); }},
        {'B', [] { ScoreHub::checkNewScore(211); }},
        {'A', ScoreHub::addContinue},
        {'B', ScoreHub::addContinue}},
       "1046",
       "4"},
      {"A resets from the console, B starts a run",
       {{'A', [] { store("5000", "9"); }},
        {'A', start},
        {'B', start},
        {'A', [] { ScoreHub::initLocal(); }},
        {'B', ScoreHub::addContinue}},
       "0",
       "1"},
      {"A scores, B resets its best, A starts a run",
       {{'A', start},
        {'B', start},
        {'A', [] { ScoreHub::checkNewScore(800); }},
        {'B', [] { ScoreHub::initLocalScoreOnly(); }},
        {'A', ScoreHub::addContinue}},
       "0",
       "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store("", "");
    ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
    // Runs this side's steps in list order. Before a step that follows the other side's, it blocks
    // on a one-byte read from its wait pipe; after each step it waits for its saves, and when the
    // next step belongs to the other side it writes one byte to hand over the turn. Any failed
    // read, write or save returns false.
    auto play = [&c](char me, int wait, int signal) {
      for (size_t i = 0; i < c.steps.size(); ++i) {
        if (c.steps[i].first != me) continue;
        char token = 0;
        if (i > 0 && c.steps[i - 1].first != me && ::read(wait, &token, 1) != 1) return false;
        c.steps[i].second();
        if (!SharedObject::finishSaves(std::chrono::seconds(60))) return false;
        if (i + 1 < c.steps.size() && c.steps[i + 1].first != me && ::write(signal, "x", 1) != 1)
          return false;
      }
      return true;
    };
    // A waits on toA and signals on toB, and B does the reverse.
    int toA[2], toB[2];
    ASSERT_EQ(::pipe(toA), 0);
    ASSERT_EQ(::pipe(toB), 0);
    // A restarts before the fork, so both processes begin from the store as the top of the case
    // left it.
    restart();
    pid_t b = ::fork();
    ASSERT_GE(b, 0);
    // The child starts fresh as well and leaves through _exit, with 3 on failure, so the normal
    // exit path does not run in the forked copy.
    if (b == 0) {
      restart();
      ::_exit(play('B', toB[0], toA[1]) ? 0 : 3);
    }
    EXPECT_TRUE(play('A', toA[0], toB[1]));
    int status = -1;
    ASSERT_EQ(::waitpid(b, &status, 0), b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {toA[0], toA[1], toB[0], toB[1]}) ::close(fd);

    // A final fresh start reads back what the two processes left on disk.
    restart();
    EXPECT_EQ(best(), c.best);
    EXPECT_EQ(runs(), c.runs);
  }
}

// After start-up the game's thread touches no file for the store: a run's
// start and its end hand their saves to the writer, and the storage folder
// is not looked for again.
TEST_F(ScoreHubTest, TheGamesThreadTouchesNoFileAfterStartUp) {
  auto disk = std::make_shared<testing_support::FakeFileSystem>();
  auto desktop = std::make_shared<testing_support::FakeDesktop>();
  // The fake filesystem records the thread behind each call, and the fake desktop records each
  // request for the preferences folder.
  testing_support::ScopedPlatform platform([&](plinth::platform::Platform& p) {
    p.files = disk;
    p.desktop = desktop;
  });
  restart();
  ScoreHub hub("Brimvex");
  ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  // Calls made during start-up are dropped, so only the calls caused by a run's start and end are
  // checked.
  disk->with([](testing_support::FakeFileSystem& d) { d.callers.clear(); });
  ScoreHub::addContinue();
  ScoreHub::checkNewScore(1234);
  ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  disk->with([](testing_support::FakeFileSystem& d) {
    EXPECT_FALSE(d.callers.empty());
    for (auto caller : d.callers) EXPECT_NE(caller, std::this_thread::get_id());
  });
  // The preferences folder was asked for once in all, at start-up, and not again for later saves.
  EXPECT_EQ(desktop->preferenceAsks.size(), 1u);
  EXPECT_EQ(disk->bytesOf(desktop->preferences / "Corvel/localData.json"),
            "{\n\t\"Brimvex-Highscore\": \"1234\",\n\t\"Brimvex-continues\": \"1\"\n}\n");
}

}  // namespace
