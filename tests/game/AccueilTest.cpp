#include "ScreenFixture.hpp"
#include "engine/KImage.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/entities/Credits.hpp"
#include "game/entities/FullscreenDisplay.hpp"
#include "game/entities/LogoTitre.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"
#include "game/prototypes/RectButton.hpp"
#include "game/prototypes/Terminal.hpp"

namespace game::testing {
namespace {

class AccueilTest : public ScreenFixture {
 protected:
  // The menu opened from the intro, at t = 0 of its sequence.
  void openMenu() {
    startScene();
    scene->intro->finish();
    menu = scene->accueil;
  }
  static void click(const std::shared_ptr<prototypes::RectButton>& b) { b->zones.front()->onRelease(); }
  std::shared_ptr<layouts::Accueil> menu;
};

// A window shrunk under a fifth of the natural size lays the menu out at the
// smallest scale instead of failing on shapes of size 0; a bar that would be
// narrower than a pixel keeps one.
TEST_F(AccueilTest, ATinyWindowLaysOutAtTheSmallestScale) {
  const double scale = Main::scale, mined = Main::minedScale, density = Main::density,
               linear = Main::linearDensity;
  openMenu();
  run(4);
  struct Size {
    int width, height;
    double barWidth;
  } const sizes[] = {{200, 700, 190}, {10, 700, 1}, {1, 1, 1}, {700, 10, 690}, {11, 5, 1}};
  for (const auto& size : sizes) {
    plinth::Lib::stage()->resizeTo(size.width, size.height);
    engine_->resizeNoScale();
    Main::applyDisplayFactors(engine_->em, 96);
    EXPECT_NO_THROW(scene->resize()) << size.width << "x" << size.height;
    EXPECT_DOUBLE_EQ(Main::scale, Main::kSmallestScale);
    auto bar = std::dynamic_pointer_cast<engine::KImage>(scene->timebar->get_graphic());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->get_width(), size.barWidth) << size.width << "x" << size.height;
    EXPECT_NO_THROW(run(0.5));
  }
  Main::scale = scale, Main::minedScale = mined, Main::density = density, Main::linearDensity = linear;
}

TEST_F(AccueilTest, ActionIsInertForTwoAndAHalfSecondsThenClosesTheMenu) {
  openMenu();
  run(2.4);
  scene->ctrl->onAction();
  EXPECT_EQ(scene->layout, "accueil");
  EXPECT_TRUE(inScene(menu->logoTitre));
  run(0.2);
  // From 2.5 s on, before the buttons show, the action ends the menu.
  EXPECT_FALSE(inScene(menu->btn4));
  scene->ctrl->onAction();
  run(1.6);
  EXPECT_FALSE(inScene(menu->logoTitre));
}

TEST_F(AccueilTest, ButtonsComeInAtThreeSecondsAndLeaveWhenTheMenuCloses) {
  openMenu();
  run(2.95);
  EXPECT_FALSE(inScene(menu->btn1));
  run(0.1);
  for (const auto& b : {menu->btn1, menu->btn2, menu->btn3, menu->btn4}) EXPECT_TRUE(inScene(b));
  EXPECT_TRUE(inScene(menu->fullscreendisplay));
  EXPECT_TRUE(menu->initiated);
  click(menu->btn4);  // "Start Game" calls the action
  run(0.55);
  EXPECT_TRUE(inScene(menu->btn4));
  run(0.1);
  for (const auto& b : {menu->btn1, menu->btn2, menu->btn3, menu->btn4}) EXPECT_FALSE(inScene(b));
}

TEST_F(AccueilTest, StyleAndSoundButtonsShowTheNewState) {
  openMenu();
  run(3.1);
  int before = Main::curStyle;
  click(menu->btn1);
  EXPECT_NE(Main::curStyle, before);
  EXPECT_EQ(menu->btn1->terminal->terminal->get_text(), "COLOR MODE #" + std::to_string(Main::curStyle));
  click(menu->btn2);
  EXPECT_EQ(menu->btn2->terminal->terminal->get_text(), "SOUNDS #OFF");
  click(menu->btn2);
  EXPECT_EQ(menu->btn2->terminal->terminal->get_text(), "SOUNDS #ON");
}

// After a run the labels are typed with the state of the moment, whatever
// changed it (a click, the style key during the run); a style change while
// the menu is shown relabels at once.
TEST_F(AccueilTest, LabelsShowTheCurrentStateWhenTheMenuOpensAgain) {
  auto label = [](const std::shared_ptr<prototypes::RectButton>& b) {
    return b->terminal->terminal->get_text();
  };
  openMenu();
  run(4);
  click(menu->btn2);
  ASSERT_EQ(Main::audio->getState(), "off");
  scene->ctrl->onAction();  // a run starts: the buttons leave
  run(0.2);
  scene->swapStyle();  // the style key during the run, while the labels are erased
  std::string style = std::to_string(Main::curStyle);
  run(0.1);
  EXPECT_NE(label(menu->btn1), "COLOR MODE #" + style);  // a leaving label is not shown again
  run(2);
  menu->start();  // back from the game over
  run(3.4);
  EXPECT_EQ(label(menu->btn1), "");  // still waiting to be typed
  EXPECT_EQ(label(menu->btn2), "");
  run(2.5);
  EXPECT_EQ(label(menu->btn1), "COLOR MODE #" + style);
  EXPECT_EQ(label(menu->btn2), "SOUNDS #OFF");
  scene->swapStyle();
  EXPECT_EQ(label(menu->btn1), "COLOR MODE #" + std::to_string(Main::curStyle));
  run(1);
  EXPECT_EQ(label(menu->btn1), "COLOR MODE #" + std::to_string(Main::curStyle));
}

// A click on the sound button ends with its whole new label, whether the
// label was waiting to be typed, being typed or already shown.
class AccueilClickTest : public AccueilTest, public ::testing::WithParamInterface<double> {};

TEST_P(AccueilClickTest, ASoundClickEndsWithTheWholeNewLabel) {
  openMenu();
  run(GetParam());
  click(menu->btn2);
  run(2.5);
  EXPECT_EQ(menu->btn2->terminal->terminal->get_text(), "SOUNDS #OFF");
  click(menu->btn2);
  EXPECT_EQ(menu->btn2->terminal->terminal->get_text(), "SOUNDS #ON");
}

// The buttons come in at 3.0 s and their labels are typed from 3.5 s, four frames a letter.
INSTANTIATE_TEST_SUITE_P(ClickTimes, AccueilClickTest, ::testing::Values(3.1, 3.7, 4.0, 6.0));

TEST_F(AccueilTest, AboutButtonTogglesTheCreditsAndBlocksTheTitleClick) {
  openMenu();
  run(3.1);
  click(menu->btn3);
  frame();
  EXPECT_TRUE(menu->onSubMenu);
  EXPECT_TRUE(inScene(menu->credits));
  bool started = false;
  scene->ctrl->onAction = [&] { started = true; };
  menu->logoTitre->zones.front()->onRelease();
  EXPECT_FALSE(started);
  click(menu->btn3);
  EXPECT_FALSE(menu->onSubMenu);
  menu->logoTitre->zones.front()->onRelease();
  EXPECT_TRUE(started);
  run(1.6);
  EXPECT_FALSE(inScene(menu->credits));
}

TEST_F(AccueilTest, ReopeningTheCreditsKeepsThemOnScreen) {
  openMenu();
  run(3.1);
  click(menu->btn3);
  click(menu->btn3);
  run(0.5);
  click(menu->btn3);
  run(1.5);
  EXPECT_TRUE(menu->onSubMenu);
  EXPECT_TRUE(inScene(menu->credits));
}

TEST_F(AccueilTest, AboutButtonDoesNothingOnceARunHasStarted) {
  openMenu();
  run(3.1);
  scene->ctrl->onAction();
  scene->layout = "game";
  click(menu->btn3);
  EXPECT_FALSE(menu->onSubMenu);
}

TEST_F(AccueilTest, ButtonLayoutAtScaleOne) {
  openMenu();
  EXPECT_DOUBLE_EQ(menu->btn1->get_x(), 50);
  EXPECT_DOUBLE_EQ(menu->btn1->get_y(), 45);
  EXPECT_DOUBLE_EQ(menu->btn2->get_y(), 100);
  EXPECT_DOUBLE_EQ(menu->btn4->get_x(), 1200 - 190 - 50);
  EXPECT_DOUBLE_EQ(menu->btn4->get_y(), 700 - 45 - 115);
  EXPECT_DOUBLE_EQ(menu->btn3->get_y(), 700 - 45 - 60);
}

}  // namespace
}  // namespace game::testing
