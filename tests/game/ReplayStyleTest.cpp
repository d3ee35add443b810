// The colour-style key, pressed in a run and on the menu of the whole game:
// once the half-second colour changes have run, every platform, band, panel
// and button shows the colour of the new style that it takes.
#include <gtest/gtest.h>

#include <cstdint>

#include "ReplayFixture.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "engine/KImage.hpp"
#include "engine/KText.hpp"
#include "game/entities/Bkg.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/DblJumpDisplay.hpp"
#include "game/entities/EntityImage.hpp"
#include "game/entities/FullscreenDisplay.hpp"
#include "game/entities/HUD.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/LogoTitre.hpp"
#include "game/entities/PlatformDyingDisplay.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Global.hpp"
#include "game/prototypes/RectButton.hpp"
#include "game/prototypes/Terminal.hpp"

namespace game::testing {
namespace {

struct StyleColours {
  int32_t style, bkg, platform, score, player, reveal, titre;
};
// Styles 1 and 2 between them tell every colour from every other.
constexpr StyleColours kStyle1{1, 0xFFFFFF, 0x8D988A, 0xF8DF4E, 0x000000, 0xF8DF4E, 0x000000};
constexpr StyleColours kStyle2{2, 0xFFFFFF, 0xFF6600, 0xFF6600, 0x26211F, 0xB6B9B5, 0x26211F};

class StyleSwapTest : public ReplayFixture {
 protected:
  // Presses the style key `times` times, a few frames apart, and lets the last change end.
  void pressStyleKey(int times) {
    for (int i = 0; i < times; ++i) {
      game().tap(game().frame() + 1, SDLK_c);
      game().stepFrames(3);
    }
    game().stepSeconds(Main::colorDuration);
    game().stepFrames(2);
  }

  static int32_t tint(const std::shared_ptr<prototypes::Terminal>& t) { return t->terminal->get_color(); }

  // What both screens show: platforms, background, frame bands, bar, high-score panel, console.
  void expectScreenColours(const StyleColours& c) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    ASSERT_EQ(Main::curStyle, c.style);
    for (int i = 0; i < 45; ++i) {
      const int32_t wanted = i < 5 ? c.reveal : c.platform;
      auto& p = game().platform(i);
      EXPECT_EQ(p.color, wanted) << "platform " << i;
      EXPECT_EQ(entities::imageOf(p).get_color(), wanted) << "platform " << i;
    }
    auto& global = *game().scene().global;
    EXPECT_EQ(entities::imageOf(*global.bkg).get_color(), c.bkg);
    for (const auto& band : {global.cadre->cadre2, global.cadre->cadre3, global.cadre->cadre4})
      EXPECT_EQ(band->get_color(), c.bkg);
    EXPECT_EQ(game().bar().color, c.platform);
    EXPECT_EQ(entities::imageOf(game().bar()).get_color(), c.platform);
    EXPECT_EQ(tint(global.hiscore), c.reveal);
    EXPECT_EQ(game().scene().sysConsole->bloc->get_color(), c.reveal);
  }

  void expectRunColours(const StyleColours& c) {
    expectScreenColours(c);
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    auto& run = game().run();
    EXPECT_EQ(run.hud->distanceTxt->get_color(), c.score);
    EXPECT_EQ(run.hud->elapsedTxt->get_color(), c.player);
    EXPECT_EQ(tint(run.dbJump), c.reveal);
    EXPECT_EQ(tint(run.diePlatformTextfield), c.player);
    EXPECT_EQ(runner().sprite->get_color(), c.player);
  }

  void expectMenuColours(const StyleColours& c) {
    expectScreenColours(c);
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    auto& menu = *game().scene().accueil;
    for (const auto& button : {menu.btn1, menu.btn2, menu.btn3}) {
      EXPECT_EQ(button->rect->get_color(), c.player);
      EXPECT_EQ(tint(button->terminal), c.bkg);
    }
    EXPECT_EQ(menu.btn4->rect->get_color(), c.score);
    EXPECT_EQ(menu.logoTitre->titre1->get_color(), c.reveal);
    EXPECT_EQ(menu.logoTitre->titre2->get_color(), c.titre);
    EXPECT_EQ(tint(menu.fullscreendisplay), c.platform);
  }
};

TEST_F(StyleSwapTest, DuringARunEveryPartTakesTheNewStyle) {
  start();
  const int begun = startRun();
  game().stepTo(begun + Replay::frameAt(3.5));
  ASSERT_EQ(game().currentPlatform(), 0);
  // From style 3: 4 (random colours), 5, then 1.
  pressStyleKey(3);
  expectRunColours(kStyle1);
  pressStyleKey(1);
  expectRunColours(kStyle2);
}

// The colour button does what the style key does, and names the new style.
TEST_F(StyleSwapTest, OnTheMenuEveryPartTakesTheNewStyle) {
  start();
  game().tap(1, SDLK_SPACE);
  // The buttons come in 3.0 s into the menu and have typed their labels 1.4 s
  // later; the colour button's top left is at (50, 45).
  game().stepTo(Replay::frameAt(4.6));
  ASSERT_EQ(game().scene().layout, "accueil");
  auto& label = *game().scene().accueil->btn1->terminal;
  // A button takes a press once the pointer is over it.
  game().mouseMove(game().frame() + 1, 70, 60);
  game().step();
  for (int i = 0; i < 3; ++i) {
    game().click(game().frame() + 1, 70, 60);
    game().stepFrames(3);
  }
  game().stepSeconds(Main::colorDuration);
  game().stepFrames(2);
  expectMenuColours(kStyle1);
  EXPECT_EQ(label.text(), "COLOR MODE #1");
  // The style key relabels the button too: a label shows the current style.
  pressStyleKey(1);
  expectMenuColours(kStyle2);
  EXPECT_EQ(label.text(), "COLOR MODE #2");
}

}  // namespace
}  // namespace game::testing
