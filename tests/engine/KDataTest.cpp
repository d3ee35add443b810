/*
 * Tests KData's local key-value store and its web request helpers. Values written with setLocal
 * reach a shared-object file under "Corvel/", survive a simulated restart, merge with another
 * process's saves, and report failed saves through the trace handler. Before each test the fixture
 * wipes the storage root and installs a fake transport. Request tests read the started requests,
 * answer or fail them by index, and then call dispatchCompletions to deliver the results.
 * restart() resets the runtime statics to act as a fresh process, and onDisk() drops open shared
 * objects so that the next getLocal rereads the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/KData.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/URLLoader.hpp"
#include "rt/Error.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"
#include "support/ErrorText.hpp"
#include "support/FakeFileSystem.hpp"
#include "support/FakePlatform.hpp"
#include "support/FakeTransport.hpp"

namespace engine {
namespace {

using plinth::net::SharedObject;
using plinth::net::URLLoader;
namespace fs = std::filesystem;

class KDataTest : public ::testing::Test {
 protected:
  // Wiping storage first keeps each test from seeing files left by another, and the transport must
  // be in place before any KData::get because requests are recorded in it.
  void SetUp() override {
    fs::remove_all(SharedObject::storageRoot());
    URLLoader::setTransport(transport);
  }
  // A new process: nothing in memory, the files as they were left.
  static void restart() { rt::ClassRegistry::resetStatics(); }
  // Forgetting the open objects makes getLocal read the file again, so the fields returned are
  // what was saved rather than the in-memory copy.
  static const rt::FieldMap& onDisk(const std::string& file = "localData") {
    SharedObject::forgetOpenObjects();
    return SharedObject::getLocal("Corvel/" + file)->data->fields;
  }

  // A fresh fake per test: requests go into started in the order they were made, and answer and
  // fail take that index.
  std::shared_ptr<testing_support::FakeTransport> transport =
      std::make_shared<testing_support::FakeTransport>();
};

// Reading a missing key also connects the store to its default file, "localData", as the last two
// checks show.
TEST_F(KDataTest, AbsentKeysReadAsTheDefault) {
  EXPECT_EQ(KData::getLocal("missing"), "");
  EXPECT_EQ(KData::getLocal("missing", "dflt"), "dflt");
  EXPECT_TRUE(KData::localConnected);
  EXPECT_EQ(KData::currentLocalFile, "localData");
}

TEST_F(KDataTest, AValueSurvivesARestart) {
  KData::setLocal("Brimvex-Highscore", "5");
  // Saves may still be running, so finishSaves waits up to 60 seconds and must report success
  // before the file is checked.
  ASSERT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  EXPECT_TRUE(fs::exists(SharedObject::fileFor("Corvel/localData", std::nullopt)));
  restart();
  EXPECT_EQ(KData::getLocal("Brimvex-Highscore"), "5");
}

// A write with flush false stays in memory only and is gone after a restart; the second half shows
// a later flushed write carrying it to disk as well.
TEST_F(KDataTest, UnflushedWritesReachTheDiskWithTheNextFlushedOne) {
  KData::setLocal("a", "1", false);
  restart();
  EXPECT_EQ(KData::getLocal("a", "none"), "none");

  restart();
  KData::setLocal("a", "1", false);
  KData::setLocal("b", "2");
  restart();
  EXPECT_EQ(KData::getLocal("a"), "1");
  EXPECT_EQ(KData::getLocal("b"), "2");
}

TEST_F(KDataTest, EveryFlushRewritesTheWholeObjectFromMemory) {
  KData::setLocal("a", "1");
  // An entry that reached the stored object behind the store's back is gone
  // after the next flushed write: the object is rebuilt from memory.
  SharedObject::getLocal("Corvel/localData")->data->fields["stray"] = "x";
  // This flushed write rebuilds the stored object from memory, so it ends with exactly the keys a
  // and b.
  KData::setLocal("b", "2");
  const auto& stored = onDisk();
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.find("a")->second.str(), "1");
  EXPECT_EQ(stored.find("b")->second.str(), "2");
}

// Runs `body` in a new process, as a second instance of the program would,
// and gives its exit status.
int inAnotherProcess(const std::function<void()>& body) {
  // fork copies the whole test process; the child runs body and leaves with _exit, so the child
  // runs no atexit handlers or static destructors.
  pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  // A child that did not exit normally, for example one ended by a signal, gives -1, which the
  // callers' comparison with 0 rejects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two instances load the same store and save in turn: a key one of them
// did not change takes what the other saved, one it changed is its own.
TEST_F(KDataTest, TwoInstancesSavingKeepWhatEachChanged) {
  // Both keys reach the file at 1, since setLocal flushes unless told otherwise.
  KData::setLocal("mine", "1");
  KData::setLocal("theirs", "1");
  restart();
  EXPECT_EQ(KData::getLocal("theirs"), "1");

  // The child reloads after restart, changes only theirs to 2 and waits for its save; exit code 3
  // means the save did not finish within the time.
  EXPECT_EQ(inAnotherProcess([] {
              restart();
              KData::setLocal("theirs", "2");
              if (!SharedObject::finishSaves(std::chrono::seconds(60))) ::_exit(3);
            }),
            0);
  // This process still holds theirs=1 in memory but changed only mine, so its save keeps the
  // child's theirs=2 beside its own mine=2.
  KData::setLocal("mine", "2");
  const auto& stored = onDisk();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.find("mine")->second.str(), "2");
  EXPECT_EQ(stored.find("theirs")->second.str(), "2");
}

// A save that fails is traced, and made by the next one.
TEST_F(KDataTest, AFailedSaveIsTracedAndMadeByTheNextOne) {
  // The fake file system takes the platform's place for file access, so the replace step of a save
  // can be made to fail and its attempts counted.
  auto disk = std::make_shared<testing_support::FakeFileSystem>();
  testing_support::ScopedPlatform platform([&](plinth::platform::Platform& p) { p.files = disk; });
  std::vector<std::string> traces;
  auto previous = rt::setTraceHandler(
      [&](const std::string&, int, const std::string& message) { traces.push_back(message); });
  // replaceError makes each replace fail with that message until it is cleared; waiting for the
  // first attempt before clearing leaves exactly one failure to trace.
  disk->with([](testing_support::FakeFileSystem& d) { d.replaceError = "No space left on device"; });
  KData::setLocal("Brimvex-Highscore", "5");
  disk->waitUntil([](testing_support::FakeFileSystem& d) { return d.replaceAttempts == 1; });
  disk->with([](testing_support::FakeFileSystem& d) { d.replaceError.clear(); });
  // The next flushed save writes the whole in-memory object, including the key whose save failed.
  KData::setLocal("Brimvex-continues", "1");
  EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  SharedObject::forgetOpenObjects();
  rt::setTraceHandler(previous);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("not saved: No space left on device"), std::string::npos) << traces[0];
  auto file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  // The file holds both keys, so the second save made good the write that failed.
  EXPECT_EQ(disk->bytesOf(file), "{\n\t\"Brimvex-Highscore\": \"5\",\n\t\"Brimvex-continues\": \"1\"\n}\n");
}

// A store that must not be written over: every failed save says so.
TEST_F(KDataTest, ASaveThatCannotBeMadeIsTraced) {
  std::vector<std::string> traces;
  auto previous = rt::setTraceHandler(
      [&](const std::string&, int, const std::string& message) { traces.push_back(message); });
  auto file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  // A directory with content sits at the store's file path, so no save can replace it.
  fs::create_directories(file / "a folder");
  KData::setLocal("Brimvex-Highscore", "5");
  KData::setLocal("Brimvex-continues", "1");
  // finishSaves reports false because every save keeps failing.
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(60)));
  rt::setTraceHandler(previous);
  // The first trace is not checked; each later one must name the failure and the file's path.
  ASSERT_GE(traces.size(), 2u);
  for (size_t i = 1; i < traces.size(); ++i) {
    EXPECT_NE(traces[i].find(" not saved: "), std::string::npos) << traces[i];
    EXPECT_NE(traces[i].find(file.string()), std::string::npos) << traces[i];
  }
  EXPECT_TRUE(fs::is_directory(file / "a folder"));
  EXPECT_EQ(KData::getLocal("Brimvex-continues"), "1");  // still in memory
}

// loadLocal switches the current file before any write, so k lands in "other" and "localData"
// stays empty.
TEST_F(KDataTest, TheStoreConnectsOnceAndLoadLocalSwitchesFiles) {
  KData::loadLocal("other");
  KData::setLocal("k", "v");
  EXPECT_EQ(KData::currentLocalFile, "other");
  EXPECT_EQ(onDisk("other").find("k")->second.str(), "v");
  EXPECT_TRUE(onDisk("localData").empty());
}

// saveLocal with no argument writes "localData" even though loadLocal chose "other"; "other" gets
// nothing because k was set without flushing.
TEST_F(KDataTest, SaveLocalWithoutArgumentsAlwaysWritesLocalData) {
  KData::loadLocal("other");
  KData::setLocal("k", "v", false);
  KData::saveLocal();
  EXPECT_EQ(onDisk("localData").find("k")->second.str(), "v");
  EXPECT_TRUE(onDisk("other").empty());
}

TEST_F(KDataTest, NumbersAsText) {
  EXPECT_EQ(KData::numberToText(1234), "1234");
  EXPECT_EQ(KData::numberToText(12.5), "12.5");
  // 0.1 + 0.2 is printed as "0.3", not as its full binary expansion.
  EXPECT_EQ(KData::numberToText(0.1 + 0.2), "0.3");
  EXPECT_EQ(KData::numberToText(-3), "-3");

  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // textToInt skips leading spaces, takes an optional sign and accepts a 0x or 0X hex prefix. It
  // stops at the first bad character, so "12abc" and "12.9" both give 12, and text with no digits
  // gives nullopt. Overflow wraps to 32 bits: 99999999999 − 23 × 4294967296 = 1215752191.
  for (const Case& c : {Case{"12", 12}, Case{"12abc", 12}, Case{"0x1F", 31}, Case{"0X1f", 31}, Case{"-5", -5},
                        Case{"+7", 7}, Case{"  42", 42}, Case{"12.9", 12}, Case{"", std::nullopt},
                        Case{"abc", std::nullopt}, Case{"-", std::nullopt}, Case{"x12", std::nullopt},
                        Case{"99999999999", static_cast<int32_t>(1215752191)}})
    EXPECT_EQ(KData::textToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(KDataTest, JsonRoundTripAndTheEmptyKeys) {
  KData::Json value = {{"name", "Brimvex"}, {"scores", {3, 1.5, -2}}, {"ok", true}, {"none", nullptr}};
  EXPECT_EQ(KData::StringToJson(KData::JsonToString(value)), value);
  EXPECT_EQ(KData::JsonToString(KData::Json::array({1, "a"})), "[1,\"a\"]");

  // Setting the empty key stores the value under "json", as the next check reads it back.
  KData::setLocalJson("", value);
  EXPECT_EQ(KData::getLocalJson("json"), value);
  EXPECT_EQ(KData::getLocal(""), "");
  // The empty key is read as itself, and its empty default is not JSON.
  EXPECT_THROW(KData::getLocalJson(""), rt::Error);
  // Text that is not JSON throws rt::Error rather than giving a null value.
  EXPECT_THROW(KData::StringToJson("error"), rt::Error);
}

TEST_F(KDataTest, GetLoadsTheUrlAsGivenAndHandsOverTheText) {
  std::vector<std::string> answers;
  int errors = 0;
  const std::string url = "http://scores.example/scoreboard/api.php?gameid=Brimvex&limit=10";
  KData::get(
      url, [&](const std::string& text) { answers.push_back(text); }, [&] { ++errors; });
  ASSERT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(transport->started[0].second.url, url);
  EXPECT_EQ(transport->started[0].second.method, "GET");

  // The transport has not answered yet, so dispatching delivers nothing.
  URLLoader::dispatchCompletions();
  EXPECT_TRUE(answers.empty());
  // The answer goes to request 0 and is handed on only at the next dispatch.
  transport->answer(0, "[{\"name\":\"a\",\"score\":12}]");
  URLLoader::dispatchCompletions();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(KData::StringToJson(answers[0])[0]["score"], 12);
  EXPECT_EQ(errors, 0);

  // The service's "error" answer is text, handed over like any other.
  KData::get(url, [&](const std::string& text) { answers.push_back(text); });
  transport->answer(1, "error");
  URLLoader::dispatchCompletions();
  EXPECT_EQ(answers.back(), "error");
}

TEST_F(KDataTest, PostSendsTheFieldsAsAnEncodedForm) {
  auto params = std::make_shared<rt::Record>();
  params->fields["name"] = "a b&c";
  params->fields["score"] = 12;
  params->fields["ratio"] = 0.5;
  KData::post("https://scores.example/post", params, [](const std::string&) {});
  ASSERT_EQ(transport->started.size(), 1u);
  EXPECT_EQ(transport->started[0].second.method, "POST");
  // Fields are joined in the order they were set, with a space as %20 and & as %26; numbers use
  // their text form, 12 and 0.5.
  EXPECT_EQ(transport->started[0].second.body, "name=a%20b%26c&score=12&ratio=0.5");
}

TEST_F(KDataTest, ErrorCallbacksStayUntilReplaced) {
  int first = 0, second = 0;
  auto ignore = [](const std::string&) {};
  // Never given one: an error goes unheard.
  KData::get("http://a.example/", ignore);
  transport->fail(0);
  URLLoader::dispatchCompletions();

  // Request 1 gives an error callback and request 2 gives none, yet failing request 2 still calls
  // first: the last error callback given stays in place.
  KData::get("http://a.example/", ignore, [&] { ++first; });
  KData::get("http://a.example/", ignore);
  transport->fail(2);
  URLLoader::dispatchCompletions();
  EXPECT_EQ(first, 1);
  // Request 3 replaces the error callback, so its failure reaches second only.
  KData::get("http://a.example/", ignore, [&] { ++second; });
  transport->fail(3);
  URLLoader::dispatchCompletions();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Both requests report through the slots of the newest get and read the newest loader's text.
// Answering request 0 hands newer an empty string, and older is never called.
TEST_F(KDataTest, AnOlderRequestReportsThroughTheNewestSlots) {
  std::vector<std::string> older, newer;
  KData::get("http://a.example/1", [&](const std::string& t) { older.push_back(t); });
  KData::get("http://a.example/2", [&](const std::string& t) { newer.push_back(t); });
  transport->answer(0, "one");
  URLLoader::dispatchCompletions();
  EXPECT_TRUE(older.empty());
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0], "");  // the newest loader has received nothing yet
  transport->answer(1, "two");
  URLLoader::dispatchCompletions();
  EXPECT_EQ(newer.back(), "two");
}

// Other schemes, relative paths, an address with a space and one with text before the scheme all
// fail without reaching the transport. The error callback runs at the next dispatch, not during
// get.
TEST_F(KDataTest, OnlyWebAddressesAreRequested) {
  for (const char* url : {"file:///etc/passwd", "ftp://a.example/", "javascript:alert(1)",
                          "scoreboard/api.php", "http://a.example/ x", "-http://a.example/"}) {
    int errors = 0;
    bool loaded = false;
    KData::get(
        url, [&](const std::string&) { loaded = true; }, [&] { ++errors; });
    EXPECT_EQ(errors, 0) << url;  // not before the event loop's turn
    URLLoader::dispatchCompletions();
    EXPECT_EQ(errors, 1) << url;
    EXPECT_FALSE(loaded) << url;
  }
  EXPECT_TRUE(transport->started.empty());
}

// A null load callback is reached only at dispatch, where the runtime raises its null-function
// error.
TEST_F(KDataTest, AMissingLoadCallbackIsTheRuntimesNullFunctionError) {
  KData::get("http://a.example/", nullptr);
  transport->answer(0, "x");
  EXPECT_EQ(testing_support::errorText([] { URLLoader::dispatchCompletions(); }), "Null Function Pointer");
}

}  // namespace
}  // namespace engine
