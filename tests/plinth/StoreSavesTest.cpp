// The store's saves against a file system in memory that fails as real ones
// do: the file changed behind the program's back, I/O errors, a lock another
// process holds, deep and large content.
#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/Event.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/StoreText.hpp"
#include "rt/Trace.hpp"
#include "support/FakeFileSystem.hpp"
#include "support/FakePlatform.hpp"
#include "support/TextDifference.hpp"

namespace {

using plinth::net::SharedObject;
using testing_support::FakeFileSystem;
namespace fs = std::filesystem;
using Texts = std::vector<std::pair<std::string, std::string>>;

class StoreSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousTrace = rt::setTraceHandler(
        [this](const std::string&, int, const std::string& message) { traces.push_back(message); });
  }
  void TearDown() override {
    disk->with([](FakeFileSystem& d) {
      d.lockedElsewhere = false;
      d.gateAt = 0;
      d.replaceError.clear();
    });
    SharedObject::forgetOpenObjects();
    rt::setTraceHandler(previousTrace);
  }
  // As a new process finds it: no object open, only this file on the disk.
  void restart(const std::string& bytes) {
    SharedObject::forgetOpenObjects();
    disk->with([&](FakeFileSystem& d) {
      d.files.clear();
      d.files[file] = FakeFileSystem::File{bytes};
      d.reads = d.replaceAttempts = d.replaces = d.locksTaken = 0;
      d.beforeRead = d.afterRead = nullptr;
    });
    traces.clear();
  }
  static std::shared_ptr<SharedObject> open() { return SharedObject::getLocal("Corvel/localData"); }
  static bool saved(SharedObject& so) {
    return so.flush() == SharedObject::FlushStatus::PENDING &&
           SharedObject::finishSaves(std::chrono::seconds(60));
  }
  // A store file holding these texts, as a save writes it.
  static std::string stored(const Texts& fields) {
    plinth::net::storetext::Fields texts;
    for (const auto& [name, value] : fields) texts.emplace_back(name, plinth::net::storetext::quoted(value));
    return plinth::net::storetext::fileText(texts);
  }
  // Holds the writer at its next read of a file.
  void closeTheGate() {
    disk->with([](FakeFileSystem& d) { d.gateAt = d.reads + 1; });
  }
  // A save that failed on the disk, its word recorded by the writer and not
  // yet traced. The writer holds at the gate first, so that the failing save
  // is handed over while no word can wait, then at the next store's save,
  // which it reaches only once it is done with the failed one.
  void failASave() {
    restart("{}");
    disk->with([](FakeFileSystem& d) { d.replaceError = "No space left on device"; });
    auto so = open();
    auto next = SharedObject::getLocal("Corvel/next");
    closeTheGate();
    so->data->fields["best"] = "7";
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    disk->waitUntil([](FakeFileSystem& d) { return d.atGate; });
    ASSERT_EQ(next->flush(), SharedObject::FlushStatus::PENDING);
    disk->with([](FakeFileSystem& d) { ++d.gateAt; });
    disk->waitUntil([](FakeFileSystem& d) { return d.atGate && d.reads == d.gateAt; });
  }
  size_t tracedCount(const std::string& part) const {
    return static_cast<size_t>(std::count_if(traces.begin(), traces.end(),
                                             [&](const std::string& t) { return t.find(part) != t.npos; }));
  }
  bool traced(const std::string& part) const {
    return std::any_of(traces.begin(), traces.end(),
                       [&](const std::string& t) { return t.find(part) != t.npos; });
  }

  std::shared_ptr<FakeFileSystem> disk = std::make_shared<FakeFileSystem>();
  testing_support::ScopedPlatform platform{[this](plinth::platform::Platform& p) { p.files = disk; }};
  fs::path file = SharedObject::fileFor("Corvel/localData", std::nullopt);
  std::vector<std::string> traces;
  rt::TraceHandler previousTrace;
};

// What the program holds in memory is saved whole, whatever became of the
// file since it was read.
TEST_F(StoreSavesTest, AStoreChangedBehindTheProgramsBackKeepsEverythingItHolds) {
  const std::string original = stored({{"best", "5000"}, {"runs", "3"}});
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem::File&)> change;  // none: deleted
    size_t keptAside;
  } cases[] = {
      {"deleted", nullptr, 0},
      {"truncated", [](FakeFileSystem::File& f) { f.bytes.resize(12); }, 1},
      {"emptied", [](FakeFileSystem::File& f) { f.bytes.clear(); }, 1},
      {"corrupted", [](FakeFileSystem::File& f) { f.bytes[0] = '\x01'; }, 1},
  };
  for (const auto& c : cases) {
    restart(original);
    auto so = open();
    ASSERT_EQ(so->data->fields.size(), 2u) << c.what;
    // Between the read at start and the save's own read.
    disk->with([&](FakeFileSystem& d) {
      if (c.change)
        c.change(d.files[file]);
      else
        d.files.erase(file);
    });
    so->data->fields["runs"] = "4";
    ASSERT_TRUE(saved(*so)) << c.what;
    EXPECT_EQ(disk->bytesOf(file), stored({{"best", "5000"}, {"runs", "4"}})) << c.what;
    EXPECT_EQ(disk->besides(file).size(), c.keptAside) << c.what;
  }
}

// The system failing to read a file says nothing of its content: the file is
// neither moved nor written over, and it is read again before every save.
TEST_F(StoreSavesTest, AnIOErrorLeavesTheFileAloneUntilItCanBeReadAgain) {
  const std::string original = stored({{"best", "5000"}, {"runs", "3"}});
  for (const char* error :
       {"Input/output error", "Too many open files", "Cannot allocate memory", "Interrupted system call"}) {
    restart(original);
    disk->with([&](FakeFileSystem& d) { d.readError = error; });
    auto so = open();
    EXPECT_TRUE(so->data->fields.empty()) << error;
    ASSERT_EQ(traces.size(), 1u) << error;
    EXPECT_TRUE(traced(error)) << error;
    EXPECT_TRUE(traced("left as it is")) << traces[0];

    so->data->fields["runs"] = "1";
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(60))) << error;
    EXPECT_EQ(disk->bytesOf(file), original) << error;
    EXPECT_TRUE(disk->besides(file).empty()) << error;
    EXPECT_TRUE(traced(file.string() + " not saved: " + file.string() + " cannot be read now (" + error))
        << traces.back();

    disk->with([](FakeFileSystem& d) { d.readError.clear(); });
    so->data->fields["runs"] = "2";
    ASSERT_TRUE(saved(*so)) << error;
    EXPECT_EQ(disk->bytesOf(file), stored({{"runs", "2"}, {"best", "5000"}})) << error;
  }
}

std::string objects(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i) text += "{\"a\": ";
  return text + "{}" + std::string(static_cast<size_t>(depth - 1), '}');
}

std::string arrays(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// One depth limit, 64 levels with the store's own object, for arrays and
// objects, checked as the text is parsed: deeper content is kept aside, and
// whatever was read is written back.
TEST_F(StoreSavesTest, OneDepthLimitForReadingAndWriting) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  } cases[] = {
      {"objects 64 deep", objects(64), true},
      {"objects 65 deep", objects(65), false},
      {"arrays to 64 deep", "{\"b\": 1, \"a\": " + arrays(63) + "}", true},
      {"arrays to 65 deep", "{\"b\": 1, \"a\": " + arrays(64) + "}", false},
      {"arrays 300,000 deep", "{\"a\": " + arrays(300000) + "}", false},
      {"objects 300,000 deep", objects(300000), false},
  };
  for (const auto& c : cases) {
    restart(c.bytes);
    auto so = open();
    EXPECT_EQ(!so->data->fields.empty(), c.read) << c.what;
    so->data->fields["x"] = "1";
    ASSERT_TRUE(saved(*so)) << c.what;
    EXPECT_EQ(disk->besides(file).size(), c.read ? 0u : 1u) << c.what;
    SharedObject::forgetOpenObjects();
    EXPECT_EQ(open()->data->fields.size(), so->data->fields.size()) << c.what;
  }

  // Records in memory: as deep as a file may be, and no deeper.
  auto nested = [](int levels) {
    auto top = std::make_shared<rt::Record>();
    auto at = top;
    for (int i = 1; i < levels; ++i) {
      auto inner = std::make_shared<rt::Record>();
      at->fields["a"] = inner;
      at = inner;
    }
    return top;
  };
  restart("{}");
  auto so = open();
  so->data->fields["deep"] = nested(63);
  ASSERT_TRUE(saved(*so));
  so->data->fields["deep"] = nested(64);
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
  EXPECT_TRUE(traced("not saved: records nested too deeply to store"));
  SharedObject::forgetOpenObjects();
  EXPECT_EQ(open()->data->fields.count("deep"), 1u);
}

// Many entries read and save whole and in order (their speed is measured in
// bench/).
TEST_F(StoreSavesTest, AHundredThousandEntriesComeBackInOrder) {
  Texts fields;
  for (int i = 0; i < 100000; ++i) fields.emplace_back("key" + std::to_string((i * 7919) % 100000), "v");
  restart(stored(fields));
  auto so = open();
  ASSERT_EQ(so->data->fields.size(), fields.size());
  so->data->fields["key5"] = "changed";
  for (auto& [name, value] : fields)
    if (name == "key5") value = "changed";
  ASSERT_TRUE(saved(*so));
  EXPECT_EQ(testing_support::firstDifference(disk->bytesOf(file), stored(fields)), "");
}

// The file was replaced, but the folder's sync failed: saved, with a word
// that it may not survive a power cut.
TEST_F(StoreSavesTest, AFailedFolderSyncIsASaveOfUnknownDurability) {
  restart("{}");
  disk->with([](FakeFileSystem& d) { d.folderSyncError = "Input/output error"; });
  auto so = open();
  so->data->fields["best"] = "7";
  ASSERT_TRUE(saved(*so));
  EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("saved; whether it survives a power cut is unknown: Input/output error"),
            std::string::npos)
      << traces[0];
}

// The first read moves nothing, as another process may be saving: content
// found unreadable at start is kept aside by the next save, under the lock,
// from what that save reads; a valid file saved there meanwhile is combined.
TEST_F(StoreSavesTest, TheFirstReadMovesNothing) {
  restart("{\"best\": \"50");
  disk->with([&](FakeFileSystem& d) {
    // Another window saves once the start-up read is done, before this one's lock.
    d.afterRead = [this](FakeFileSystem& d) {
      if (d.reads == 1) d.files[file] = FakeFileSystem::File{stored({{"best", "5000"}, {"runs", "7"}})};
    };
  });
  auto so = open();
  EXPECT_TRUE(so->data->fields.empty());
  EXPECT_TRUE(traced("kept aside at the next save")) << traces.back();
  so->setFieldMerge("runs", SharedObject::Merge::ADDED);
  so->data->fields["runs"] = "1";
  ASSERT_TRUE(saved(*so));
  EXPECT_TRUE(disk->besides(file).empty());
  EXPECT_EQ(disk->bytesOf(file), stored({{"runs", "8"}, {"best", "5000"}}));

  // Still unreadable when the save reads it: kept aside, byte for byte.
  restart("{\"best\": \"50");
  so = open();
  so->data->fields["best"] = "7";
  ASSERT_TRUE(saved(*so));
  ASSERT_EQ(disk->besides(file).size(), 1u);
  EXPECT_EQ(disk->bytesOf(file.parent_path() / disk->besides(file)[0]), "{\"best\": \"50");
  EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
}

// A file that is not one JSON object (one value of another kind, a mark or
// a NUL inside the object, a mark after a blank) is content the store cannot
// hold, whether it is there at start or appears while the program runs: kept
// aside byte for byte, and the program's fields saved.
TEST_F(StoreSavesTest, AFileThatIsNotOneJsonObjectIsKeptAside) {
  for (const std::string& bytes : std::vector<std::string>{
           "42", "\"x\"", "true", "-0.5", "null", "[1, 2]", std::string("123\0", 4), "{} 1", "{\"a\": 1,}",
           "{\"a\": \xEF\xBB\xBF\"5\"}", std::string("{\"a\": 5\0}", 9), std::string("{\"a\": true\0x}", 13),
           " \xEF\xBB\xBF{}", std::string("\0{}", 3)}) {
    for (bool atStart : {true, false}) {
      SCOPED_TRACE(bytes + (atStart ? " at start" : " while running"));
      restart(atStart ? bytes : stored({{"best", "5000"}}));
      auto so = open();
      EXPECT_EQ(so->data->fields.size(), atStart ? 0u : 1u);
      if (!atStart) disk->put(file, bytes);
      so->data->fields["best"] = "6000";
      ASSERT_TRUE(saved(*so));
      EXPECT_EQ(disk->bytesOf(file), stored({{"best", "6000"}}));
      auto kept = disk->besides(file);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(disk->bytesOf(file.parent_path() / kept[0]), bytes);
      EXPECT_TRUE(traced("kept aside as")) << traces.back();
    }
  }
}

// Fields another program wrote stay as they stand in the file, arrays and
// all, however this program holds them in memory, and even once the file is
// gone. A mark at the start of the file and NULs after its object are not
// content: the file is read, and neither is written back.
TEST_F(StoreSavesTest, FieldsTheProgramDidNotChangeStayAsTheyStandInTheFile) {
  const std::string list = "[1, 2,  {\"x\": [true]}]", object = "{\"a\":[], \"b\" : 1.50}";
  const std::string withLists = "{\"best\": \"5\", \"list\": " + list + ", \"obj\":" + object + "}";
  const std::string listsKept =
      "{\n\t\"best\": \"6\",\n\t\"list\": " + list + ",\n\t\"obj\": " + object + "\n}\n";
  const std::string plain = "{\"best\": \"5\", \"runs\": \"40\"}";
  struct Case {
    const char* what;
    std::string bytes;
    bool deleted;  // before the save
    std::string saved;
  } cases[] = {
      {"arrays and objects", withLists, false, listsKept},
      {"arrays and objects, the file gone", withLists, true, listsKept},
      {"a mark at the start", "\xEF\xBB\xBF" + plain, false, stored({{"best", "6"}, {"runs", "40"}})},
      {"a mark at the start, the file gone", "\xEF\xBB\xBF" + plain, true,
       stored({{"best", "6"}, {"runs", "40"}})},
      {"NULs after the object", plain + "\n" + std::string(5, '\0'), false,
       stored({{"best", "6"}, {"runs", "40"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart(c.bytes);
    auto so = open();
    ASSERT_EQ(so->data->fields.count("best"), 1u);
    EXPECT_EQ(so->data->fields.find("best")->second.str(), "5");
    if (c.deleted) disk->with([&](FakeFileSystem& d) { d.files.erase(file); });
    so->data->fields["best"] = "6";
    ASSERT_TRUE(saved(*so));
    EXPECT_EQ(disk->bytesOf(file), c.saved);
    EXPECT_TRUE(disk->besides(file).empty());
  }

  // The file as it was last read or saved: as another program changed it since.
  restart(withLists);
  auto so = open();
  disk->put(file, "{\"best\": \"5\", \"list\": [2]}");
  so->data->fields["best"] = "6";
  ASSERT_TRUE(saved(*so));
  disk->with([&](FakeFileSystem& d) { d.files.erase(file); });
  so->data->fields["best"] = "7";
  ASSERT_TRUE(saved(*so));
  EXPECT_EQ(disk->bytesOf(file), "{\n\t\"best\": \"7\",\n\t\"list\": [2]\n}\n");
}

// A file the store cannot move aside (a read-only folder) is left as it is,
// and nothing is saved over it.
TEST_F(StoreSavesTest, UnreadableContentThatCannotBeMovedAsideIsLeftAsItIs) {
  restart("{\"best\": \"50");
  disk->with([&](FakeFileSystem& d) { d.fixedNames.insert(file); });
  auto so = open();
  so->data->fields["best"] = "7";
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(60)));
  EXPECT_EQ(disk->bytesOf(file), "{\"best\": \"50");
  EXPECT_TRUE(disk->besides(file).empty());
  EXPECT_TRUE(
      traced("cannot move it aside: Read-only file system; it is left as it is and nothing is saved over it"))
      << traces.back();
}

// Whatever is thrown during a save (no memory, or what is not even an
// exception) fails that save and nothing else.
TEST_F(StoreSavesTest, AnythingThrownDuringASaveFailsOnlyThatSave) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> thrower;
  } cases[] = {
      {"std::bad_alloc", [](FakeFileSystem&) { throw std::bad_alloc(); }},
      {"an unknown exception", [](FakeFileSystem&) { throw 42; }},
  };
  for (const auto& c : cases) {
    restart("{}");
    auto so = open();
    disk->with([&](FakeFileSystem& d) { d.beforeRead = c.thrower; });
    so->data->fields["best"] = "7";
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(60)));
    EXPECT_TRUE(traced(std::string("not saved: ") + c.what));
    disk->with([](FakeFileSystem& d) { d.beforeRead = nullptr; });
    EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
    EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
  }
}

// A failed save is traced once for each try, and made by the next save or,
// when there is none, once more when the program ends.
TEST_F(StoreSavesTest, AFailedSaveIsTracedAndMadeLater) {
  for (bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "at the end" : "by the next save");
    restart("{}");
    disk->with([](FakeFileSystem& d) { d.replaceError = "No space left on device"; });
    auto so = open();
    so->data->fields["best"] = "7";
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    disk->waitUntil([](FakeFileSystem& d) { return d.replaceAttempts == 1; });
    disk->with([](FakeFileSystem& d) { d.replaceError.clear(); });
    if (!atTheEnd) {
      so->data->fields["runs"] = "1";
      EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    }
    EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
    EXPECT_EQ(tracedCount(file.string() + " not saved: No space left on device"), 1u);
    EXPECT_EQ(disk->bytesOf(file),
              atTheEnd ? stored({{"best", "7"}}) : stored({{"best", "7"}, {"runs", "1"}}));
    disk->with([](FakeFileSystem& d) { EXPECT_EQ(d.replaceAttempts, 2); });
  }
}

// Saves are made off the frame's thread: with another process holding the
// folder's lock, every frame still runs, and the save waits on the writer.
// Start-up reads without the lock.
TEST_F(StoreSavesTest, AnotherProcessHoldingTheLockNeverHoldsUpAFrame) {
  restart(stored({{"frame", "0"}}));
  disk->with([](FakeFileSystem& d) { d.lockedElsewhere = true; });
  int32_t now = 0;
  plinth::Lib::setClock([&now] { return now; });
  plinth::Lib::createHeadless([] {}, 200, 100, 60, 0xFFFFFF);
  auto so = open();
  ASSERT_EQ(so->data->fields.size(), 1u);
  disk->with([](FakeFileSystem& d) {
    EXPECT_EQ(d.locksTaken, 0);
    d.callers.clear();
  });

  int frames = 0;
  plinth::Lib::current()->addEventListener(plinth::events::Event::ENTER_FRAME, [&](plinth::events::Event&) {
    so->data->fields["frame"] = std::to_string(++frames);
    so->flush();
  });
  for (int i = 0; i < 120; ++i) {
    now += 16;
    plinth::Lib::stage()->enterFrame();
  }
  EXPECT_EQ(frames, 120);
  std::vector<std::string> unsaved;
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::milliseconds(100), &unsaved));
  EXPECT_EQ(unsaved, std::vector<std::string>{file.string()});
  disk->with([](FakeFileSystem& d) {
    for (auto caller : d.callers) EXPECT_NE(caller, std::this_thread::get_id());
    EXPECT_EQ(d.replaces, 0);
    EXPECT_EQ(d.locksTaken, 0);
    d.lockedElsewhere = false;
  });
  EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  // The frames' copies were coalesced into the latest.
  EXPECT_EQ(disk->bytesOf(file), stored({{"frame", "120"}}));
  disk->with([](FakeFileSystem& d) { EXPECT_EQ(d.replaces, 1); });
}

// A save held up by another process's lock is made on its own once the lock
// is freed, with no later save or quit to carry it.
TEST_F(StoreSavesTest, ASaveHeldUpByAnotherProcesssLockIsMadeOnceItIsFreed) {
  restart("{}");
  disk->with([](FakeFileSystem& d) { d.lockedElsewhere = true; });
  auto so = open();
  so->data->fields["best"] = "7";
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
  ASSERT_TRUE(disk->waitUntil([](FakeFileSystem& d) { return d.locksRefused > 0; }));
  disk->with([](FakeFileSystem& d) { d.lockedElsewhere = false; });
  ASSERT_TRUE(disk->waitUntil([](FakeFileSystem& d) { return d.replaces == 1; }));
  EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
}

// A text or a name that is not UTF-8, at the top or inside a record, fails
// that save with a trace; nothing is thrown to the caller, the file stays as
// it was, and the next save of storable values is made.
TEST_F(StoreSavesTest, ATextThatIsNotUtf8FailsThatSave) {
  auto inRecord = [](const std::string& name, const rt::Value& value) {
    auto record = std::make_shared<rt::Record>();
    record->fields[name] = value;
    return rt::Value(record);
  };
  struct Case {
    const char* what;
    std::string name;
    rt::Value value;
    const char* why;
  } cases[] = {
      {"a text", "best", rt::Value("a\xC3\x28z"), "a text is not valid UTF-8"},
      {"a name", "b\xFFst", rt::Value("7"), "a name is not valid UTF-8"},
      {"a text in a record", "r", inRecord("x", rt::Value("\xE2\x82")), "a text is not valid UTF-8"},
      {"a name in a record", "r", inRecord("\xC0\xAF", rt::Value(1)), "a name is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart(stored({{"best", "5"}}));
    auto so = open();
    so->data->fields[c.name] = c.value;
    SharedObject::FlushStatus status = SharedObject::FlushStatus::PENDING;
    EXPECT_NO_THROW(status = so->flush());
    EXPECT_EQ(status, SharedObject::FlushStatus::FAILED);
    EXPECT_TRUE(traced(file.string() + " not saved: " + c.why)) << (traces.empty() ? "" : traces.back());
    EXPECT_EQ(disk->bytesOf(file), stored({{"best", "5"}}));
    so->data->fields.erase(c.name);
    so->data->fields["best"] = "6";
    ASSERT_TRUE(saved(*so));
    EXPECT_EQ(disk->bytesOf(file), stored({{"best", "6"}}));
  }
}

// The writer's word of a failed save reaches the trace at the next turn of
// the loop, with no save or quit to carry it.
TEST_F(StoreSavesTest, AFailedSaveIsTracedAtTheNextTurnOfTheLoop) {
  ASSERT_NO_FATAL_FAILURE(failASave());
  EXPECT_TRUE(traces.empty());
  plinth::Lib::setFrameLimit(1);
  plinth::Lib::createHeadless([] {}, 200, 100, 60, 0xFFFFFF);
  EXPECT_EQ(tracedCount("not saved: No space left on device"), 1u);
}

// When the window's loop ends, the program waits for the saves handed over,
// for a while, and says which it could not make: a save still under way
// then is not made.
TEST_F(StoreSavesTest, TheProgramEndsOnceItsSavesAreMadeOrSaysWhichAreNot) {
  std::vector<std::string> log;
  testing_support::ScopedPlatform window([&log](plinth::platform::Platform& p) {
    p.windows = [&log](const plinth::Lib::WindowRequest& request) {
      return std::make_unique<testing_support::FakeWindow>(request.width, request.height, log);
    };
  });
  enum class Writer { FREE, LOCKED_OUT, UNDER_WAY };
  for (Writer writer : {Writer::FREE, Writer::LOCKED_OUT, Writer::UNDER_WAY}) {
    restart("{}");
    disk->with([&](FakeFileSystem& d) { d.lockedElsewhere = writer == Writer::LOCKED_OUT; });
    plinth::Lib::create(
        [&] {
          auto so = open();
          if (writer == Writer::UNDER_WAY) closeTheGate();
          so->data->fields["best"] = "7";
          so->flush();
          if (writer == Writer::UNDER_WAY) disk->waitUntil([](FakeFileSystem& d) { return d.atGate; });
        },
        200, 100, 60, 0xFFFFFF, 0, "saves");
    EXPECT_EQ(traced("Not saved before quitting: " + file.string()), writer != Writer::FREE);
    EXPECT_EQ(disk->bytesOf(file), writer == Writer::FREE ? stored({{"best", "7"}}) : "{}");
    disk->with([](FakeFileSystem& d) {
      d.lockedElsewhere = false;
      d.gateAt = 0;
    });
  }
}

}  // namespace
