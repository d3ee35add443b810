/*
 * Tests SharedObject, a named store of fields saved as tab-indented JSON files below a storage
 * root inside XDG_DATA_HOME. Before each test the fixture forgets every open object and empties
 * that root, and it routes trace messages into traces so that tests can check what was reported.
 * Saving is asynchronous: flush returns PENDING, and finishSaves waits for the writer, which the
 * fixture's save() turns into FLUSHED or FAILED. The tests cover round trips, confining names to
 * the root, unreadable and non-regular files, the size limit, links, file modes, clearing up
 * partial saves, per-field merges between two objects on one file, the folder lock, and saving on
 * the caller's thread when no thread can be started.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plinth/display/Sprite.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/StoreText.hpp"
#include "rt/Trace.hpp"
#include "support/NoFilePrivileges.hpp"
#include "support/TextDifference.hpp"

using plinth::net::SharedObject;
namespace fs = std::filesystem;

namespace {

class SharedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshStorage();
    // The previous handler is kept so that TearDown can restore it; otherwise later traces would
    // go on pushing into this destroyed fixture's vector.
    previousTrace = rt::setTraceHandler(
        [this](const std::string&, int, const std::string& message) { traces.push_back(message); });
  }
  void TearDown() override { rt::setTraceHandler(previousTrace); }

  // No object open, an empty storage folder.
  void freshStorage() {
    // Forgotten first, so a later getLocal reads the disk again instead of returning a cached
    // object whose file has been removed.
    SharedObject::forgetOpenObjects();
    root = SharedObject::storageRoot();
    // Checked before remove_all, so the removal never runs on an empty path.
    ASSERT_FALSE(root.empty());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  static bool inside(const fs::path& file, const fs::path& folder) {
    auto f = file.lexically_normal().string();
    auto d = folder.lexically_normal().string();
    // A prefix test on normalized strings; the path must be strictly longer, so the folder itself
    // does not count as inside.
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
  }
  static void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // trunc replaces whatever the file held before.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in a folder that start with a prefix, sorted.
  static std::vector<std::string> namesStarting(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      // rfind from position 0 is a starts-with test.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
  }
  static fs::perms permsOf(const fs::path& file) { return fs::status(file).permissions(); }
  // Flushes and waits for the writer: FLUSHED once the file is written.
  static SharedObject::FlushStatus save(SharedObject& so) {
    // A status other than PENDING (FAILED, for instance) is returned as it is, without waiting.
    auto status = so.flush();
    if (status != SharedObject::FlushStatus::PENDING) return status;
    return SharedObject::finishSaves(std::chrono::seconds(60)) ? SharedObject::FlushStatus::FLUSHED
                                                               : SharedObject::FlushStatus::FAILED;
  }

  fs::path root;
  std::vector<std::string> traces;
  rt::TraceHandler previousTrace;
};

TEST_F(SharedObjectTest, StorageLivesUnderTheTestDataFolder) {
  const char* home = std::getenv("XDG_DATA_HOME");
  // The test environment must set XDG_DATA_HOME; the root is checked to lie inside it.
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(inside(root, home));
}

TEST_F(SharedObjectTest, SameInstancePerName) {
  // getLocal caches by name: the same name gives the same object until forgetOpenObjects.
  auto a = SharedObject::getLocal("Corvel/scores");
  EXPECT_EQ(SharedObject::getLocal("Corvel/scores"), a);
  EXPECT_NE(SharedObject::getLocal("Corvel/other"), a);
  EXPECT_EQ(a->name(), "Corvel/scores");
  EXPECT_TRUE(a->data->fields.empty());
}

TEST_F(SharedObjectTest, RoundTripKeepsTypesAndOrder) {
  // The second argument is a local path; the name holds slashes of its own.
  auto so = SharedObject::getLocal("Corvel/t/f", "/");
  auto nested = std::make_shared<rt::Record>();
  nested->fields["n"] = 7;
  so->data->fields["text"] = "é \"quoted\"";
  so->data->fields["int"] = -12;
  so->data->fields["real"] = 2.5;
  // 3.0 has to come back as a real, not turned into the integer 3.
  so->data->fields["whole"] = 3.0;
  so->data->fields["flag"] = false;
  so->data->fields["none"] = rt::Value();
  so->data->fields["nested"] = nested;
  // Plain ASCII but for quotes, or a backslash, in names and texts.
  so->data->fields["a \"name\""] = "a \"quoted\" text";
  so->data->fields["back\\name"] = "back\\slash";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  // Written escaped, as JSON has them.
  const std::string text = bytesOf(so->file());
  EXPECT_NE(text.find(R"("a \"name\"": "a \"quoted\" text",)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("back\\name": "back\\slash")"), std::string::npos) << text;

  // With the cache forgotten, the next getLocal builds a new object from the file.
  SharedObject::forgetOpenObjects();
  auto back = SharedObject::getLocal("Corvel/t/f", "/");
  ASSERT_NE(back, so);
  const auto& f = back->data->fields;
  std::vector<std::string> names;
  for (const auto& [name, value] : f) names.push_back(name);
  // Fields come back in the order in which they were first set, not sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"text", "int", "real", "whole", "flag", "none", "nested",
                                             "a \"name\"", "back\\name"}));
  EXPECT_EQ(f.find("a \"name\"")->second, rt::Value("a \"quoted\" text"));
  EXPECT_EQ(f.find("back\\name")->second, rt::Value("back\\slash"));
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
  // The path argument is confined in the same way.
  EXPECT_TRUE(inside(SharedObject::fileFor("x", "../../.."), root));
  // Different names stay different files.
  EXPECT_NE(SharedObject::fileFor("..", std::nullopt), SharedObject::fileFor("%2E%2E", std::nullopt));
  EXPECT_NE(SharedObject::fileFor("Corvel/", std::nullopt), SharedObject::fileFor("Corvel", std::nullopt));
  EXPECT_EQ(SharedObject::fileFor("Corvel/localData", std::nullopt), root / "Corvel" / "localData.json");
}

TEST_F(SharedObjectTest, AnEscapingNameIsStoredInside) {
  // The name would leave the storage folder; the saved file still lands inside root.
  auto so = SharedObject::getLocal("../../outside");
  so->data->fields["k"] = "v";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  EXPECT_TRUE(inside(so->file(), root));
  EXPECT_TRUE(fs::exists(so->file()));
}

TEST_F(SharedObjectTest, ClearEmptiesAndTheNextFlushRewrites) {
  auto so = SharedObject::getLocal("Corvel/c");
  so->data->fields["a"] = 1;
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  // clear empties the fields in memory; only the next save writes the empty object to disk.
  so->clear();
  EXPECT_TRUE(so->data->fields.empty());
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  SharedObject::forgetOpenObjects();
  EXPECT_TRUE(SharedObject::getLocal("Corvel/c")->data->fields.empty());
}

TEST_F(SharedObjectTest, FailedFlushIsReportedAndKeepsTheOldFile) {
  auto so = SharedObject::getLocal("Corvel/keep");
  so->data->fields["score"] = "12";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);

  // A Sprite cannot be saved as JSON, so the whole save fails and the trace names the store.
  so->data->fields["bad"] = std::make_shared<plinth::display::Sprite>();
  EXPECT_EQ(save(*so), SharedObject::FlushStatus::FAILED);
  EXPECT_NE(traces.back().find("Corvel/keep"), std::string::npos) << traces.back();
  // NaN has no JSON form, so this save fails as well.
  so->data->fields["bad"] = std::nan("");
  EXPECT_EQ(save(*so), SharedObject::FlushStatus::FAILED);

  SharedObject::forgetOpenObjects();
  // Only the field from the last good save is read back; neither failed save touched the file.
  const auto& f = SharedObject::getLocal("Corvel/keep")->data->fields;
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f.find("score")->second, rt::Value("12"));
}

TEST_F(SharedObjectTest, UnwritableFolderFailsTheFlush) {
  fs::create_directories(root);
  // A regular file stands where the store's folder has to be created, so the writer cannot make
  // the folder.
  std::ofstream(root / "blocked") << "a file where a folder should be";
  auto so = SharedObject::getLocal("blocked/x");
  so->data->fields["k"] = 1;
  EXPECT_EQ(save(*so), SharedObject::FlushStatus::FAILED);
  EXPECT_NE(traces.back().find(" not saved: "), std::string::npos) << traces.back();
}

// A store that cannot be read is left where it is at start, and the object
// starts empty; the next save moves it aside, whole, and makes a new file.
TEST_F(SharedObjectTest, AnUnreadableFileIsKeptAsideBeforeAnythingIsWritten) {
  const std::string valid = "{\n\t\"Brimvex-Highscore\": \"12345\",\n\t\"Brimvex-continues\": \"7\"\n}\n";
  std::string noise;
  // Fixed bytes, the same on every run, that do not parse as JSON.
  for (int i = 0; i < 300; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  // The padding alone is kMaxFileBytes long, so the file is over the limit.
  std::string oversized = "{\"pad\": \"" + std::string(SharedObject::kMaxFileBytes, 'a') + "\"}";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"random bytes", noise},
      {"truncated", valid.substr(0, valid.size() - 12)},
      {"bad UTF-8 in one text", "{\"Brimvex-Highscore\": \"12345\", \"name\": \"a\xC3\x28z\"}"},
      {"not an object", "[\"12345\"]"},
      {"empty", ""},
      {"too large", oversized},
      {"nested too deep", std::string(65, '[') + std::string(65, ']')},
  };
  // A kept-aside file is the store's name plus ".unreadable-", then eight digits, a dash and six
  // digits.
  const std::regex keptName(R"(scores\.json\.unreadable-\d{8}-\d{6})");
  for (const auto& c : cases) {
    freshStorage();
    auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
    put(file, c.bytes);
    auto so = SharedObject::getLocal("Corvel/scores");
    EXPECT_TRUE(so->data->fields.empty()) << c.what;
    // Loading leaves the bad file byte for byte as it was and reports it once, naming the file.
    EXPECT_EQ(bytesOf(file), c.bytes) << c.what;
    ASSERT_EQ(traces.size(), 1u) << c.what;
    EXPECT_NE(traces[0].find(file.string() + " "), std::string::npos) << traces[0];

    so->data->fields["Brimvex-Highscore"] = "0";
    ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED) << c.what;
    auto kept = namesStarting(file.parent_path(), "scores.json.");
    // Exactly one sibling: the kept-aside copy, with no partial save left behind.
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_TRUE(std::regex_match(kept[0], keptName)) << c.what << ": " << kept[0];
    auto aside = file.parent_path() / kept[0];
    ASSERT_EQ(traces.size(), 2u) << c.what;
    EXPECT_NE(traces[1].find(aside.string()), std::string::npos) << traces[1];
    // firstDifference returns "" when the two are equal; the copy must hold all of the original
    // bytes.
    EXPECT_EQ(testing_support::firstDifference(bytesOf(aside), c.bytes), "") << c.what;
    // A new file is written with a tab indent and a closing newline.
    EXPECT_EQ(bytesOf(file), "{\n\t\"Brimvex-Highscore\": \"0\"\n}\n") << c.what;
    EXPECT_EQ(permsOf(file) & fs::perms(0400), fs::perms(0400)) << c.what << ": the new file is readable";
    traces.clear();
  }
}

// The limit holds for the file as it is saved, tab-indented: a file read
// can always be written back.
TEST_F(SharedObjectTest, AFileUpToTheSizeLimitOnceSavedIsRead) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  // The exact bytes of a saved file whose pad is empty; pad fills the rest so that the saved file
  // is exactly kMaxFileBytes long.
  const std::string frame = "{\n\t\"pad\": \"\"\n}\n";
  const std::string pad(SharedObject::kMaxFileBytes - frame.size(), 'a');
  // Both the saved tab-indented form and a compact form of the same content are read, because the
  // limit is measured on the saved form.
  for (const std::string& bytes : {"{\n\t\"pad\": \"" + pad + "\"\n}\n", "{\"pad\": \"" + pad + "\"}"}) {
    freshStorage();
    traces.clear();
    put(file, bytes);
    auto so = SharedObject::getLocal("Corvel/scores");
    ASSERT_EQ(so->data->fields.count("pad"), 1u);
    EXPECT_EQ(testing_support::firstDifference(so->data->fields.find("pad")->second.str(), pad), "");
    EXPECT_TRUE(traces.empty());
    ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(fs::file_size(file), SharedObject::kMaxFileBytes);
    // A save that would go past the limit fails: the file could not be read back.
    so->data->fields["more"] = "x";
    // One field more would make the saved file too large, so the save fails and the file keeps its
    // size.
    EXPECT_EQ(save(*so), SharedObject::FlushStatus::FAILED);
    EXPECT_EQ(fs::file_size(file), SharedObject::kMaxFileBytes);
  }
  // One byte more once saved: unreadable, although the file itself is smaller.
  freshStorage();
  // The compact file is smaller than the limit, but with one more 'a' its saved form would be one
  // byte too large, so it is treated as unreadable.
  put(file, "{\"pad\": \"" + pad + "a\"}");
  EXPECT_TRUE(SharedObject::getLocal("Corvel/scores")->data->fields.empty());
  EXPECT_NE(traces.back().find("larger than 4194304 bytes once saved"), std::string::npos) << traces.back();
}

TEST_F(SharedObjectTest, EachKeptAsideFileHasItsOwnName) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  // Each pass forgets the cache and puts new unreadable bytes, so each save moves a new file
  // aside; all three copies must survive under separate names.
  for (const char* bytes : {"first", "second", "third"}) {
    SharedObject::forgetOpenObjects();
    put(file, bytes);
    ASSERT_EQ(save(*SharedObject::getLocal("Corvel/scores")), SharedObject::FlushStatus::FLUSHED);
  }
  std::vector<std::string> contents;
  for (const auto& name : namesStarting(file.parent_path(), "scores.json.unreadable-"))
    contents.push_back(bytesOf(file.parent_path() / name));
  // Sorted by content, since the names alone do not give the order in which the files were made.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

// A file this user may not read is not its content's fault: it stays as it is.
TEST_F(SharedObjectTest, AFileThatCannotBeOpenedIsLeftAsItIs) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  put(file, "{\"Brimvex-Highscore\": \"12345\"}");
  // Mode 0 combined with dropped privileges keeps even root from reading the file.
  fs::permissions(file, fs::perms(0));
  std::shared_ptr<SharedObject> so;
  {
    testing_support::NoFilePrivileges asAUser;
    if (!asAUser.active()) GTEST_SKIP() << "the file privileges cannot be dropped";
    // Only the opening runs without file privileges; they come back when asUser leaves scope.
    so = SharedObject::getLocal("Corvel/scores");
  }
  EXPECT_TRUE(so->data->fields.empty());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("left as it is"), std::string::npos) << traces[0];
  // Nothing is moved aside: the file is not unreadable by its content.
  EXPECT_EQ(namesStarting(file.parent_path(), "scores.json"), std::vector<std::string>{"scores.json"});
}

// The folder's lock is really taken: while another holder has it, nothing is
// written, and the save is made once it is let go.
TEST_F(SharedObjectTest, ASaveWaitsForTheFoldersLockOffTheCallersThread) {
  auto so = SharedObject::getLocal("Corvel/scores");
  so->data->fields["best"] = "1";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  // An exclusive flock on the store's folder blocks the writer until the descriptor is closed.
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  so->data->fields["best"] = "2";
  // flush still returns PENDING at once, so the caller's thread does not wait for the lock.
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::PENDING);
  std::vector<std::string> unsaved;
  // The 300 ms wait runs out, and finishSaves lists the file it could not save.
  EXPECT_FALSE(SharedObject::finishSaves(std::chrono::milliseconds(300), &unsaved));
  EXPECT_EQ(unsaved, std::vector<std::string>{file.string()});
  EXPECT_EQ(bytesOf(file), "{\n\t\"best\": \"1\"\n}\n");
  ::close(folder);
  // Closing the descriptor released the lock, so the pending save now goes through.
  EXPECT_TRUE(SharedObject::finishSaves(std::chrono::seconds(60)));
  EXPECT_EQ(bytesOf(file), "{\n\t\"best\": \"2\"\n}\n");
}

// A FIFO, a device or a folder where the file should be: nothing is read
// from it, nothing is written over it, and opening does not wait for a writer.
TEST_F(SharedObjectTest, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  auto elsewhere = root / "elsewhere";
  // A device of our own where the test runs as root: a faulty save must not
  // be able to move the system's /dev/zero.
  auto device = [&]() -> fs::path {
    // As a non-root user the system device cannot be moved, so it is used as it is.
    if (::geteuid() != 0) return "/dev/zero";
    fs::create_directories(elsewhere);
    auto node = elsewhere / "zero";
    // A failed mknod returns an empty path, which makes that case skip.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) return {};
    return node;
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::file_type type;  // what the store's path must still be afterwards
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"link to a FIFO",
       [&] {
         fs::create_directories(elsewhere);
         ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
         fs::create_symlink(elsewhere / "pipe", file);
       },
       fs::file_type::symlink},
      {"directory", [&] { fs::create_directories(file / "inside"); }, fs::file_type::directory},
      {"link to a device",
       [&] {
         auto node = device();
         if (node.empty()) GTEST_SKIP() << "cannot make a device node";
         fs::create_symlink(node, file);
       },
       fs::file_type::symlink},
  };
  for (const auto& c : cases) {
    freshStorage();
    fs::create_directories(file.parent_path());
    c.make();
    // GTEST_SKIP inside make only leaves the lambda; this check ends the test.
    if (::testing::Test::IsSkipped()) return;
    // Opened on another thread, so a blocking open on a FIFO shows up as a timeout and not as a
    // hung test.
    auto opening = std::async(std::launch::async, [] { return SharedObject::getLocal("Corvel/scores"); });
    if (opening.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      // Let a reader stuck in open() go, so that the test can end.
      int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      ADD_FAILURE() << c.what << ": opening the store waited";
    }
    auto so = opening.get();
    EXPECT_TRUE(so->data->fields.empty()) << c.what;
    ASSERT_EQ(traces.size(), 1u) << c.what;
    EXPECT_NE(traces[0].find(file.string() + " "), std::string::npos) << traces[0];
    so->data->fields["k"] = "v";
    // Saving refuses as well: the path keeps its type and no sibling file is made.
    EXPECT_EQ(save(*so), SharedObject::FlushStatus::FAILED) << c.what;
    EXPECT_EQ(fs::symlink_status(file).type(), c.type) << c.what;
    EXPECT_EQ(namesStarting(file.parent_path(), "scores.json"), std::vector<std::string>{"scores.json"})
        << c.what;
    traces.clear();
  }
}

TEST_F(SharedObjectTest, ALinkedStoreIsSavedThroughToItsTarget) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  auto target = root / "synced" / "real.json";
  put(target, "{\"a\": \"1\"}");
  fs::permissions(target, fs::perms(0640));
  fs::create_directories(file.parent_path());
  const fs::path link = "../synced/real.json";
  // A relative link, resolved from the store's folder to the target in root/synced.
  fs::create_symlink(link, file);

  auto so = SharedObject::getLocal("Corvel/scores");
  ASSERT_EQ(so->data->fields.count("a"), 1u);
  EXPECT_EQ(so->data->fields.find("a")->second, rt::Value("1"));
  so->data->fields["b"] = "2";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);

  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), link);
  // The save went through the link into the target and kept its fields in order.
  EXPECT_EQ(bytesOf(target), "{\n\t\"a\": \"1\",\n\t\"b\": \"2\"\n}\n");
  EXPECT_EQ(permsOf(target), fs::perms(0640));
  // No partial or kept-aside file is left in either folder.
  EXPECT_EQ(namesStarting(target.parent_path(), ""), std::vector<std::string>{"real.json"});
  EXPECT_EQ(namesStarting(file.parent_path(), ""), std::vector<std::string>{"scores.json"});

  // A link whose target is missing gets its target made.
  freshStorage();
  fs::create_directories(file.parent_path());
  fs::create_directories(target.parent_path());
  // The link points at a file that does not exist yet; the save creates it.
  fs::create_symlink(link, file);
  so = SharedObject::getLocal("Corvel/scores");
  so->data->fields["c"] = "3";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(bytesOf(target), "{\n\t\"c\": \"3\"\n}\n");
}

// A new file gets the mode open(..., 0666) gives under the umask; an existing
// one keeps its own.
TEST_F(SharedObjectTest, SavesKeepTheFilesModeAndNewFilesGetTheUsualOne) {
  // 0666 under umask 022 gives 0644, and under 027 gives 0640.
  mode_t previous = ::umask(022);
  auto flushNew = [](const std::string& name) {
    auto so = SharedObject::getLocal(name);
    so->data->fields["k"] = "v";
    return save(*so);
  };
  ASSERT_EQ(flushNew("Corvel/a"), SharedObject::FlushStatus::FLUSHED);
  EXPECT_EQ(permsOf(SharedObject::fileFor("Corvel/a", std::nullopt)), fs::perms(0644));
  ::umask(027);
  ASSERT_EQ(flushNew("Corvel/b"), SharedObject::FlushStatus::FLUSHED);
  EXPECT_EQ(permsOf(SharedObject::fileFor("Corvel/b", std::nullopt)), fs::perms(0640));
  ::umask(previous);

  // Each existing mode is set before a save and must be the same after it.
  for (auto mode : {fs::perms(0600), fs::perms(0604), fs::perms(0664)}) {
    SharedObject::forgetOpenObjects();
    auto file = SharedObject::fileFor("Corvel/a", std::nullopt);
    fs::permissions(file, mode);
    auto so = SharedObject::getLocal("Corvel/a");
    so->data->fields["k"] = "w";
    ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
    EXPECT_EQ(permsOf(file), mode);
  }
}

TEST_F(SharedObjectTest, ASuccessfulSaveRemovesItsStalePartialSaves) {
  auto file = SharedObject::fileFor("Corvel/scores", std::nullopt);
  auto folder = file.parent_path();
  // Stale partial saves are the store's name plus ".tmp-" and exactly six letters or digits.
  const std::vector<std::string> stale = {"scores.json.tmp-AbC123", "scores.json.tmp-zzzzzz"};
  // Each of these differs: another store, three or seven characters, a dot, another suffix, an
  // extra leading letter.
  const std::vector<std::string> others = {
      "other.json.tmp-AbC123",  "scores.json.tmp-abc", "scores.json.tmp-abcdefg",
      "scores.json.tmp-ab.123", "scores.json.backup",  "scores.json.unreadable-20240101-000000",
      "xscores.json.tmp-AbC123"};
  for (const auto& name : stale) put(folder / name, "{\"partial");
  for (const auto& name : others) put(folder / name, "keep");
  // A folder with a stale-looking name is not removed either.
  fs::create_directories(folder / "scores.json.tmp-DIR123");

  auto so = SharedObject::getLocal("Corvel/scores");
  so->data->fields["k"] = "v";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const auto& name : others) EXPECT_EQ(bytesOf(folder / name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(folder / "scores.json.tmp-DIR123"));
}

// Two processes on one store, as two objects on one file: a save writes the
// fields its object changed, as their merges decide, and the others as the
// file holds them.
TEST_F(SharedObjectTest, SavesOfTwoObjectsOnOneFileWriteWhatEachChanged) {
  put(SharedObject::fileFor("Corvel/scores", std::nullopt),
      "{\"best\": \"100\", \"runs\": \"5\", \"old\": \"x\", \"note\": \"a\"}");
  // Forgetting between the two calls gives two objects on one file, standing for two processes.
  auto a = SharedObject::getLocal("Corvel/scores");
  SharedObject::forgetOpenObjects();
  auto b = SharedObject::getLocal("Corvel/scores");
  ASSERT_NE(a, b);
  for (const auto& so : {a, b}) {
    so->setFieldMerge("best", SharedObject::Merge::HIGHER);
    so->setFieldMerge("runs", SharedObject::Merge::ADDED);
  }
  auto onDisk = [] { return bytesOf(SharedObject::fileFor("Corvel/scores", std::nullopt)); };
  // Builds the exact saved text: tab-indented fields, commas between them, the last comma turned
  // into a newline.
  auto file = [](const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text = "{";
    for (const auto& [name, value] : fields) text += "\n\t\"" + name + "\": \"" + value + "\",";
    text.back() = '\n';
    return text + "}\n";
  };

  a->data->fields["best"] = "900";
  a->data->fields["runs"] = "6";
  // The file becomes best 900 and runs 6.
  ASSERT_EQ(save(*a), SharedObject::FlushStatus::FLUSHED);
  // b raised the best less than a did, added two runs, dropped a field and
  // added one; what it left alone follows the file.
  b->data->fields["best"] = "300";
  b->data->fields["runs"] = "7";
  b->data->fields.erase("old");
  b->data->fields["new"] = "1";
  ASSERT_EQ(save(*b), SharedObject::FlushStatus::FLUSHED);
  // HIGHER keeps 900 over b's 300; ADDED puts b's change onto the file, 6 + (7 − 5) = 8; "old" is
  // gone, "note" keeps the file's "a".
  EXPECT_EQ(onDisk(), file({{"best", "900"}, {"runs", "8"}, {"note", "a"}, {"new", "1"}}));

  // a resets the best and its runs: lowered values hold. The field b added
  // stays; the one it dropped stays dropped, though a still holds it.
  a->data->fields["best"] = "0";
  a->data->fields["runs"] = "0";
  a->data->fields["note"] = "b";
  ASSERT_EQ(save(*a), SharedObject::FlushStatus::FLUSHED);
  EXPECT_EQ(onDisk(), file({{"best", "0"}, {"runs", "0"}, {"note", "b"}, {"new", "1"}}));

  // b, stale, brings back neither the old best nor the old runs.
  b->data->fields["runs"] = "8";
  // b's runs went from 7 to 8, so the file's 0 gains one; b's best, left at 300, is not written
  // and the file's 0 stays.
  ASSERT_EQ(save(*b), SharedObject::FlushStatus::FLUSHED);
  EXPECT_EQ(onDisk(), file({{"best", "0"}, {"runs", "1"}, {"note", "b"}, {"new", "1"}}));
}

// The storage folder is found once; the writer makes what is missing of it,
// each level for the user alone.
TEST_F(SharedObjectTest, TheWriterMakesTheStorageFolderForTheUserAlone) {
  const char* home = std::getenv("XDG_DATA_HOME");
  // The whole data home is removed; opening the store makes no folders, only the save does.
  fs::remove_all(home);
  auto so = SharedObject::getLocal("Corvel/scores");
  EXPECT_FALSE(fs::exists(home));
  so->data->fields["k"] = "v";
  ASSERT_EQ(save(*so), SharedObject::FlushStatus::FLUSHED);
  // Every level from the store's folder up to the data home itself must be 0700.
  for (fs::path level = so->file().parent_path(); level != fs::path(home).parent_path();
       level = level.parent_path())
    EXPECT_EQ(permsOf(level), fs::perms(0700)) << level;
}

// Where no thread can be started (a process limit), every save is made on
// the caller's thread.
TEST_F(SharedObjectTest, WithoutAThreadTheCallerSaves) {
#if defined(__SANITIZE_THREAD__)
  // Under ThreadSanitizer the child could not start threads after the fork, so the test is
  // skipped.
  GTEST_SKIP() << "threads cannot be started after a fork under ThreadSanitizer";
#endif
  // Run in a child, so that the process limit and the changed ids do not reach the test process.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The limit binds only users other than root, without the capabilities
    // that lift it; the files stay this process's to write.
    __user_cap_data_struct capabilities[2];
    // Only the real id changes; the effective and saved ids stay root, so the files can still be
    // written, and the capabilities that lift the limit are dropped.
    if (::geteuid() == 0 &&
        (::setresuid(65534, 0, 0) != 0 ||
         !testing_support::NoFilePrivileges::lower({CAP_SYS_RESOURCE, CAP_SYS_ADMIN}, capabilities)))
      ::_exit(10);
    rlimit none{0, 0};
    // With the limit at zero, this user can start no new thread.
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(10);
    pthread_t thread;
    // A thread that still starts shows the limit does not bind here; exit 10 makes the parent
    // skip.
    if (::pthread_create(
            &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
      ::_exit(10);
    auto so = SharedObject::getLocal("Corvel/scores");
    so->data->fields["best"] = "7";
    // Every save, not only the first.
    for (std::string best : {"7", "8"}) {
      so->data->fields["best"] = best;
      // The file is read right after flush, before any wait, so it proves the caller's thread
      // wrote it; finishSaves then has nothing left and succeeds with no time to wait.
      if (so->flush() != SharedObject::FlushStatus::PENDING ||
          bytesOf(so->file()) != "{\n\t\"best\": \"" + best + "\"\n}\n" ||
          !SharedObject::finishSaves(std::chrono::seconds(0)))
        ::_exit(1);
    }
    ::_exit(0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  // Exit 10 means the setup could not be made, not that a save failed.
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "thread starts cannot be forbidden here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
