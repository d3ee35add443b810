// Two minutes of scripted play from fixed seeds, digested every ten seconds.
// Any change to how the game plays changes these digests: when a change is
// meant to, replace them and say why in the commit. Optimised and debug
// (sanitizer) builds must give the same digests.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "ReplayFixture.hpp"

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

TEST_F(DeterminismTest, TwoScriptedMinutesGiveTheRecordedDigests) {
  ReplayOptions options;
  options.stdSeed = 20240611;
  options.engineSeed = 777;
  start(options);
  scriptTwoMinutes(game());
  std::vector<uint64_t> digests;
  int runs = 0;
  std::string layout;
  for (int f = 1; f <= 7200; ++f) {
    game().step();
    if (game().scene().layout != layout) {
      layout = game().scene().layout;
      runs += layout == "game" ? 1 : 0;
    }
    if (f % 600 == 0) digests.push_back(game().digest());
  }
  // The script plays several runs to their end.
  EXPECT_GE(runs, 3);
  const std::vector<uint64_t> expected = {
      0x0eebbcbcc40a21acull, 0x096017f3dc2d54a0ull, 0x1c423b2ba95a806eull, 0x78fd3c4b28f2721aull,
      0xc6a2aca95bcc5da5ull, 0x8193d7ad507c819full, 0xdb6878df5bf882fcull, 0x79bfeaf4697b38f4ull,
      0x1c37d590a1209089ull, 0x2babaef88c3dd4b8ull, 0xc85cc47822c9263aull, 0x4144e936163efd4bull,
  };
  std::string got;
  for (uint64_t d : digests) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull, ", d);
    got += text;
  }
  EXPECT_EQ(digests, expected) << "digests now: " << got << "\nstate at the end:\n" << game().stateText();
}

}  // namespace
}  // namespace game::testing
