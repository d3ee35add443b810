// Two minutes of scripted play from fixed seeds, hashed after every frame
// with a checkpoint each second. Any change to how the game plays changes
// the checkpoints from the second it happens in: when a change is meant to,
// replace them and say why in the commit. Optimised and debug (sanitizer)
// builds must give the same checkpoints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ReplayFixture.hpp"
#include "corvel/CV.hpp"
#include "corvel/tweens/misc/Alarm.hpp"
#include "engine/KTimer.hpp"
#include "rt/StdRandom.hpp"

namespace game::testing {
namespace {

using DeterminismTest = ReplayFixture;

// Space every 2.5 s (it skips the intro, starts runs, jumps and leaves the
// game-over screen), runs to the right with jumps in between, two style
// changes and a pause.
void scriptTwoMinutes(testing_support::Replay& r) {
  r.tap(1, SDLK_SPACE);
  for (int f = 160; f < 7200; f += 150) r.tap(f, SDLK_SPACE);
  for (int f = 300; f < 7200; f += 240) {
    r.hold(f, f + 70, SDLK_RIGHT);
    r.tap(f + 20, SDLK_UP);
    r.tap(f + 45, SDLK_UP);
  }
  for (int f = 420; f < 7200; f += 600) r.hold(f, f + 25, SDLK_LEFT);
  r.tap(2400, SDLK_c);
  r.tap(4800, SDLK_c);
  r.tap(3600, SDLK_p);
  r.tap(3660, SDLK_p);
}

testing_support::ReplayOptions scriptedOptions() {
  testing_support::ReplayOptions options;
  options.stdSeed = 20240611;
  options.engineSeed = 777;
  return options;
}

// The checkpoint of each second of the scripted two minutes.
const std::vector<uint64_t> kRecorded = {
    0x8e52470022443a6eull, 0x374162297867053dull, 0x2668d2d0590dd74aull, 0xb8a9a28c8115b2acull,
    0x6825f54ea8f7ccdcull, 0xef884e7311355bf7ull, 0xa8a98384724d27efull, 0x2e9db6b8c5e5e558ull,
    0x2b6f65a75b58701dull, 0xbc16bfafc1f10f0full, 0x6543368592343700ull, 0x3efcc8914da69ae5ull,
    0x029ca788fae2dca4ull, 0x6a6c46655b4acc16ull, 0xaaefa61795c679aeull, 0xf332fbb4679cc20bull,
    0x8cf98857d6fde7ddull, 0x52d44bf44ad88d5cull, 0x89abae884be5d6c2ull, 0xae43e6601ff3c41dull,
    0x419a8f9f4674f283ull, 0x4d9b2f945e659fc5ull, 0xab349eff6e856952ull, 0xa49911709736f3eeull,
    0x1bba1733942b1e7full, 0x76d4ea6726a5a134ull, 0xc9abda5353b951c1ull, 0xc7c537325df04da6ull,
    0x1aa8ba10b188c4e3ull, 0x36cacaa00883d07full, 0x2186ed5ac6026790ull, 0x3eba1e35a923f0b9ull,
    0xd885d47eb93437e0ull, 0x3ed627dc2de0fc3dull, 0x6d3cca728057d970ull, 0x50adfe8fa8383425ull,
    0x0de4ca123e140027ull, 0xe7ec0940d6407028ull, 0xdd9db3b1374fbddeull, 0xe24ec9633be68709ull,
    0xaa50166693ee2a86ull, 0xef662cebeaf54651ull, 0x218999af24c0d7e6ull, 0x2b848d1d20b5d33dull,
    0x5191aa3e7268021cull, 0xe31b0fd8f8605361ull, 0xf35d7c83237a212eull, 0x762c8ae382e5e5dfull,
    0xc0fc3e1d2add7c12ull, 0x067f061d9e2196d0ull, 0x05a13749e7ed92c3ull, 0xe157876913153b7eull,
    0xa456f82da2c994f3ull, 0xbc095e851de5bc3eull, 0x2624bb595838d8d3ull, 0xc9f3975e66f1bcfcull,
    0xc5615c4319d7b2baull, 0x9c81e40954ce5edfull, 0x24a1e3b20d4ac6bcull, 0x631b670a83ac7e11ull,
    0x1511e9cdb4d89869ull, 0xdd77fab702d3ffa2ull, 0x5de8a6406b3a48b6ull, 0x80cd9086bf5d8cd0ull,
    0xb247313c027892b8ull, 0xeb8982bfe9317c31ull, 0x15780c70fd4bf2b3ull, 0x48174b62711bfcceull,
    0x0246d52ff837021bull, 0x6b43f1ffa4b68e70ull, 0x314437164aad33d3ull, 0x62f8865d57704a56ull,
    0x9caa2edaedbcefa2ull, 0x4cd9a652ad8fb2a4ull, 0xf6df52806b95a64eull, 0xd224fbdc64dccf86ull,
    0xe6f7cf7fcdae1698ull, 0x4fb12803ed5f1c31ull, 0xa06fa4d1d0de0f50ull, 0x77921b1660a58fecull,
    0xe60bf55c8e54a0beull, 0x7196984b7153b87dull, 0x185dd8b675e85267ull, 0x85417adc56973c29ull,
    0xceba165b0926d62dull, 0x6db31dff0030238eull, 0xa053b25afd925df5ull, 0xb66abe53da3f5886ull,
    0x4c9327ab0bec45e5ull, 0xc86867d34951446bull, 0x1db22334c8dcf946ull, 0xd9508a32e2fbbe00ull,
    0xf98a47b0e75a0b64ull, 0x424f243a7f00cfd7ull, 0xdc2c2b934daa035eull, 0x7e807dae74c486b4ull,
    0x02b73bc526e83811ull, 0x80594275387d88a9ull, 0xac46e37335e77482ull, 0x9155a85d464cdb08ull,
    0x9944bf45fd6adb9aull, 0x2b86c3f2340ec382ull, 0x9f09b86a9a3bd297ull, 0x6fe1804d88ccd132ull,
    0x104a04e4bf44be82ull, 0xce3f350dc426e59bull, 0xe177cfe3e5493ee2ull, 0x05a76964fd3eddf9ull,
    0xb558a17aa3c58022ull, 0x7cd44bd954a39f17ull, 0x0cb4b0afd12f8763ull, 0x2903183c4e7d0a27ull,
    0x571ddd5e62af003aull, 0x016686312874213eull, 0xb0c4472aa65521b4ull, 0xaa28037bb87aa044ull,
    0x6668d331d6130256ull, 0x5f85c55dca86ceebull, 0x073750beaeb7febfull, 0xfa8bd7732f182f12ull,
};

// The first second (from 1) whose checkpoint differs from the recorded one
// (or has none recorded); 0 when none does.
int firstDifferentSecond(const std::vector<uint64_t>& got) {
  for (size_t i = 0; i < got.size(); ++i)
    if (i >= kRecorded.size() || got[i] != kRecorded[i]) return static_cast<int>(i) + 1;
  return 0;
}

std::string listed(const std::vector<uint64_t>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull,%s", values[i], i % 3 == 2 ? "\n" : " ");
    out += text;
  }
  return out;
}

TEST_F(DeterminismTest, TwoScriptedMinutesGiveTheRecordedCheckpoints) {
  start(scriptedOptions());
  scriptTwoMinutes(game());
  int runs = 0;
  std::string layout;
  for (int f = 1; f <= 7200; ++f) {
    ASSERT_TRUE(game().step());
    if (game().scene().layout != layout) {
      layout = game().scene().layout;
      runs += layout == "game" ? 1 : 0;
    }
  }
  // The script plays several runs to their end.
  EXPECT_GE(runs, 3);
  ASSERT_EQ(game().checkpoints().size(), 120u);
  EXPECT_EQ(firstDifferentSecond(game().checkpoints()), 0)
      << "the first second above differs; checkpoints now:\n"
      << listed(game().checkpoints()) << "\nstate at the end:\n"
      << game().stateText();
  EXPECT_EQ(game().checkpoints().size(), kRecorded.size());
}

// A change to the game's state, its random generators, its timed actions or
// its tweens shows in the checkpoint of the second it happens in, and not
// before: the digest names where two runs part.
TEST_F(DeterminismTest, AChangeShowsFromTheSecondItHappensIn) {
  struct Case {
    const char* what;
    int frame;  // the change comes before this frame runs
    std::function<void(testing_support::Replay&)> change;
  };
  const std::vector<Case> cases = {
      {"a style change", 250, [](testing_support::Replay& r) { r.tap(250, SDLK_c); }},
      {"a draw of the standard generator", 181, [](testing_support::Replay&) { rt::StdRandom::next(); }},
      {"a draw of the engine's generator", 400, [](testing_support::Replay&) { corvel::CV::random(); }},
      {"a timed action", 301,
       [](testing_support::Replay&) { engine::KTimer::delay(rt::Fn<void()>([] {}), 30); }},
      {"a tween that moves nothing", 359,
       [](testing_support::Replay&) {
         corvel::CV::tweener->addTween(std::make_shared<corvel::tweens::misc::Alarm>(30.0), true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(scriptedOptions());
    scriptTwoMinutes(game());
    game().stepTo(c.frame - 1);
    c.change(game());
    const int second = (c.frame - 1) / testing_support::Replay::kFramesPerSecond + 1;
    game().stepTo((second + 1) * testing_support::Replay::kFramesPerSecond);
    EXPECT_EQ(firstDifferentSecond(game().checkpoints()), second);
  }
}

}  // namespace
}  // namespace game::testing
