// A process killed while it saves: the store file always holds the old or
// the new content whole, and the next save clears away what the killed saves
// left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "plinth/net/SharedObject.hpp"

namespace {

using plinth::net::SharedObject;
namespace fs = std::filesystem;

// At least kMinKills, then more until kMaxKills or until the loop has run
// for kBudget: a slow disk makes every save, and so every kill, slower.
constexpr int kMinKills = 20;
constexpr int kMaxKills = 60;
constexpr std::chrono::seconds kBudget(3);
constexpr const char* kStore = "Corvel/killed";

// The two contents a saving child alternates between, several pages each.
void fillWith(SharedObject& so, char which) {
  so.data->fields = rt::FieldMap();
  so.data->fields["Brimvex-Highscore"] = std::string(1, which);
  so.data->fields["pad"] = std::string(64 * 1024, which);
}

nlohmann::ordered_json contentOf(char which) {
  nlohmann::ordered_json json;
  json["Brimvex-Highscore"] = std::string(1, which);
  json["pad"] = std::string(64 * 1024, which);
  return json;
}

std::string bytesIn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int partialSavesIn(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("killed.json.tmp-", 0) == 0) ++count;
  return count;
}

// Flushes and waits until the store's writer has saved it.
bool saved(SharedObject& so) {
  return so.flush() == SharedObject::FlushStatus::PENDING &&
         SharedObject::finishSaves(std::chrono::seconds(60));
}

// The child: opens the store, says so on `ready`, then saves the other
// content again and again until it is killed, saying "s" after each save
// (never waiting for the parent to hear it).
[[noreturn]] void saveUntilKilled(int ready) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  SharedObject::forgetOpenObjects();
  auto so = SharedObject::getLocal(kStore);
  char which = so->data->fields.find("Brimvex-Highscore")->second.str()[0];
  if (::write(ready, "r", 1) != 1) ::_exit(2);
  ::fcntl(ready, F_SETFL, O_NONBLOCK);
  ::signal(SIGPIPE, SIG_IGN);  // the parent stops listening once it has heard enough
  for (;;) {
    which = which == 'A' ? 'B' : 'A';
    fillWith(*so, which);
    if (!saved(*so)) ::_exit(3);
    if (::write(ready, "s", 1) != 1 && errno != EAGAIN && errno != EPIPE) ::_exit(2);
  }
}

TEST(SharedObjectKillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
  fs::remove_all(SharedObject::storageRoot());
  auto file = SharedObject::fileFor(kStore, std::nullopt);
  // Kill moments are spread over two saves' time, measured here.
  auto started = std::chrono::steady_clock::now();
  for (char which : {'B', 'A', 'B', 'A'}) {
    auto so = SharedObject::getLocal(kStore);
    fillWith(*so, which);
    ASSERT_TRUE(saved(*so));
  }
  auto oneSave =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 4;
  std::mt19937 random(7);
  std::uniform_int_distribution<int64_t> moment(0, 2 * oneSave.count());

  std::string before = bytesIn(file);
  int changes = 0;
  int kills = 0;
  auto loopStarted = std::chrono::steady_clock::now();
  for (int kill = 0; kill < kMaxKills; ++kill) {
    if (kill >= kMinKills && std::chrono::steady_clock::now() - loopStarted > kBudget) break;
    ++kills;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      saveUntilKilled(ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    bool opened = ::read(ready[0], &byte, 1) == 1;
    // Every other child is killed only once it has saved, so that a loaded
    // machine, where each save is slow, still sees saves completed.
    if (opened && kill % 2 == 1) opened = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (opened) std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(opened && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child ended on its own, status " << status;

    std::string now = bytesIn(file);
    auto json = nlohmann::ordered_json::parse(now, nullptr, false);
    ASSERT_TRUE(json == contentOf('A') || json == contentOf('B'))
        << "after kill " << kill << " the file holds " << now.size() << " bytes: " << now.substr(0, 60);
    changes += now != before;
    before = now;
  }
  // Some saves were completed between kills, not only interrupted ones.
  EXPECT_GT(changes, 0);

  int leftovers = partialSavesIn(file.parent_path());
  SharedObject::forgetOpenObjects();
  auto so = SharedObject::getLocal(kStore);
  fillWith(*so, 'C');
  ASSERT_TRUE(saved(*so));
  EXPECT_EQ(partialSavesIn(file.parent_path()), 0);
  std::printf("%d kills, one save %lld us: %d changed the file, %d partial saves left until the next save\n",
              kills, static_cast<long long>(oneSave.count()), changes, leftovers);
}

}  // namespace
