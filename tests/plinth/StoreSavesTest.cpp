// The store's saves against a file system in memory that fails as real ones
// do: the file changed behind the program's back, I/O errors, a lock another
// process holds, deep and large content.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <new>
#include <thread>

#include "plinth/Lib.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/Event.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/StoreText.hpp"
#include "plinth/net/StoreWriter.hpp"
#include "rt/Trace.hpp"
#include "support/FakeFileSystem.hpp"
#include "support/FakePlatform.hpp"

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
    disk->with([](FakeFileSystem& d) { d.lockedElsewhere = false; });
    SharedObject::forgetOpenObjects();
    rt::setTraceHandler(previousTrace);
  }
  // As a new process finds it: no object open, only this file on the disk.
  void restart(const std::string& bytes) {
    SharedObject::forgetOpenObjects();
    disk->with([&](FakeFileSystem& d) {
      d.files.clear();
      d.files[file] = FakeFileSystem::File{bytes};
    });
    traces.clear();
  }
  static std::shared_ptr<SharedObject> open() { return SharedObject::getLocal("Corvel/localData"); }
  static bool saved(SharedObject& so) {
    return so.flush() == SharedObject::FlushStatus::PENDING &&
           SharedObject::finishSaves(std::chrono::seconds(10));
  }
  // A store file holding these texts, as a save writes it.
  static std::string stored(const Texts& fields) {
    plinth::net::storetext::Fields texts;
    for (const auto& [name, value] : fields) texts.emplace_back(name, plinth::net::storetext::quoted(value));
    return plinth::net::storetext::fileText(texts);
  }
  // A save that fails on the disk, once the writer has tried it: its word
  // waits to be taken, untraced.
  void failASaveAndWaitForTheWriter() {
    restart("{}");
    disk->with([](FakeFileSystem& d) { d.replaceError = "No space left on device"; });
    auto so = open();
    so->data->fields["best"] = "7";
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    for (int i = 0; i < 10000 && so->lastError().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(so->lastError().empty());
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
    ASSERT_TRUE(saved(*so)) << c.what << ": " << so->lastError();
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
    EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(10))) << error;
    EXPECT_EQ(disk->bytesOf(file), original) << error;
    EXPECT_TRUE(disk->besides(file).empty()) << error;
    EXPECT_TRUE(traced("not saved")) << error;
    EXPECT_NE(so->lastError().find(error), std::string::npos) << so->lastError();

    disk->with([](FakeFileSystem& d) { d.readError.clear(); });
    so->data->fields["runs"] = "2";
    ASSERT_TRUE(saved(*so)) << error;
    EXPECT_EQ(disk->bytesOf(file), stored({{"runs", "2"}, {"best", "5000"}})) << error;
    EXPECT_TRUE(so->lastError().empty());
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
    EXPECT_EQ(disk->besides(file).size(), c.read ? 0u : 1u) << c.what;
    so->data->fields["x"] = "1";
    ASSERT_TRUE(saved(*so)) << c.what << ": " << so->lastError();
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
  ASSERT_TRUE(saved(*so)) << so->lastError();
  so->data->fields["deep"] = nested(64);
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::FAILED);
  EXPECT_NE(so->lastError().find("nested too deeply"), std::string::npos) << so->lastError();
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
  EXPECT_EQ(disk->bytesOf(file), stored(fields));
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
  EXPECT_TRUE(so->lastError().empty()) << so->lastError();
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("saved; whether it survives a power cut is unknown: Input/output error"),
            std::string::npos)
      << traces[0];
}

// Unreadable content found at start while another process is saving the
// store is left to that process: the next save moves it aside.
TEST_F(StoreSavesTest, UnreadableContentIsMovedAsideAtStartOnlyWhenNoOneIsSaving) {
  restart("{\"best\": \"50");
  disk->with([](FakeFileSystem& d) { d.lockedElsewhere = true; });
  auto so = open();
  EXPECT_TRUE(so->data->fields.empty());
  EXPECT_TRUE(disk->besides(file).empty());
  EXPECT_TRUE(traced("kept aside at the next save")) << traces.back();
  disk->with([](FakeFileSystem& d) { d.lockedElsewhere = false; });
  so->data->fields["best"] = "7";
  ASSERT_TRUE(saved(*so));
  EXPECT_EQ(disk->besides(file).size(), 1u);
  EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
}

// What the system throws during a save (no memory, say) fails that save
// and nothing else.
TEST_F(StoreSavesTest, AnExceptionDuringASaveFailsOnlyThatSave) {
  restart("{}");
  auto so = open();
  disk->with([](FakeFileSystem& d) { d.beforeRead = [](FakeFileSystem&) { throw std::bad_alloc(); }; });
  so->data->fields["best"] = "7";
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(10)));
  EXPECT_NE(so->lastError().find("bad_alloc"), std::string::npos) << so->lastError();
  disk->with([](FakeFileSystem& d) { d.beforeRead = nullptr; });
  EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(10)));
  EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
}

// A failed save is said, and made by the next save or when the program ends.
TEST_F(StoreSavesTest, AFailedSaveIsTracedAndMadeLater) {
  for (bool atTheEnd : {false, true}) {
    restart("{}");
    disk->with([](FakeFileSystem& d) { d.replaceError = "No space left on device"; });
    auto so = open();
    so->data->fields["best"] = "7";
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    EXPECT_FALSE(SharedObject::finishSaves(std::chrono::seconds(10)));
    EXPECT_TRUE(traced(file.string() + " not saved: No space left on device")) << traces.back();
    disk->with([](FakeFileSystem& d) { d.replaceError.clear(); });
    if (!atTheEnd) {
      so->data->fields["runs"] = "1";
      EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
    }
    EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(10)));
    EXPECT_EQ(disk->bytesOf(file),
              atTheEnd ? stored({{"best", "7"}}) : stored({{"best", "7"}, {"runs", "1"}}));
  }
}

// The loop's turn takes the writer's word only when the writer's lock is
// free: it never waits for it.
TEST_F(StoreSavesTest, TakingTheWritersWordNeverWaitsForItsLock) {
  ASSERT_NO_FATAL_FAILURE(failASaveAndWaitForTheWriter());
  std::unique_lock held(plinth::net::store::Writer::get().mutex);
  auto delivering = std::async(std::launch::async, [] { SharedObject::deliverReports(); });
  bool returned = delivering.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  held.unlock();
  delivering.get();
  EXPECT_TRUE(returned) << "the turn waited for the writer's lock";
  EXPECT_TRUE(traces.empty());
  SharedObject::deliverReports();
  EXPECT_TRUE(traced("not saved: No space left on device"));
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
  EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(10)));
  // The frames' copies were coalesced into the latest.
  EXPECT_EQ(disk->bytesOf(file), stored({{"frame", "120"}}));
  disk->with([](FakeFileSystem& d) { EXPECT_EQ(d.replaces, 1); });
}

// The writer's word of a failed save reaches the trace at the next turn of
// the loop, with no save or quit to carry it.
TEST_F(StoreSavesTest, AFailedSaveIsTracedAtTheNextTurnOfTheLoop) {
  ASSERT_NO_FATAL_FAILURE(failASaveAndWaitForTheWriter());
  EXPECT_TRUE(traces.empty());
  // A turn that finds the writer holding its lock leaves the word to the next.
  plinth::Lib::setFrameLimit(5);
  plinth::Lib::createHeadless([] {}, 200, 100, 60, 0xFFFFFF);
  EXPECT_TRUE(traced("not saved: No space left on device"));
}

// When the window's loop ends, the program waits for the saves handed over,
// for a while, and says which it could not make.
TEST_F(StoreSavesTest, TheProgramEndsOnceItsSavesAreMadeOrSaysWhichAreNot) {
  std::vector<std::string> log;
  testing_support::ScopedPlatform window([&log](plinth::platform::Platform& p) {
    p.windows = [&log](const plinth::Lib::WindowRequest& request) {
      return std::make_unique<testing_support::FakeWindow>(request.width, request.height, log);
    };
  });
  for (bool lockedElsewhere : {false, true}) {
    restart("{}");
    disk->with([&](FakeFileSystem& d) { d.lockedElsewhere = lockedElsewhere; });
    plinth::Lib::create(
        [] {
          auto so = open();
          so->data->fields["best"] = "7";
          so->flush();
        },
        200, 100, 60, 0xFFFFFF, 0, "saves");
    if (lockedElsewhere) {
      EXPECT_TRUE(traced("Not saved before quitting: " + file.string()));
      EXPECT_EQ(disk->bytesOf(file), "{}");
    } else {
      EXPECT_EQ(disk->bytesOf(file), stored({{"best", "7"}}));
    }
  }
}

}  // namespace
