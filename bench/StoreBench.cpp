// The store read at start and saved whole, at 10, 10,000 and 100,000
// entries, beside a baseline measured in the same run: the same file read
// and parsed, and written and synced, with the JSON library and plain file
// calls alone. What the store adds on top is the ratio of the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "plinth/net/SharedObject.hpp"

namespace {

using plinth::net::SharedObject;
namespace fs = std::filesystem;

constexpr const char* kName = "Corvel/bench";

// A data folder of the benchmark's own, so that no real store is touched.
void useOwnDataFolder() {
  static const bool done = [] {
    std::string folder =
        (fs::temp_directory_path() / ("brimvex-bench-" + std::to_string(::getpid()))).string();
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return true;
  }();
  (void)done;
}

// A store of `entries` fields saved on disk, and the object holding them.
std::shared_ptr<SharedObject> storeOf(int entries) {
  useOwnDataFolder();
  SharedObject::forgetOpenObjects();
  fs::remove(SharedObject::fileFor(kName, std::nullopt));
  auto so = SharedObject::getLocal(kName);
  for (int i = 0; i < entries; ++i) so->data->fields["Brimvex-key-" + std::to_string(i)] = std::to_string(i);
  so->flush();
  SharedObject::finishSaves(std::chrono::seconds(60));
  return so;
}

void StoreRead(benchmark::State& state) {
  storeOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SharedObject::forgetOpenObjects();
    benchmark::DoNotOptimize(SharedObject::getLocal(kName)->data->fields.size());
  }
}

void StoreSave(benchmark::State& state) {
  auto so = storeOf(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    so->data->fields["Brimvex-key-0"] = std::to_string(++n);
    so->flush();
    if (!SharedObject::finishSaves(std::chrono::seconds(60))) state.SkipWithError("not saved");
  }
}

void BaselineRead(benchmark::State& state) {
  storeOf(static_cast<int>(state.range(0)));
  auto file = SharedObject::fileFor(kName, std::nullopt);
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(nlohmann::json::parse(text.str()).size());
  }
}

void BaselineSave(benchmark::State& state) {
  storeOf(static_cast<int>(state.range(0)));
  auto file = SharedObject::fileFor(kName, std::nullopt);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::ordered_json::parse(text.str());
  std::string temp = file.string() + ".baseline";
  int n = 0;
  for (auto _ : state) {
    json["Brimvex-key-0"] = std::to_string(++n);
    std::string bytes = json.dump(1, '\t') + "\n";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
      state.SkipWithError("cannot write");
    ::close(fd);
    std::rename(temp.c_str(), file.c_str());
  }
}

}  // namespace

BENCHMARK(StoreRead)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineRead)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreSave)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineSave)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
